// The database road on an SQLite database file that is damaged.

#include "DatabaseRoadSuite.h"

#include "basic/FailureReasons.h"
#include "basic/FileDataSource.h"
#include "database/TestDatabases.h"

#include <gmock/gmock.h>

#include <fstream>

using ::testing::HasSubstr;

namespace {

class DamagedSqliteTest : public DatabaseRoadTest {};

// Overwrites every page of the file after the first, which holds the catalogue, with bytes
// that no page holds.
void DamagePages(const std::string& file) {
    std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char size[2] = {};
    data.seekg(16);
    data.read(reinterpret_cast<char*>(size), 2);
    const std::streamoff pageSize = size[0] << 8 | size[1];
    data.seekg(0, std::ios::end);
    const std::streamoff end = data.tellg();
    data.seekp(pageSize);
    data << std::string(static_cast<std::size_t>(end - pageSize), '\xab');
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sqlite, DamagedSqliteTest,
                         ::testing::Values(ManagerBackend{"Sqlite", SqliteConnectionText, ""}),
                         [](const auto& info) { return info.param.name; });

// Every open of a damaged file would fail: the open names the file and a way on, goes on from
// the flat file without the database, and so do the opens after it, said once.
TEST_P(DamagedSqliteTest, ADamagedDatabaseFileIsNamedAndTheOpenGoesOnFromTheFile) {
    const std::string file = db_->sqliteFile();
    ASSERT_FALSE(file.empty());
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(manager.setUseDatabase(true));
    ASSERT_TRUE(manager.openDataset(path));
    ASSERT_TRUE(manager.setUseDatabase(false));
    db_->disconnect();
    DamagePages(file);

    ASSERT_TRUE(manager.setUseDatabase(true));
    FailureCollector why;
    StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)) << why.text(); });
    EXPECT_EQ(why.reasons().size(), 1u) << why.text();
    EXPECT_THAT(why.text(), HasSubstr("The database file " + file + " is damaged ("));
    EXPECT_THAT(why.text(), HasSubstr("malformed"));
    EXPECT_THAT(why.text(), HasSubstr("goes on without the database"));
    EXPECT_THAT(why.text(), HasSubstr("Move the file aside"));
    EXPECT_FALSE(manager.usesDatabase());
    EXPECT_NE(dynamic_cast<const FileDataSource*>(manager.reader()), nullptr);
    EXPECT_EQ(manager.itemCount(), 392);

    why.clear();
    ASSERT_TRUE(manager.openDataset(path));
    EXPECT_TRUE(why.empty()) << why.text();
}

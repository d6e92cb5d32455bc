// The database road on an SQLite file that another program holds locked.

#include "DatabaseRoadSuite.h"

#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "database/DatabaseDataSource.h"
#include "database/HeldSqliteLock.h"
#include "database/InterruptedImport.h"
#include "database/ResultSet.h"
#include "database/TestDatabases.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;

namespace {

class SqliteLockTest : public DatabaseRoadTest {
protected:
    void SetUp() override {
        DatabaseRoadTest::SetUp();
        if (IsSkipped())
            return;
        file_ = db_->sqliteFile();
        ASSERT_FALSE(file_.empty());
        ASSERT_TRUE(manager.setUseDatabase(true));
    }

    long countTables() {
        std::unique_ptr<ResultSet> rows(
            db_->query("select count(*) from sqlite_master where type = 'table'"));
        if (!rows || rows->eof())
            return -1;
        rows->next();
        return rows->getLong(0);
    }

    // The items that a read of the open dataset yields.
    int readItems() {
        int items = 0;
        StderrOf([&] {
            std::unique_ptr<ItemIterator> rows =
                manager.createItemIterator(manager.dimensions(), ValueColumns::One,
                                           ItemValues::Normalized, ItemDescriptions::Without);
            while (rows->next())
                ++items;
        });
        return items;
    }

    const DatabaseDataSource* source() const {
        return dynamic_cast<const DatabaseDataSource*>(manager.reader());
    }

    std::string file_;
};

// Presses Cancel in the progress dialog as soon as it shows a wait for a lock.
class CancelsWaits : public RecordingFeedback {
public:
    bool updateProgress(int value, const std::string& message) override {
        RecordingFeedback::updateProgress(value, message);
        waits_ += message.find("locked by another program") != std::string::npos;
        return waits_ == 0;
    }

private:
    int waits_ = 0;
};

std::string DescriptionOf(const std::string& flatPath) {
    return flatPath.substr(0, flatPath.size() - 3) + "db";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteLockTest,
                         ::testing::Values(ManagerBackend{"Sqlite", SqliteConnectionText, ""}),
                         [](const auto& info) { return info.param.name; });

// The open waits for the lock under its progress dialog, saying what for. Cancelled, it fails
// with the reason and changes nothing: no import, no second table, the description as it was.
// Released during the wait, the open goes on with the table it has.
TEST_P(SqliteLockTest, ALockedDatabaseIsWaitedForAndNeverLeadsToASecondTable) {
    const std::string imported = copySample("cars.okc");
    ASSERT_TRUE(manager.openDataset(imported));
    const std::string table = source()->tableName();
    manager.reset();
    const std::string neverImported = copySample("cars.okc");
    const std::string description = ReadFile(DescriptionOf(imported));
    const long tables = countTables();
    const std::string waiting = "The database " + file_ + " is locked by another program: waiting";
    {
        HeldSqliteLock lock(file_, "begin exclusive");
        ASSERT_TRUE(lock.held());
        // Connecting needs no wait.
        EXPECT_TRUE(DatabaseFacade(connectionText_, "", "").isConnected());
        for (const std::string& path : {imported, DescriptionOf(imported), neverImported}) {
            SCOPED_TRACE(path);
            CancelsWaits feedback;
            StartProgress("Open in progress", "Load dataset", 100);
            FailureCollector why;
            StderrOf([&] { EXPECT_FALSE(manager.openDataset(path)); });
            EndProgress();
            EXPECT_THAT(feedback.updates(),
                        Contains(Field(&ProgressUpdate::text, HasSubstr(waiting))));
            EXPECT_THAT(why.text(), HasSubstr("the wait for it was cancelled"));
            if (path != neverImported) {
                EXPECT_THAT(why.text(), HasSubstr("could not be checked; nothing is imported"));
            }
            EXPECT_TRUE(manager.isEmpty());
        }
    }
    EXPECT_EQ(ReadFile(DescriptionOf(imported)), description);
    EXPECT_FALSE(std::filesystem::exists(DescriptionOf(neverImported)));
    EXPECT_EQ(countTables(), tables);

    HeldSqliteLock lock(file_, "begin exclusive");
    ASSERT_TRUE(lock.held());
    InterruptingFeedback release(2, [&] {
        lock.release();
        return true;
    });
    StartProgress("Open in progress", "Load dataset", 100);
    FailureCollector why;
    EXPECT_TRUE(manager.openDataset(imported));
    EndProgress();
    EXPECT_THAT(release.reachedWith(), HasSubstr(waiting));
    EXPECT_TRUE(why.empty()) << why.text();
    ASSERT_NE(source(), nullptr);
    EXPECT_EQ(source()->tableName(), table);
    EXPECT_EQ(countTables(), tables);
}

// A read outside any command (a repaint) cannot show a dialog: it gives up soon and says so
// once, however often it is tried, and reads again once the lock is gone.
TEST_P(SqliteLockTest, AReadOutsideACommandGivesUpSoonAndSaysSoOnce) {
    ASSERT_TRUE(manager.openDataset(copySample("cars.okc")));
    HeldSqliteLock lock(file_, "begin exclusive");
    ASSERT_TRUE(lock.held());
    RecordingFeedback feedback;
    for (int draw = 0; draw < 3; ++draw)
        EXPECT_EQ(readItems(), 0);
    ASSERT_EQ(feedback.messages().size(), 1u);
    EXPECT_THAT(feedback.messages()[0].text,
                HasSubstr("The database " + file_ +
                          " is locked by another program: what is read from it is not shown"));
    lock.release();
    EXPECT_EQ(readItems(), 392);
}

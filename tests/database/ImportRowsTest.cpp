#include "DatasetSuite.h"

#include "database/DatasetImporter.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ExpectedRow {
    std::string category;
    double number;
    std::string name;
};

// Item names that the array texts and bound buffers must carry unchanged.
const char* const kNames[] = {"q\"uote", "back\\slash", "{brace}", "a}b{c", "NULL", "\"\""};

} // namespace

// Rows go in batches of many rows, each value bound: every value reads back as the file
// holds it, also when a later batch puts a shorter text where a longer one was, for texts
// with quotes, backslashes, braces, and for numbers of fifteen digits (all that the SQLite driver
// keeps).
TEST_P(DatasetTest, RowsOfManyBatchesReadBackExactly) {
    const int rows = 2500;
    std::string text = "2 " + std::to_string(rows) + " images\nN: kind\nx\n";
    text += "a_rather_long_category_name (0) s (1)\n-1e300 1e300 5\n";
    std::vector<ExpectedRow> expected;
    char number[40];
    for (int row = 0; row < rows; ++row) {
        const std::string category = (row / 1000) % 2 ? "s" : "a_rather_long_category_name";
        std::snprintf(number, sizeof number, "%.15g", 0.1 * row + 1e-9 / (row + 1));
        const std::string name = "item" + std::to_string(row) + kNames[row % 6];
        text += name + " " + category + " " + number + "\n";
        expected.push_back({category, std::strtod(number, nullptr), name});
    }
    const std::string path = writeDataFile(text);
    ASSERT_TRUE(import(path)) << lastReport_;

    std::unique_ptr<ResultSet> read(db_->query("select itemID, t0, t1, description from " +
                                               DatasetImporter::tableNameFor(path) +
                                               " order by itemID"));
    ASSERT_TRUE(read);
    int row = 0;
    for (; !read->eof(); ++row) {
        read->next();
        ASSERT_LT(row, rows);
        SCOPED_TRACE(row);
        EXPECT_EQ(read->getInt(0), row);
        EXPECT_EQ(read->getString(1), expected[row].category);
        EXPECT_EQ(read->getDouble(2), expected[row].number);
        EXPECT_EQ(read->getString(3), expected[row].name);
    }
    EXPECT_EQ(row, rows);
}

// Only a lost server marks the connection lost: the statements that fail every day do not.
TEST_P(DatasetTest, OrdinaryFailuresKeepTheConnection) {
    StderrOf([&] {
        EXPECT_FALSE(db_->execute("drop table " + unusedName()));
        EXPECT_FALSE(db_->execute("this is no statement"));
        EXPECT_EQ(std::unique_ptr<ResultSet>(db_->query("select x from " + unusedName())), nullptr);
    });
    EXPECT_TRUE(db_->isConnected());
    const std::string table = createTable("v integer");
    EXPECT_EQ(countRows(*db_, table), 0);
}

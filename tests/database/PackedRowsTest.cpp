/*
 * Tests PackedRows, which takes rows whose column 0 holds one text each, splits that text into the
 * columns of a TableSelect, and answers number, integer and text by column. TextRows feeds fixed
 * texts in place of a database. Packed wraps them with kSelect, whose columns are a number, a text
 * and a number.
 */
#include "database/PackedRows.h"
#include "basic/FailureReasons.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Rows of one text each, as the database hands the packed rows over.
class TextRows : public TableRows {
public:
    explicit TextRows(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    bool next() override { return ++at_ < rows_.size(); }
    bool failed() const override { return false; }
    double number(int) const override { return 0.0; }
    int integer(int) const override { return 0; }
    std::string_view text(int column) const override {
        // Only column 0 carries the row's text. Before the first row and after the last, it gives
        // an empty view.
        return column == 0 && at_ < rows_.size() ? rows_[at_] : std::string_view();
    }

private:
    std::vector<std::string> rows_;
    // Starts one before the first row, so the first next() wraps it to 0.
    size_t at_ = static_cast<size_t>(-1);
};

const TableSelect kSelect{{{"t0", true}, {"t1", false}, {"itemID", true}}, " from wxcars ta"};

PackedRows Packed(std::vector<std::string> rows) {
    return PackedRows(std::make_unique<TextRows>(std::move(rows)), kSelect);
}

} // namespace

TEST(PackedRows, AskForEachRowAsOneText) {
    // A text column goes as its byte length, a colon and its bytes, so spaces and colons inside it
    // cannot split it. concat skips nulls, so a null leaves only its separating space.
    EXPECT_EQ(PackedRows::sql(kSelect), "select concat(t0, ' ', octet_length(t1) || ':' || t1, "
                                        "' ', itemID, ' ') from wxcars ta");
}

TEST(PackedRows, TakeTheTextsApart) {
    // The third row holds two nulls. The last row's text is two bytes long.
    PackedRows rows =
        Packed({"1.5 5:a b:c 7 ", "-Infinity 0: 8 ", "  9 ", "1e-300 2:\xc3\xab 10 "});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.number(0), 1.5);
    EXPECT_EQ(rows.text(1), "a b:c");
    EXPECT_EQ(rows.integer(2), 7);
    EXPECT_EQ(rows.text(0), "") << "a number is no text";
    EXPECT_EQ(rows.number(1), 0.0) << "a text is no number";
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.number(0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(rows.text(1), "");
    ASSERT_TRUE(rows.next()) << "nulls";
    EXPECT_EQ(rows.number(0), 0.0);
    EXPECT_EQ(rows.text(1), "");
    EXPECT_EQ(rows.integer(2), 9);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.number(0), 1e-300);
    EXPECT_EQ(rows.text(1), "\xc3\xab");
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.failed());
    EXPECT_EQ(rows.integer(2), 0) << "no row";
}

TEST(PackedRows, ARowThatIsNotAsAskedEndsTheRowsAsFailed) {
    // Each row breaks the form: a short length, a missing final space, a length that is not a
    // number, a value too many or too few, a length past the end, or no text at all.
    for (const std::string row : {"1.5 5:a b 7 ", "1.5 3:abc 7", "1.5 x:abc 7 ", "1.5 3:abc 7 8 ",
                                  "1.5 3:abc", "1.5 99:abc 7 ", ""}) {
        SCOPED_TRACE(row);
        FailureCollector why;
        PackedRows rows = Packed({"1 1:a 2 ", row, "3 1:c 4 "});
        ASSERT_TRUE(rows.next());
        EXPECT_FALSE(rows.next());
        EXPECT_TRUE(rows.failed());
        // The third row is never read.
        EXPECT_FALSE(rows.next()) << "the rows stay ended";
        EXPECT_FALSE(why.empty());
    }
}

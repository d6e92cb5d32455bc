#pragma once

#include <memory>
#include <string>
#include <vector>

class FieldHolder;
class OdbcStatement;

// The rows of one select, read one at a time. A caller loops while eof() is false,
// calls next() and then reads the row's columns (numbered from 0 in select-list order)
// with the getters. Deleting the result set, or reading past its last row, closes its
// cursor and ends the read. Failures while reading are written to the standard error
// stream and end the rows.
class ResultSet {
public:
    // Over a statement that has just run a select. Throws DatabaseError, and
    // DataTypeNotSupportedException for a column that no holder can carry.
    ResultSet(std::shared_ptr<OdbcStatement> statement, std::string sql);
    ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Reads the next row into the holders; at the end it leaves them as they were.
    void next();
    // True when no further row can be read.
    bool eof() const { return !onRow_; }

    // Numeric getters accept a column of any numeric kind; a text, a null or a column
    // number outside the row reads as 0. getInt and getLong truncate a real number.
    double getDouble(int column) const;
    float getFloat(int column) const;
    int getInt(int column) const;
    long getLong(int column) const;
    // A copy of a text column's value as the driver delivered it (no trimming); empty
    // for a null or a column that is not text.
    std::string getString(int column) const;
    bool isNull(int column) const;

    // Rows read by next() so far.
    int rowCount() const { return rowCount_; }
    int columnCount() const { return static_cast<int>(fields_.size()); }

private:
    void createFields();
    void fetchRow();
    void finish();
    const FieldHolder* field(int column) const;

    std::shared_ptr<OdbcStatement> statement_;
    std::string sql_;
    std::vector<std::unique_ptr<FieldHolder>> fields_;
    bool onRow_ = false; // the cursor stands on a row that next() has not read yet
    bool open_ = false;
    int rowCount_ = 0;
};

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BoundParameter;
class OdbcStatement;
enum class ParameterType;

// Adds rows to one table through the driver's bulk add: an empty select of the table's
// columns, each column bound to an array of values (column-wise), and one
// SQLBulkOperations(SQL_ADD) per batch of rows. A driver that otherwise compiles an insert
// again on every execution (SQLite's) compiles it once per batch here. Values are always
// bound, never written into the statement.
//
// Rows are added at once by add(), which the caller guards like any write: a failed add may
// have stored some of its rows, so the caller rolls back.
class BulkAdd {
public:
    // Throws DatabaseError, also when the driver has no bulk add.
    BulkAdd(std::shared_ptr<OdbcStatement> statement, const std::string& table,
            const std::vector<std::string>& columns, const std::vector<ParameterType>& types,
            int rows);
    ~BulkAdd();
    BulkAdd(const BulkAdd&) = delete;
    BulkAdd& operator=(const BulkAdd&) = delete;

    int capacity() const { return capacity_; }

    // The value of a column in a row (from 0, below capacity()), in the column's type.
    void setDouble(int row, int column, double value);
    void setInt(int row, int column, int value);
    void setText(int row, int column, std::string_view text);

    // Adds rows 0 to count - 1; false, with the failure written to the standard error
    // stream, when the database did not take them all.
    bool add(int count);

private:
    void bindColumns();
    void setRowCount(int count);

    std::shared_ptr<OdbcStatement> statement_;
    std::string sql_;
    int capacity_;
    int rowCount_;
    std::vector<std::unique_ptr<BoundParameter>> columns_;
    std::vector<unsigned short> rowStatus_;
};

/*
 * Inserts rows in batches through an ODBC cursor. The constructor opens an empty result set on the
 * table with a locking static cursor and creates one BoundParameter array per column. The setters
 * fill row slots, and add sends the first count rows with SQLBulkOperations. The cursor stays open
 * for the object's life until the destructor closes it, and errors in add are written to std::cerr
 * and returned as false.
 */
#include "database/BulkAdd.h"

#include "database/BoundParameter.h"
#include "database/Connection.h"
#include "database/OdbcStatement.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace {

std::string EmptySelect(const std::string& table, const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& column : columns)
        list += (list.empty() ? "" : ",") + column;
    // For example, table t with columns a and b gives "select a,b from t where 1 = 0", which
    // returns no rows but still describes the columns.
    return "select " + list + " from " + table + " where 1 = 0";
}

} // namespace

BulkAdd::BulkAdd(std::shared_ptr<OdbcStatement> statement, const std::string& table,
                 const std::vector<std::string>& columns, const std::vector<ParameterType>& types,
                 int rows)
    : statement_(std::move(statement)), sql_(EmptySelect(table, columns)),
      capacity_(std::max(rows, 1)), rowCount_(1), rowStatus_(static_cast<size_t>(capacity_)) {
    const SQLHSTMT handle = statement_->handle();
    // The driver adds rows only through a cursor that may change the table.
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_CONCURRENCY,
                                     reinterpret_cast<SQLPOINTER>(SQL_CONCUR_LOCK), 0),
                      sql_);
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_CURSOR_TYPE,
                                     reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0),
                      sql_);
    // The concurrency and cursor type set above must come before this execution, because it opens
    // the cursor they apply to.
    statement_->executeDirect(sql_);
    statement_->setCursorOpen(true);
    // The driver writes one status per row into rowStatus_, which is sized for capacity_ rows.
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0), sql_);
    for (ParameterType type : types) {
        columns_.push_back(std::make_unique<BoundParameter>(capacity_));
        columns_.back()->setType(type);
    }
    setRowCount(capacity_);
}

BulkAdd::~BulkAdd() {
    statement_->closeCursor();
}

void BulkAdd::setDouble(int row, int column, double value) {
    const SQLDOUBLE bound = value;
    columns_[static_cast<size_t>(column)]->store(row, &bound, sizeof bound);
}

void BulkAdd::setInt(int row, int column, int value) {
    const SQLINTEGER bound = value;
    columns_[static_cast<size_t>(column)]->store(row, &bound, sizeof bound);
}

void BulkAdd::setText(int row, int column, std::string_view text) {
    columns_[static_cast<size_t>(column)]->store(row, text.data(), text.size());
}

bool BulkAdd::add(int count) {
    try {
        statement_->connection().noteWrite();
        // Rows 0 to count - 1 of each column's array are the ones sent.
        setRowCount(count);
        bindColumns();
        statement_->check(SQLBulkOperations(statement_->handle(), SQL_ADD), sql_,
                          "bulk add of " + std::to_string(count) + " rows");
        return true;
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return false;
    }
}

// A column is bound again only after its array moved (a longer text widened it).
void BulkAdd::bindColumns() {
    for (size_t i = 0; i < columns_.size(); ++i)
        columns_[i]->bindColumn(statement_->handle(), static_cast<SQLUSMALLINT>(i + 1), sql_);
}

void BulkAdd::setRowCount(int count) {
    if (count == rowCount_)
        return;
    statement_->check(SQLSetStmtAttr(statement_->handle(), SQL_ATTR_ROW_ARRAY_SIZE,
                                     reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(count)),
                                     0),
                      sql_);
    rowCount_ = count;
}

#include "database/PreparedStatement.h"

#include "database/BoundParameter.h"
#include "database/Connection.h"
#include "database/DataTypeNotSupportedException.h"
#include "database/OdbcStatement.h"
#include "database/ResultSet.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

PreparedStatement::PreparedStatement(std::shared_ptr<OdbcStatement> statement, std::string sql,
                                     int batchRows)
    : statement_(std::move(statement)), sql_(std::move(sql)), capacity_(std::max(batchRows, 1)),
      rowStatus_(static_cast<size_t>(capacity_)) {
    SQLSMALLINT count = 0;
    CheckOdbc(SQLNumParams(statement_->handle(), &count), SQL_HANDLE_STMT, statement_->handle(),
              sql_);
    for (SQLSMALLINT i = 0; i < count; ++i)
        parameters_.push_back(std::make_unique<BoundParameter>(capacity_));
    CheckOdbc(SQLSetStmtAttr(statement_->handle(), SQL_ATTR_PARAM_STATUS_PTR, rowStatus_.data(), 0),
              SQL_HANDLE_STMT, statement_->handle(), sql_);
    statement_->connection().attach(this);
}

PreparedStatement::~PreparedStatement() {
    sendQueued();
    statement_->connection().detach(this);
}

// Each number goes in the width of its ODBC C type.
template <typename Bound>
void PreparedStatement::storeNumber(int index, ParameterType type, Bound value) {
    store(index, type, &value, sizeof value);
}

void PreparedStatement::setInt(int value, int index) {
    storeNumber<SQLINTEGER>(index, ParameterType::Int, value);
}

void PreparedStatement::setLong(long value, int index) {
    storeNumber<SQLBIGINT>(index, ParameterType::Long, value);
}

void PreparedStatement::setFloat(float value, int index) {
    storeNumber<SQLREAL>(index, ParameterType::Float, value);
}

void PreparedStatement::setDouble(double value, int index) {
    storeNumber<SQLDOUBLE>(index, ParameterType::Double, value);
}

void PreparedStatement::setString(const std::string& text, int index) {
    store(index, ParameterType::Text, text.data(), text.size());
}

void PreparedStatement::store(int index, ParameterType type, const void* data, size_t size) {
    if (index < 0 || index >= parameterCount()) {
        DatabaseError(0, "07009",
                      "no parameter " + std::to_string(index) + ": the statement has " +
                          std::to_string(parameterCount()),
                      sql_)
            .writeReport(std::cerr);
        return;
    }
    BoundParameter& parameter = *parameters_[static_cast<size_t>(index)];
    if (parameter.type() != type) {
        // The rows queued so far go with the type they were set with.
        sendQueued();
        parameter.setType(type);
    }
    parameter.store(queued_, data, size);
}

void PreparedStatement::requireValues() const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i]->type() == ParameterType::None)
            throw DatabaseError(0, "07002", "parameter " + std::to_string(i) + " has no value",
                                sql_);
}

bool PreparedStatement::execute() {
    try {
        requireValues();
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return false;
    }
    ++queued_;
    if (queued_ < capacity_) {
        carryOver(queued_ - 1, queued_);
        return true;
    }
    return sendQueued();
}

bool PreparedStatement::flush() {
    return sendQueued();
}

void PreparedStatement::discardQueued() {
    carryOver(queued_, 0);
    queued_ = 0;
}

ResultSet* PreparedStatement::executeQuery() {
    Connection& connection = statement_->connection();
    try {
        connection.flushStatements();
        requireValues();
        if (statement_->cursorOpen())
            throw DatabaseError(0, "24000", "a result set of this statement is still open", sql_);
        bindParameters();
        setParamsetSize(1);
        statement_->executePrepared(sql_, {});
        try {
            return new ResultSet(statement_, sql_);
        } catch (...) {
            statement_->closeCursor();
            throw;
        }
    } catch (const DatabaseError& error) {
        error.writeSelectReport(std::cerr);
    } catch (const DataTypeNotSupportedException&) {
    }
    connection.endTransactionIfIdle();
    return nullptr;
}

bool PreparedStatement::sendQueued() {
    if (queued_ == 0)
        return true;
    int count = queued_;
    // The current row: the last one queued when the batch is full, else the one after it.
    int current = std::min(count, capacity_ - 1);
    bool stored = sendRows(count);
    carryOver(current, 0);
    queued_ = 0;
    rowsSent_ += count;
    return stored;
}

bool PreparedStatement::sendRows(int count) {
    try {
        bindParameters();
        BatchGuard guard = count > 1 ? chooseGuard() : BatchGuard::None;
        if (guard != BatchGuard::None && sendBatch(count, guard))
            return true;
        return !statement_->connection().lost() && sendOneByOne(count);
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return false;
    }
}

// What takes back a batch that failed. Drivers keep some, none or all of its other rows,
// and some roll back more than the batch on their own, so the batch is sent only where
// the layer itself can undo it: by rolling back a transaction that holds nothing else,
// or else to a savepoint (which is never the first statement of a transaction: one
// driver then rolls back the whole transaction when the batch fails).
PreparedStatement::BatchGuard PreparedStatement::chooseGuard() {
    Connection& connection = statement_->connection();
    if (!connection.inTransaction())
        return BatchGuard::Transaction;
    if (!savepoints_)
        return BatchGuard::None;
    try {
        connection.runInternal("SAVEPOINT nurk_batch");
        return BatchGuard::Savepoint;
    } catch (const DatabaseError&) {
        // Without savepoints a failed batch could leave some of its rows behind.
        savepoints_ = false;
        return BatchGuard::None;
    }
}

// All rows in one execution; when any of them fails, the guard takes the batch back and
// the rows go again one by one.
bool PreparedStatement::sendBatch(int count, BatchGuard guard) {
    Connection& connection = statement_->connection();
    connection.noteWrite();
    setParamsetSize(static_cast<unsigned long>(count));
    std::fill(rowStatus_.begin(), rowStatus_.end(), SQL_PARAM_UNUSED);
    SQLRETURN result = SQLExecute(statement_->handle());
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA)
        connection.noteFailure(DiagnosticError(SQL_HANDLE_STMT, statement_->handle(), sql_));
    bool stored = result == SQL_SUCCESS || result == SQL_NO_DATA ||
                  (result == SQL_SUCCESS_WITH_INFO &&
                   std::find(rowStatus_.begin(), rowStatus_.begin() + count, SQL_PARAM_ERROR) ==
                       rowStatus_.begin() + count);
    if (stored)
        closeCursorOfRows();
    if (guard == BatchGuard::Transaction) {
        if (!stored)
            connection.rollbackTransaction();
    } else {
        if (!stored)
            connection.runInternal("ROLLBACK TO SAVEPOINT nurk_batch");
        connection.runInternal("RELEASE SAVEPOINT nurk_batch");
    }
    return stored;
}

bool PreparedStatement::sendOneByOne(int count) {
    statement_->connection().noteWrite();
    setParamsetSize(1);
    bool stored = true;
    for (int row = 0; row < count && !statement_->connection().lost(); ++row) {
        carryOver(row, 0);
        stored = sendRow(row) && stored;
    }
    return stored;
}

bool PreparedStatement::sendRow(int row) {
    try {
        statement_->executePrepared(sql_, "row " + std::to_string(rowsSent_ + row));
        closeCursorOfRows();
        return true;
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return false;
    }
}

void PreparedStatement::bindParameters() {
    for (size_t i = 0; i < parameters_.size(); ++i)
        parameters_[i]->bind(statement_->handle(), static_cast<SQLUSMALLINT>(i + 1), sql_);
}

void PreparedStatement::setParamsetSize(unsigned long size) {
    if (size == paramsetSize_)
        return;
    CheckOdbc(SQLSetStmtAttr(statement_->handle(), SQL_ATTR_PARAMSET_SIZE,
                             reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(size)), 0),
              SQL_HANDLE_STMT, statement_->handle(), sql_);
    paramsetSize_ = size;
}

void PreparedStatement::carryOver(int from, int to) {
    for (auto& parameter : parameters_)
        parameter->copyRow(from, to);
}

// Asked after the first execution, not after preparing: some drivers describe an
// unexecuted statement at a cost (and leak what they describe).
void PreparedStatement::closeCursorOfRows() {
    if (!producesRows_)
        producesRows_ = statement_->resultColumnCount(sql_) > 0;
    if (*producesRows_)
        statement_->closeCursor();
}

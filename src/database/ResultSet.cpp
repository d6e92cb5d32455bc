/*
 * Wraps a statement that has just run a select. The constructor describes each column into a
 * FieldHolder, marks the cursor open, tells the connection that a read began and fetches the first
 * row ahead, so eof() is known before the first next(). next() copies the fetched row into the
 * holders and then fetches the one after it. finish() closes the cursor and ends the read at most
 * once, whichever comes first: the last row, a read failure or deletion.
 */
#include "database/ResultSet.h"

#include "database/Connection.h"
#include "database/DataTypeNotSupportedException.h"
#include "database/FieldHolder.h"
#include "database/OdbcStatement.h"

#include <algorithm>
#include <iostream>
#include <limits>

ResultSet::ResultSet(std::shared_ptr<OdbcStatement> statement, std::string sql)
    : statement_(std::move(statement)), sql_(std::move(sql)) {
    createFields();
    statement_->setCursorOpen(true);
    open_ = true;
    statement_->connection().readStarted();
    if (fields_.empty()) {
        // Not a select after all: it may have written.
        statement_->connection().noteWrite();
        finish();
        return;
    }
    // If fetching the first row throws, the cursor is closed and the read is ended here. The
    // destructor of an object whose constructor threw never runs.
    try {
        fetchRow();
    } catch (...) {
        finish();
        throw;
    }
}

ResultSet::~ResultSet() {
    finish();
}

void ResultSet::createFields() {
    SQLSMALLINT count = statement_->resultColumnCount(sql_);
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
        SQLCHAR name[256];
        SQLSMALLINT nameLength = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        CheckOdbc(SQLDescribeCol(statement_->handle(), column, name, sizeof name, &nameLength,
                                 &sqlType, &size, &scale, &nullable),
                  SQL_HANDLE_STMT, statement_->handle(), sql_);
        std::optional<FieldType> type = FieldTypeOfColumn(sqlType, scale);
        if (!type)
            throw DataTypeNotSupportedException();
        fields_.push_back(std::make_unique<FieldHolder>(*type, size));
    }
}

void ResultSet::fetchRow() {
    SQLRETURN result = SQLFetch(statement_->handle());
    // SQL_NO_DATA is the normal end of the rows and is not an error. Every other result, including
    // a failure, goes to the statement's check.
    onRow_ = SQL_SUCCEEDED(result);
    if (result != SQL_NO_DATA)
        statement_->check(result, sql_);
    if (!onRow_)
        finish();
}

void ResultSet::next() {
    if (!onRow_)
        return;
    try {
        for (size_t i = 0; i < fields_.size(); ++i)
            fields_[i]->read(statement_->handle(), static_cast<SQLUSMALLINT>(i + 1), sql_);
        // The row was fetched ahead, so it is counted only once it has been copied. After the last
        // row, fetchRow() finds no data and finishes.
        ++rowCount_;
        fetchRow();
    } catch (const DatabaseError& error) {
        error.writeSelectReport(std::cerr);
        onRow_ = false;
        finish();
    }
}

// Closes the cursor as soon as the rows are done, so the read ends even while the
// caller keeps the result set.
void ResultSet::finish() {
    if (!open_)
        return;
    open_ = false;
    statement_->closeCursor();
    statement_->connection().readEnded();
}

const FieldHolder* ResultSet::field(int column) const {
    if (column < 0 || column >= columnCount())
        return nullptr;
    return fields_[static_cast<size_t>(column)].get();
}

double ResultSet::getDouble(int column) const {
    const FieldHolder* holder = field(column);
    return holder ? holder->number() : 0.0;
}

float ResultSet::getFloat(int column) const {
    return static_cast<float>(getDouble(column));
}

int ResultSet::getInt(int column) const {
    const FieldHolder* holder = field(column);
    if (!holder)
        return 0;
    // The 64-bit value is clamped to int's range; for example, 3000000000 reads as 2147483647
    // instead of wrapping.
    int64_t value = holder->integer();
    value = std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
    return static_cast<int>(value);
}

long ResultSet::getLong(int column) const {
    const FieldHolder* holder = field(column);
    return holder ? static_cast<long>(holder->integer()) : 0;
}

std::string ResultSet::getString(int column) const {
    const FieldHolder* holder = field(column);
    return holder ? holder->text() : std::string();
}

bool ResultSet::isNull(int column) const {
    const FieldHolder* holder = field(column);
    return holder == nullptr || holder->isNull();
}

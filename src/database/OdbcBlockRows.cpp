/*
 * Reads a select's result in blocks. describeColumns sizes each column and chooses the rows per
 * block, and bindColumns binds one array per column, plus row statuses and a fetched-row count.
 * next walks the block row by row and fetches the following block once it is used up; after each
 * fetch, texts that may be cut are read whole into longTexts. finish closes the cursor and ends
 * the connection's read once, whether it is reached from the last row, a failure, the constructor
 * or the destructor.
 */
#include "database/OdbcBlockRows.h"

#include "database/Connection.h"
#include "database/DataTypeNotSupportedException.h"
#include "database/OdbcStatement.h"

#include <algorithm>
#include <iostream>

namespace {

// The bound arrays of a block take about this much.
const SQLULEN kFetchBlockBytes = 1 << 20;
const SQLULEN kMaxBlockRows = 1024;
// A longer text is read on its own; a text column's declared size is often a driver's
// default (8190, 65536) rather than what it holds.
const SQLLEN kMaxTextWidth = 4096;

} // namespace

OdbcBlockRows::OdbcBlockRows(std::shared_ptr<OdbcStatement> statement, std::string sql)
    : statement_(std::move(statement)), sql_(std::move(sql)) {
    // The cursor is marked open and the read started before any early return, so every later exit,
    // including a throw from bindColumns, goes through finish to undo both.
    describeColumns();
    statement_->setCursorOpen(true);
    open_ = true;
    statement_->connection().readStarted();
    if (columns_.empty()) {
        // Not a select after all: it may have written.
        statement_->connection().noteWrite();
        finish();
        return;
    }
    try {
        bindColumns();
    } catch (...) {
        finish();
        throw;
    }
}

OdbcBlockRows::~OdbcBlockRows() {
    finish();
}

void OdbcBlockRows::describeColumns() {
    const SQLSMALLINT count = statement_->resultColumnCount(sql_);
    SQLULEN rowBytes = 0;
    bool hasTexts = false;
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        SQLCHAR name[256];
        SQLSMALLINT nameLength = 0, sqlType = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        CheckOdbc(SQLDescribeCol(statement_->handle(), number, name, sizeof name, &nameLength,
                                 &sqlType, &size, &scale, &nullable),
                  SQL_HANDLE_STMT, statement_->handle(), sql_);
        const std::optional<FieldType> type = FieldTypeOfColumn(sqlType, scale);
        if (!type)
            throw DataTypeNotSupportedException();
        Column column;
        column.type = *type;
        if (*type == FieldType::Text) {
            hasTexts = true;
            // A declared size of 0 is taken as the widest bound width. One byte is added for the
            // terminating zero, so a declared 10 gives width 11, and a declared 65536 is cut to
            // 4096.
            const SQLLEN declared = size > 0 ? static_cast<SQLLEN>(size) : kMaxTextWidth;
            column.width = std::clamp<SQLLEN>(declared + 1, 2, kMaxTextWidth);
        }
        // Each column costs an indicator plus its value: a text's width, or the size of a double
        // for numbers.
        rowBytes += sizeof(SQLLEN) + (column.width > 0 ? column.width : sizeof(double));
        columns_.push_back(std::move(column));
    }
    // A long text is read by moving the cursor onto its row of the block, which not every
    // driver allows; those get blocks of one row.
    SQLUINTEGER extensions = 0;
    const bool positions =
        SQL_SUCCEEDED(SQLGetInfo(statement_->connection().handle(), SQL_GETDATA_EXTENSIONS,
                                 &extensions, sizeof extensions, nullptr)) &&
        (extensions & SQL_GD_BLOCK);
    // With 8-byte indicators, two texts of width 4096 and one number make 24 + 8200 = 8224 bytes,
    // and 1 MiB / 8224 gives 127 rows. Narrow rows stop at 1024. With texts and no positioning,
    // blockRows_ stays 1.
    if (!hasTexts || positions)
        blockRows_ = std::clamp<SQLULEN>(kFetchBlockBytes / std::max<SQLULEN>(rowBytes, 1), 1,
                                         kMaxBlockRows);
}

void OdbcBlockRows::bindColumns() {
    const SQLHSTMT handle = statement_->handle();
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_BIND_TYPE,
                                     reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
                      sql_);
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE,
                                     reinterpret_cast<SQLPOINTER>(blockRows_), 0),
                      sql_);
    // The driver writes the row statuses and the fetched count on each SQLFetch through these
    // bound pointers, so neither buffer may move while the statement stays bound.
    rowStatus_.resize(blockRows_);
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0), sql_);
    statement_->check(SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0), sql_);
    for (size_t i = 0; i < columns_.size(); ++i) {
        Column& column = columns_[i];
        column.indicators.resize(blockRows_);
        const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN bound;
        if (column.type == FieldType::Text) {
            // The texts lie one after another, width bytes apart, and text() finds row r at r *
            // width.
            column.texts.resize(blockRows_ * static_cast<SQLULEN>(column.width));
            bound = SQLBindCol(handle, number, SQL_C_CHAR, column.texts.data(), column.width,
                               column.indicators.data());
        } else if (column.type == FieldType::Double) {
            column.reals.resize(blockRows_);
            bound = SQLBindCol(handle, number, SQL_C_DOUBLE, column.reals.data(), 0,
                               column.indicators.data());
        } else {
            column.integers.resize(blockRows_);
            bound = SQLBindCol(handle, number, SQL_C_SBIGINT, column.integers.data(), 0,
                               column.indicators.data());
        }
        statement_->check(bound, sql_);
    }
}

bool OdbcBlockRows::next() {
    if (!open_)
        return false;
    try {
        // The first call fetches a block. Later calls step to the next row, and fetch a new block
        // when the rows fetched are used up. A fetch of zero rows ends the rows.
        if (!onRow_ || ++row_ >= fetched_) {
            row_ = 0;
            fetchBlock();
        }
        onRow_ = row_ < fetched_;
    } catch (const DatabaseError& error) {
        error.writeSelectReport(std::cerr);
        failed_ = true;
        onRow_ = false;
    }
    if (!onRow_)
        finish();
    return onRow_;
}

void OdbcBlockRows::fetchBlock() {
    // Zeroed first, so that a fetch with no data leaves no stale row count behind.
    fetched_ = 0;
    const SQLRETURN result = SQLFetch(statement_->handle());
    if (result == SQL_NO_DATA) {
        fetched_ = 0;
        return;
    }
    statement_->check(result, sql_);
    // A row that failed within the block turns into the statement's diagnostic error.
    for (SQLULEN row = 0; row < fetched_; ++row) {
        if (rowStatus_[row] == SQL_ROW_ERROR)
            statement_->check(SQL_ERROR, sql_);
    }
    readLongTexts();
}

void OdbcBlockRows::readLongTexts() {
    for (size_t i = 0; i < columns_.size(); ++i) {
        Column& column = columns_[i];
        column.longTexts.clear();
        if (column.type != FieldType::Text)
            continue;
        for (SQLULEN row = 0; row < fetched_; ++row) {
            const SQLLEN length = column.indicators[row];
            // Width includes the zero, so with width 11 a length of 10 is complete. A length of 11
            // or more, or SQL_NO_TOTAL, means the text was cut and is read again whole.
            if (length != SQL_NO_TOTAL && length < column.width)
                continue;
            // Rows are numbered from 1 for SQLSetPos. A block of one row needs no move, since the
            // cursor is already on it.
            if (blockRows_ > 1)
                statement_->check(SQLSetPos(statement_->handle(),
                                            static_cast<SQLSETPOSIROW>(row + 1), SQL_POSITION,
                                            SQL_LOCK_NO_CHANGE),
                                  sql_);
            FieldHolder whole(FieldType::Text, static_cast<SQLULEN>(column.width));
            whole.read(statement_->handle(), static_cast<SQLUSMALLINT>(i + 1), sql_);
            column.longTexts[row] = whole.text();
        }
    }
}

void OdbcBlockRows::finish() {
    if (!open_)
        return;
    // Cleared before the cursor is closed, so a second call, such as the destructor's after next()
    // ended the rows, does nothing.
    open_ = false;
    statement_->closeCursor();
    statement_->connection().readEnded();
}

const OdbcBlockRows::Column* OdbcBlockRows::readable(int column) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(columns_.size()))
        return nullptr;
    const Column& read = columns_[static_cast<size_t>(column)];
    // A NULL value counts as absent: number and integer give 0, text gives an empty view.
    return read.indicators[row_] == SQL_NULL_DATA ? nullptr : &read;
}

double OdbcBlockRows::number(int column) const {
    const Column* read = readable(column);
    if (!read || read->type == FieldType::Text)
        return 0.0;
    return read->type == FieldType::Double ? read->reals[row_]
                                           : static_cast<double>(read->integers[row_]);
}

int OdbcBlockRows::integer(int column) const {
    const Column* read = readable(column);
    if (!read || read->type == FieldType::Text)
        return 0;
    if (read->type != FieldType::Double)
        return ClampedToInt(read->integers[row_]);
    return TruncatedToInt(read->reals[row_]);
}

std::string_view OdbcBlockRows::text(int column) const {
    const Column* read = readable(column);
    if (!read || read->type != FieldType::Text)
        return {};
    const auto whole = read->longTexts.find(row_);
    if (whole != read->longTexts.end())
        return whole->second;
    // For a text that fits, the indicator holds its length without the terminating zero, so the
    // view ends before it.
    return {read->texts.data() + row_ * static_cast<SQLULEN>(read->width),
            static_cast<size_t>(read->indicators[row_])};
}

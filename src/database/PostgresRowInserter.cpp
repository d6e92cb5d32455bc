#include "database/PostgresRowInserter.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "database/DatabaseError.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/PostgresSession.h"
#include "database/ResultSet.h"
#include "database/SqlIdentifier.h"

#include <libpq-fe.h>

#include <endian.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>

namespace {

// What every binary copy starts with: its signature with its closing zero byte, then 32-bit
// flags and the length of a header extension, both zero.
const char kHeader[] = "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0";
const size_t kHeaderBytes = sizeof kHeader - 1;
// The field count -1 that ends the rows.
const char kTrailer[] = "\377\377";
// Copy data sent at a time: large enough that the calls cost nothing, small enough that the
// server works on one block while the next is made.
const size_t kCopyBlockBytes = 1 << 20;

void AppendBigEndian(std::string& out, uint32_t value) {
    const uint32_t bits = htobe32(value);
    out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

void AppendBinaryDouble(std::string& out, double value) {
    // The server reads "NaN" and "-NaN" as its NaN of that sign; any other payload would be
    // stored as it came.
    if (std::isnan(value))
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), value);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = htobe64(bits);
    AppendBigEndian(out, sizeof bits);
    out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

void AppendText(std::string& out, std::string_view text) {
    AppendBigEndian(out, static_cast<uint32_t>(text.size()));
    out.append(text.data(), text.size());
}

void IgnoreNotice(void*, const char*) {}

} // namespace

std::unique_ptr<PostgresRowInserter> PostgresRowInserter::open(DatabaseFacade& db) {
    std::unique_ptr<PostgresSession> session =
        PostgresSession::open(db, PostgresSession::Use::Import);
    if (!session)
        return nullptr;
    db.rollback();
    // "drop table if exists" tells of a table that was not there.
    PQsetNoticeProcessor(session->handle(), IgnoreNotice, nullptr);
    std::unique_ptr<PostgresRowInserter> inserter(new PostgresRowInserter(db, std::move(session)));
    PGresult* begun = PQexec(inserter->session_->handle(), "begin");
    const bool ok = PQresultStatus(begun) == PGRES_COMMAND_OK;
    if (!ok)
        std::cerr << "The rows are imported through the ODBC driver: the second session could "
                     "not begin a transaction: "
                  << PQerrorMessage(inserter->session_->handle());
    PQclear(begun);
    return ok ? std::move(inserter) : nullptr;
}

PostgresRowInserter::PostgresRowInserter(DatabaseFacade& db,
                                         std::unique_ptr<PostgresSession> session)
    : db_(db), session_(std::move(session)) {}

PostgresRowInserter::~PostgresRowInserter() {
    // Rolled back here rather than when the server notices the session's end, so that an
    // import that follows at once finds the table's name free.
    abortCopy();
    if (!committed_ && !session_->lost())
        PQclear(PQexec(session_->handle(), "rollback"));
}

std::string PostgresRowInserter::copySql(const std::string& table, int dimensionCount,
                                         bool hasNames) {
    std::string columns;
    for (int i = 0; i < dimensionCount; ++i)
        columns += "t" + std::to_string(i) + ",";
    columns += hasNames ? "randomColumn,itemID,description" : "randomColumn,itemID";
    return "copy " + table + " (" + columns + ") from stdin (format binary)";
}

bool PostgresRowInserter::execute(const std::string& sql) {
    if (copying_ && !finish())
        return false;
    PGresult* result = PQexec(session_->handle(), sql.c_str());
    const bool ran = PQresultStatus(result) == PGRES_COMMAND_OK || fail(sql, result);
    PQclear(result);
    return ran;
}

bool PostgresRowInserter::prepare(const std::string& table, const DimensionSet& dimensions,
                                  bool hasNames) {
    copySql_ = copySql(table, dimensions.count(), hasNames);
    if (!IsSafeSqlIdentifier(table)) {
        DatabaseError(0, "42602", "The table name " + table + " is not a plain SQL name.", copySql_)
            .writeReport(std::cerr);
        return false;
    }
    if (copying_ && !finish())
        return false;
    hasNames_ = hasNames;
    numbers_.clear();
    for (int i = 0; i < dimensions.count(); ++i)
        numbers_.push_back(IsNumberColumn(*dimensions.at(i)));
    values_.assign(numbers_.size(), 0.0);
    texts_.assign(numbers_.size(), std::string());
    PGresult* started = PQexec(session_->handle(), copySql_.c_str());
    copying_ = PQresultStatus(started) == PGRES_COPY_IN;
    if (!copying_)
        fail(copySql_, started);
    PQclear(started);
    block_.assign(kHeader, kHeaderBytes);
    rows_ = 0;
    return copying_;
}

void PostgresRowInserter::setNumber(int dimension, double value) {
    values_[static_cast<size_t>(dimension)] = value;
}

void PostgresRowInserter::setText(int dimension, std::string_view text) {
    texts_[static_cast<size_t>(dimension)].assign(text);
}

bool PostgresRowInserter::endRow(int itemId, double random, std::string_view name) {
    const uint16_t fields = htobe16(static_cast<uint16_t>(numbers_.size() + (hasNames_ ? 3 : 2)));
    block_.append(reinterpret_cast<const char*>(&fields), sizeof fields);
    for (size_t i = 0; i < numbers_.size(); ++i) {
        if (numbers_[i])
            AppendBinaryDouble(block_, values_[i]);
        else
            AppendText(block_, texts_[i]);
    }
    AppendBinaryDouble(block_, random);
    AppendBigEndian(block_, sizeof(int32_t));
    AppendBigEndian(block_, static_cast<uint32_t>(itemId));
    if (hasNames_)
        AppendText(block_, name);
    ++rows_;
    return block_.size() < kCopyBlockBytes || sendBlock();
}

bool PostgresRowInserter::sendBlock() {
    if (!copying_)
        return false;
    const bool sent = block_.empty() || PQputCopyData(session_->handle(), block_.data(),
                                                      static_cast<int>(block_.size())) == 1;
    block_.clear();
    return sent || fail(copySql_, nullptr);
}

bool PostgresRowInserter::finish() {
    if (!copying_)
        return false;
    block_.append(kTrailer, sizeof kTrailer - 1);
    if (!sendBlock())
        return false;
    copying_ = false;
    pg_conn* handle = session_->handle();
    if (PQputCopyEnd(handle, nullptr) != 1)
        return fail(copySql_, nullptr);
    PGresult* result = PQgetResult(handle);
    bool stored = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!stored)
        fail(copySql_, result);
    else if (std::strtol(PQcmdTuples(result), nullptr, 10) != rows_) {
        DatabaseError(0, "",
                      "The server stored " + std::string(PQcmdTuples(result)) + " of the " +
                          std::to_string(rows_) + " rows of the copy.",
                      copySql_)
            .writeReport(std::cerr);
        stored = false;
    }
    PQclear(result);
    while (PGresult* rest = PQgetResult(handle))
        PQclear(rest);
    return stored;
}

bool PostgresRowInserter::commit() {
    committed_ = execute("commit");
    return committed_;
}

void PostgresRowInserter::abortCopy() {
    if (!copying_)
        return;
    copying_ = false;
    pg_conn* handle = session_->handle();
    if (PQputCopyEnd(handle, "the import was taken back") == 1)
        while (PGresult* result = PQgetResult(handle))
            PQclear(result);
}

bool PostgresRowInserter::fail(const std::string& sql, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result && *PQresultErrorMessage(result)
                              ? PQresultErrorMessage(result)
                              : PQerrorMessage(session_->handle());
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.pop_back();
    DatabaseError(0, state ? state : "", message, sql).writeReport(std::cerr);
    // A server that went away took the connection's link too: a look on it (a select of
    // nothing) makes the connection find that out, say so and connect again at the next open.
    std::unique_ptr<ResultSet>(db_.query("select 1"));
    return false;
}

/*
 * Reads a select's rows out of a binary copy on a libpq session. start() sends the copy statement
 * and keeps the rows only once the server is copying out. next() takes one copy message at a time
 * into row_, and readRow() checks the header once, then splits each row into doubles and text
 * views into row_ that hold until the next call. The end of the data goes through finish() and any
 * failure through fail(), which reports it once. The destructor stops and drains a copy left
 * unfinished so that the session can run again.
 */
#include "database/PostgresCopyRows.h"

#include "database/DatabaseError.h"
#include "database/PostgresSession.h"

#include <libpq-fe.h>

#include <endian.h>

#include <cctype>
#include <cstring>
#include <iostream>

namespace {

// What every binary copy starts with: its signature, then 32-bit flags and the length of a
// header extension.
const char kSignature[] = "PGCOPY\n\377\r\n";
// Ten characters and the closing zero make the signature's 11 bytes.
const size_t kSignatureBytes = sizeof kSignature; // with its closing zero byte

// Big-endian integers at the front of `rest`, which they are taken off; false when it is too
// short.
template <class Bits> bool TakeBigEndian(std::string_view& rest, Bits& value) {
    if (rest.size() < sizeof value)
        return false;
    // Copied rather than cast, as the bytes of a message need not be aligned for Bits.
    Bits bits;
    std::memcpy(&bits, rest.data(), sizeof bits);
    if constexpr (sizeof bits == 2)
        value = be16toh(bits);
    else if constexpr (sizeof bits == 4)
        value = be32toh(bits);
    else
        value = be64toh(bits);
    rest.remove_prefix(sizeof bits);
    return true;
}

// Read unsigned and then cast, so that a field length of 0xffffffff comes out as -1, a null.
bool TakeInt32(std::string_view& rest, int32_t& value) {
    uint32_t bits = 0;
    if (!TakeBigEndian(rest, bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

} // namespace

std::string PostgresCopyRows::sql(const TableSelect& select) {
    TableSelect typed = select;
    for (TableSelect::Column& column : typed.columns)
        column.name += column.number ? "::double precision" : "::text";
    return "copy (" + typed.sql() + ") to stdout (format binary)";
}

PostgresCopyRows::PostgresCopyRows(std::shared_ptr<PostgresSession> session,
                                   const TableSelect& select)
    : session_(std::move(session)), sql_(sql(select)), values_(select.columns.size()),
      texts_(select.columns.size()), nulls_(select.columns.size()) {
    for (const TableSelect::Column& column : select.columns)
        numbers_.push_back(column.number);
}

std::unique_ptr<PostgresCopyRows> PostgresCopyRows::start(std::shared_ptr<PostgresSession> session,
                                                          const TableSelect& select) {
    pg_conn* handle = session->handle();
    // Built before the copy starts so that fail() can report the failure with its sql_.
    std::unique_ptr<PostgresCopyRows> rows(new PostgresCopyRows(std::move(session), select));
    PGresult* started = PQexec(handle, rows->sql_.c_str());
    const bool copying = PQresultStatus(started) == PGRES_COPY_OUT;
    if (!copying) {
        const char* state = started ? PQresultErrorField(started, PG_DIAG_SQLSTATE) : nullptr;
        // Never copying, so the destructor has nothing to cancel or drain.
        rows->open_ = false;
        rows->fail(PQerrorMessage(handle), state ? state : "");
    }
    PQclear(started);
    return copying ? std::move(rows) : nullptr;
}

PostgresCopyRows::~PostgresCopyRows() {
    freeRow();
    if (!open_)
        return;
    // Rows left unread: the server is asked to stop sending them, and what it sent already
    // is read past, so that the session can run the next statement.
    if (PGcancel* cancel = PQgetCancel(session_->handle())) {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
    }
    char* rest = nullptr;
    // Without async the call waits for each message and returns -1 at the copy's end or -2 on an
    // error; either stops the loop.
    while (PQgetCopyData(session_->handle(), &rest, 0) > 0)
        PQfreemem(rest);
    // The session is free for another statement only once every result has been taken.
    while (PGresult* result = PQgetResult(session_->handle()))
        PQclear(result);
}

void PostgresCopyRows::freeRow() {
    if (row_)
        PQfreemem(row_);
    row_ = nullptr;
}

bool PostgresCopyRows::next() {
    onRow_ = false;
    // A message that holds only the header or the trailer is no row, so another is taken.
    while (open_ && !failed_ && !onRow_) {
        freeRow();
        const int bytes = PQgetCopyData(session_->handle(), &row_, 0);
        // -1 ends the copy and -2 is an error; finish() reads the command's result and reports it
        // when it is not a success.
        if (bytes < 0) {
            finish();
            break;
        }
        if (!readRow({row_, static_cast<size_t>(bytes)}))
            break;
    }
    return onRow_;
}

bool PostgresCopyRows::readRow(std::string_view message) {
    const auto malformed = [this] {
        fail("A row read from the database does not hold the values it was asked for.", "");
        return false;
    };
    if (!headerRead_) {
        int32_t flags = 0, extension = 0;
        // A message shorter than the signature gives a shorter substr and so fails the compare
        // too.
        if (message.substr(0, kSignatureBytes) != std::string_view(kSignature, kSignatureBytes))
            return malformed();
        message.remove_prefix(kSignatureBytes);
        if (!TakeInt32(message, flags) || !TakeInt32(message, extension) || extension < 0 ||
            message.size() < static_cast<size_t>(extension))
            return malformed();
        message.remove_prefix(static_cast<size_t>(extension));
        headerRead_ = true;
    }
    if (message.empty())
        return true; // the header alone
    uint16_t count = 0;
    TakeBigEndian(message, count);
    // 0xffff is the field count -1; only the data's end may follow it, and the next read then
    // finds the copy over.
    if (count == 0xffff) // the trailer: the rows end
        return message.empty() || malformed();
    if (count != numbers_.size())
        return malformed();
    for (size_t i = 0; i < numbers_.size(); ++i) {
        int32_t length = 0;
        if (!TakeInt32(message, length))
            return malformed();
        // A length of -1 marks a null, which has no bytes.
        nulls_[i] = length < 0;
        if (nulls_[i])
            continue;
        if (message.size() < static_cast<size_t>(length))
            return malformed();
        if (numbers_[i]) {
            uint64_t bits = 0;
            if (length != 8 || !TakeBigEndian(message, bits))
                return malformed();
            // The eight bytes, now in host order, are the double's own bits.
            std::memcpy(&values_[i], &bits, sizeof bits);
        } else {
            // Views into row_, which hold until freeRow() runs at the next next() or in the
            // destructor.
            texts_[i] = message.substr(0, static_cast<size_t>(length));
            message.remove_prefix(static_cast<size_t>(length));
        }
    }
    if (!message.empty())
        return malformed();
    onRow_ = true;
    return true;
}

void PostgresCopyRows::finish() {
    open_ = false;
    PGresult* result = PQgetResult(session_->handle());
    // A null result also reads as other than PGRES_COMMAND_OK, since libpq takes it as a fatal
    // error.
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        fail(PQerrorMessage(session_->handle()), state ? state : "");
    }
    PQclear(result);
    while (PGresult* rest = PQgetResult(session_->handle()))
        PQclear(rest);
}

void PostgresCopyRows::fail(std::string message, const std::string& sqlState) {
    // Only the first failure is reported; the rows stay failed and off any row.
    if (failed_)
        return;
    failed_ = true;
    onRow_ = false;
    // libpq's messages end in a newline, which is cut off here.
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.pop_back();
    DatabaseError(0, sqlState, message, sql_).writeSelectReport(std::cerr);
}

double PostgresCopyRows::number(int column) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(values_.size()))
        return 0.0;
    const size_t at = static_cast<size_t>(column);
    // A text column or a null gives 0.0.
    return numbers_[at] && !nulls_[at] ? values_[at] : 0.0;
}

int PostgresCopyRows::integer(int column) const {
    return TruncatedToInt(number(column));
}

std::string_view PostgresCopyRows::text(int column) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(texts_.size()))
        return {};
    const size_t at = static_cast<size_t>(column);
    return numbers_[at] || nulls_[at] ? std::string_view() : texts_[at];
}

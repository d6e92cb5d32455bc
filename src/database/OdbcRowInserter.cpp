/*
 * Queues imported rows in two flat buffers, numbers and texts, where cell(row, column) is the row
 * times the column count plus the column. Rows are sent when rowsPerSend_ of them are queued or
 * their texts reach the byte limit. prepare must run before any row is set: it fixes the column
 * kinds (the dimensions, then the random value, the item id and an optional name) and picks the
 * method. On PostgreSQL it first tries an array insert of up to 1000 rows; otherwise, or if that
 * does not prepare, it uses a multi-row values insert, and a short batch goes in one-row
 * statements.
 */
#include "database/OdbcRowInserter.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "database/DatabaseFacade.h"
#include "database/PreparedStatement.h"

#include <algorithm>
#include <charconv>

namespace {

// Parameters per multi-row insert: within what every database here takes (SQLite's default
// limit was 999 for years), and rows enough that the per-statement cost vanishes.
const int kMaxParameters = 999;
const int kMaxRowsPerStatement = 200;
// Rows per array insert: the cost per execution vanishes well before this, and the array
// texts stay a few megabytes at most.
const int kRowsPerArrayInsert = 1000;
// Rows whose texts are long (categories or names of megabytes) are sent before they queue up
// beyond this, so that memory follows the longest row, not the rows per statement.
const size_t kMaxQueuedTextBytes = size_t(16) << 20;

// Shortest text that reads back as the same number.
template <typename Number> void AppendNumberText(std::string& text, Number value) {
    // 32 characters hold the shortest text of any double or int.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
}

// An element of an array text: quoted, with backslashes before quotes and backslashes.
void AppendQuoted(std::string& text, const std::string& value) {
    text += '"';
    for (char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    text += '"';
}

} // namespace

OdbcRowInserter::OdbcRowInserter(DatabaseFacade& db) : db_(db) {}

OdbcRowInserter::~OdbcRowInserter() = default;

bool OdbcRowInserter::execute(const std::string& sql) {
    return db_.execute(sql);
}

bool OdbcRowInserter::commit() {
    return db_.commit();
}

bool OdbcRowInserter::prepare(const std::string& table, const DimensionSet& dimensions,
                              bool hasNames) {
    table_ = table;
    dimensionCount_ = dimensions.count();
    hasNames_ = hasNames;
    kinds_.clear();
    for (int i = 0; i < dimensionCount_; ++i) {
        const int type = dimensions.at(i)->type();
        kinds_.push_back(type == Dimension::NumericType || type == Dimension::BinaryType
                             ? Kind::Number
                             : Kind::Text);
    }
    kinds_.push_back(Kind::Number);  // randomColumn
    kinds_.push_back(Kind::Integer); // itemID
    if (hasNames_)
        kinds_.push_back(Kind::Text); // description
    // Only PostgreSQL tries the array form; if it fails to prepare, values inserts are used
    // instead.
    if (db_.productName() != "PostgreSQL" || !prepareArrays())
        prepareValues();
    // Both buffers hold rowsPerSend_ full rows of cells; a cell is used only in the buffer that
    // matches its column's kind.
    numbers_.resize(cell(rowsPerSend_, 0));
    texts_.resize(cell(rowsPerSend_, 0));
    return statement_ != nullptr;
}

std::vector<std::string> OdbcRowInserter::columnNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < dimensionCount_; ++i)
        names.push_back("t" + std::to_string(i));
    names.push_back("randomColumn");
    names.push_back("itemID");
    if (hasNames_)
        names.push_back("description");
    return names;
}

bool OdbcRowInserter::prepareArrays() {
    std::string columns, arrays;
    const std::vector<std::string> names = columnNames();
    for (size_t i = 0; i < kinds_.size(); ++i) {
        columns += (i ? "," : "") + names[i];
        // Each parameter is cast to an array type. One numeric dimension with names gives
        // unnest(?::float8[],?::float8[],?::integer[],?::text[]), which spreads the arrays into
        // rows.
        arrays += i ? ",?::" : "?::";
        arrays += kinds_[i] == Kind::Number    ? "float8[]"
                  : kinds_[i] == Kind::Integer ? "integer[]"
                                               : "text[]";
    }
    statement_.reset(db_.prepare("insert into " + table_ + " (" + columns +
                                 ") select * from unnest(" + arrays + ")"));
    if (!statement_)
        return false;
    method_ = Method::Arrays;
    rowsPerSend_ = kRowsPerArrayInsert;
    return true;
}

void OdbcRowInserter::prepareValues() {
    const int columns = static_cast<int>(kinds_.size());
    // 10 dimensions with names make 13 columns, and 999 / 13 gives 76 rows per statement; 2
    // dimensions without names make 4 columns, and 249 is cut to 200.
    rowsPerSend_ = std::clamp(kMaxParameters / columns, 1, kMaxRowsPerStatement);
    statement_.reset(db_.prepare(insertSql(table_, dimensionCount_, hasNames_, rowsPerSend_)));
    if (!statement_ && rowsPerSend_ > 1) {
        // A database without multi-row inserts still takes them one by one.
        rowsPerSend_ = 1;
        statement_.reset(db_.prepare(insertSql(table_, dimensionCount_, hasNames_, 1)));
    }
    // Set even when no statement prepared; prepare then returns false.
    method_ = Method::Values;
}

void OdbcRowInserter::setNumber(int dimension, double value) {
    numbers_[cell(queued_, dimension)] = value;
}

void OdbcRowInserter::setText(int dimension, std::string_view text) {
    texts_[cell(queued_, dimension)].assign(text);
    queuedTextBytes_ += text.size();
}

bool OdbcRowInserter::endRow(int itemId, double random, std::string_view name) {
    numbers_[cell(queued_, dimensionCount_)] = random;
    // The item id is kept as a double in the number buffer and cast back to int when sent.
    numbers_[cell(queued_, dimensionCount_ + 1)] = itemId;
    if (hasNames_) {
        texts_[cell(queued_, dimensionCount_ + 2)].assign(name);
        queuedTextBytes_ += name.size();
    }
    ++queued_;
    // The row that fills the batch sends it, and so does any row whose texts bring the queued
    // total to 16 MiB, even in a batch that is not full.
    return (queued_ < rowsPerSend_ && queuedTextBytes_ < kMaxQueuedTextBytes) || sendQueued();
}

bool OdbcRowInserter::finish() {
    return queued_ == 0 || sendQueued();
}

bool OdbcRowInserter::sendQueued() {
    const int rows = queued_;
    queued_ = 0;
    // A full batch uses the prepared multi-row statement, whose placeholders fit exactly
    // rowsPerSend_ rows. A shorter batch, the last one or one sent early for its texts, goes row
    // by row. Arrays take any count.
    const bool sent = method_ == Method::Arrays ? sendArrays(rows)
                      : rows == rowsPerSend_    ? sendFullStatement(rows)
                                                : sendOneByOne(rows);
    // A long text's room is given back rather than kept in its slot for the next rows.
    if (queuedTextBytes_ >= kMaxQueuedTextBytes) {
        // Only slots grown past 1/64 of the limit (256 KiB) are released; smaller ones keep their
        // room for reuse.
        for (std::string& text : texts_)
            if (text.capacity() > kMaxQueuedTextBytes / 64)
                std::string().swap(text);
        std::string().swap(array_);
    }
    queuedTextBytes_ = 0;
    return sent;
}

bool OdbcRowInserter::sendArrays(int rows) {
    for (size_t column = 0; column < kinds_.size(); ++column) {
        // One array literal per column. Numbers 1.5 and 2 give {1.5,2}, and the texts a"b and c
        // give {"a\"b","c"}.
        array_ = "{";
        for (int row = 0; row < rows; ++row) {
            if (row > 0)
                array_ += ',';
            const size_t value = cell(row, static_cast<int>(column));
            switch (kinds_[column]) {
            case Kind::Number:
                AppendNumberText(array_, numbers_[value]);
                break;
            case Kind::Integer:
                AppendNumberText(array_, static_cast<int>(numbers_[value]));
                break;
            case Kind::Text:
                AppendQuoted(array_, texts_[value]);
                break;
            }
        }
        array_ += '}';
        statement_->setString(array_, static_cast<int>(column));
    }
    return statement_->execute();
}

void OdbcRowInserter::bindRow(PreparedStatement& statement, int row, int firstParameter) {
    for (size_t column = 0; column < kinds_.size(); ++column) {
        const size_t at = cell(row, static_cast<int>(column));
        const int parameter = firstParameter + static_cast<int>(column);
        switch (kinds_[column]) {
        case Kind::Number:
            statement.setDouble(numbers_[at], parameter);
            break;
        case Kind::Integer:
            statement.setInt(static_cast<int>(numbers_[at]), parameter);
            break;
        case Kind::Text:
            statement.setString(texts_[at], parameter);
            break;
        }
    }
}

bool OdbcRowInserter::sendFullStatement(int rows) {
    const int columns = static_cast<int>(kinds_.size());
    for (int row = 0; row < rows; ++row)
        bindRow(*statement_, row, row * columns);
    return statement_->execute();
}

bool OdbcRowInserter::sendOneByOne(int rows) {
    // Prepared on the first short batch and kept for later ones.
    if (!singleRow_)
        singleRow_.reset(db_.prepare(insertSql(table_, dimensionCount_, hasNames_, 1)));
    if (!singleRow_)
        return false;
    bool stored = true;
    // Stops at the first row that fails, leaving the rest of the batch unsent.
    for (int row = 0; row < rows && stored; ++row) {
        bindRow(*singleRow_, row, 0);
        stored = singleRow_->execute();
    }
    return stored;
}

#include "database/RowInserter.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "database/DatabaseFacade.h"
#include "database/PreparedStatement.h"

#include <algorithm>

namespace {

// Parameters per statement: within what every database here takes (SQLite's default limit
// was 999 for years), and rows enough that the per-statement cost vanishes.
const int kMaxParameters = 999;
const int kMaxRowsPerStatement = 200;

} // namespace

RowInserter::RowInserter(DatabaseFacade& db, const std::string& table,
                         const DimensionSet& dimensions, bool hasNames)
    : db_(db), table_(table), dimensionCount_(dimensions.count()), hasNames_(hasNames) {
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
    const int columns = static_cast<int>(kinds_.size());
    rowsPerStatement_ = std::clamp(kMaxParameters / columns, 1, kMaxRowsPerStatement);
    statement_.reset(db_.prepare(insertSql(table_, dimensionCount_, hasNames_, rowsPerStatement_)));
    if (!statement_ && rowsPerStatement_ > 1) {
        // A database without multi-row inserts still takes them one by one.
        rowsPerStatement_ = 1;
        statement_.reset(db_.prepare(insertSql(table_, dimensionCount_, hasNames_, 1)));
    }
    numbers_.resize(cell(rowsPerStatement_, 0));
    texts_.resize(cell(rowsPerStatement_, 0));
}

RowInserter::~RowInserter() = default;

std::string RowInserter::insertSql(const std::string& table, int dimensionCount, bool hasNames,
                                   int rows) {
    std::string columns, markers = "(";
    for (int i = 0; i < dimensionCount; ++i) {
        columns += "t" + std::to_string(i) + ",";
        markers += "?,";
    }
    columns += hasNames ? "randomColumn,itemID,description" : "randomColumn,itemID";
    markers += hasNames ? "?,?,?)" : "?,?)";
    std::string sql = "insert into " + table + " (" + columns + ") values " + markers;
    for (int row = 1; row < rows; ++row)
        sql += "," + markers;
    return sql;
}

void RowInserter::setNumber(int dimension, double value) {
    numbers_[cell(queued_, dimension)] = value;
}

void RowInserter::setText(int dimension, std::string_view text) {
    texts_[cell(queued_, dimension)].assign(text);
}

bool RowInserter::endRow(int itemId, double random, std::string_view name) {
    numbers_[cell(queued_, dimensionCount_)] = random;
    numbers_[cell(queued_, dimensionCount_ + 1)] = itemId;
    if (hasNames_)
        texts_[cell(queued_, dimensionCount_ + 2)].assign(name);
    ++queued_;
    return queued_ < rowsPerStatement_ || sendFullStatement();
}

bool RowInserter::finish() {
    if (queued_ == 0)
        return true;
    if (queued_ == rowsPerStatement_)
        return sendFullStatement();
    return sendOneByOne(queued_);
}

void RowInserter::bindRow(PreparedStatement& statement, int row, int firstParameter) {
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

bool RowInserter::sendFullStatement() {
    const int columns = static_cast<int>(kinds_.size());
    for (int row = 0; row < queued_; ++row)
        bindRow(*statement_, row, row * columns);
    queued_ = 0;
    return statement_->execute();
}

bool RowInserter::sendOneByOne(int rows) {
    queued_ = 0;
    if (!singleRow_)
        singleRow_.reset(db_.prepare(insertSql(table_, dimensionCount_, hasNames_, 1)));
    if (!singleRow_)
        return false;
    bool stored = true;
    for (int row = 0; row < rows && stored; ++row) {
        bindRow(*singleRow_, row, 0);
        stored = singleRow_->execute();
    }
    return stored;
}

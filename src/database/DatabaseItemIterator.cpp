#include "database/DatabaseItemIterator.h"

#include "basic/DataSourceBase.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"

DatabaseItemIterator::DatabaseItemIterator(DatabaseFacade& db, DimensionSet* dims,
                                           const std::string& table, const QuerySettings& settings,
                                           const Query& query, int valueMode, ItemLabelMap* cache)
    : dims_(dims), withDescriptions_(query.withDescriptions), valueMode_(valueMode), cache_(cache),
      record_(dims, false, false) {
    if (dims->count() > 0)
        rows_.reset(db.query(selectSql(*dims, table, settings, query)));
    if (rows_ && rows_->eof())
        rows_.reset();
}

DatabaseItemIterator::~DatabaseItemIterator() = default;

std::string DatabaseItemIterator::selectSql(const DimensionSet& dims, const std::string& table,
                                            const QuerySettings& settings, const Query& query) {
    std::string sql = "select ";
    for (int i = 0; i < dims.count(); ++i)
        sql += DimensionColumn(dims.at(i)->id()) + ", ";
    sql += query.withDescriptions ? "itemID, description" : "itemID";
    sql += " from " + table;
    if (query.sampling)
        sql += SamplingWindowClause(settings);
    if (query.sortColumn >= 0) {
        sql += " order by " + DimensionColumn(query.sortColumn);
        if (!query.ascending)
            sql += " DESC";
    }
    return sql;
}

bool DatabaseItemIterator::isDone() {
    return !rows_;
}

ItemRecord* DatabaseItemIterator::next() {
    if (!rows_)
        return nullptr;
    const int rowsRead = rows_->rowCount();
    rows_->next();
    if (rows_->rowCount() == rowsRead) { // the row could not be read
        rows_.reset();
        return nullptr;
    }
    fill();
    if (rows_->eof())
        rows_.reset();
    return &record_;
}

void DatabaseItemIterator::fill() {
    const int n = dims_->count();
    for (int i = 0; i < n; ++i) {
        Dimension& dimension = *dims_->at(i);
        const bool number = IsNumberColumn(dimension);
        if (valueMode_ != DataSourceBase::NormalizedValues)
            record_.setBinIndex(i, number ? dimension.binOfValue(rows_->getDouble(i))
                                          : dimension.binOfText(rows_->getString(i)));
        else
            record_.setValue(0, 0, i,
                             number ? dimension.normalize(rows_->getDouble(i))
                                    : dimension.normalizeText(rows_->getString(i)));
    }
    const int id = rows_->getInt(n);
    record_.setItemId(id);
    if (withDescriptions_) {
        std::string name = rows_->getString(n + 1);
        if (cache_)
            (*cache_)[id] = name;
        record_.setName(std::move(name));
    }
}

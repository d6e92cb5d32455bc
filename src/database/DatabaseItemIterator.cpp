/*
 * Streams a dataset table's rows as ItemRecords, from one select run in the constructor through a
 * TableReader. The constructor builds that select, runs it and moves to the first row. next()
 * fills the single reused record from the current row and then reads ahead one row, so isDone()
 * only checks the onRow_ flag.
 */
#include "database/DatabaseItemIterator.h"

#include "basic/DataSourceBase.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "database/DatasetQueries.h"
#include "database/TableReader.h"

DatabaseItemIterator::DatabaseItemIterator(TableReader& reader, DimensionSet* dims,
                                           const std::string& table, const QuerySettings& settings,
                                           const Query& query, int valueMode, ItemLabelMap* cache)
    : dims_(dims), withDescriptions_(query.withDescriptions), valueMode_(valueMode), cache_(cache),
      record_(dims, false, false) {
    // With no dimensions no select runs: rows_ stays null, onRow_ stays false, and the iterator is
    // done at once.
    if (dims->count() > 0)
        rows_ = reader.select(select(*dims, table, settings, query));
    onRow_ = rows_ && rows_->next();
}

DatabaseItemIterator::~DatabaseItemIterator() = default;

// The column order fixes fill()'s indices: the dimensions at 0..n-1, itemID at n and description
// at n+1. With 3 dimensions, itemID is column 3 and description column 4.
TableSelect DatabaseItemIterator::select(const DimensionSet& dims, const std::string& table,
                                         const QuerySettings& settings, const Query& query) {
    TableSelect select;
    for (int i = 0; i < dims.count(); ++i)
        select.columns.push_back({DimensionColumn(dims.at(i)->id()), IsNumberColumn(*dims.at(i))});
    select.columns.push_back({"itemID", true});
    if (query.withDescriptions)
        select.columns.push_back({"description", false});
    select.rest = " from " + table;
    if (query.sampling)
        select.rest += SamplingWindowClause(settings);
    if (query.sortColumn >= 0) {
        // sortColumn is passed to DimensionColumn as a dimension id, not as a position in dims.
        select.rest += " order by " + DimensionColumn(query.sortColumn);
        if (!query.ascending)
            select.rest += " DESC";
    }
    return select;
}

bool DatabaseItemIterator::isDone() {
    return !onRow_;
}

// Every call returns the same record_, which the following call overwrites.
ItemRecord* DatabaseItemIterator::next() {
    if (!onRow_)
        return nullptr;
    fill();
    // The next row is read ahead, so that isDone() knows; the record keeps this one's values.
    onRow_ = rows_->next();
    return &record_;
}

void DatabaseItemIterator::fill() {
    const int n = dims_->count();
    for (int i = 0; i < n; ++i) {
        Dimension& dimension = *dims_->at(i);
        const bool number = IsNumberColumn(dimension);
        // Only NormalizedValues stores normalized values; every other mode stores bin indices.
        if (valueMode_ != DataSourceBase::NormalizedValues)
            record_.setBinIndex(i, number ? dimension.binOfValue(rows_->number(i))
                                          : dimension.binOfText(rows_->text(i)));
        else
            record_.setValue(0, 0, i,
                             number ? dimension.normalize(rows_->number(i))
                                    : dimension.normalizeText(rows_->text(i)));
    }
    const int id = rows_->integer(n);
    record_.setItemId(id);
    if (withDescriptions_) {
        std::string name(rows_->text(n + 1));
        // A later row with the same id replaces the name kept before.
        if (cache_)
            (*cache_)[id] = name;
        record_.setName(std::move(name));
    }
}

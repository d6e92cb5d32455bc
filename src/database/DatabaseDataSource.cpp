#include "database/DatabaseDataSource.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/NumberText.h"
#include "basic/QuerySettings.h"
#include "database/DatabaseColumnIterator.h"
#include "database/DatabaseFacade.h"
#include "database/DatabaseItemIterator.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"
#include "database/SqlIdentifier.h"

#include <istream>

namespace {

// The single number of a select, or -1 when the select failed.
long CountOf(DatabaseFacade& db, const std::string& sql) {
    std::unique_ptr<ResultSet> rows(db.query(sql));
    if (!rows || rows->eof())
        return -1;
    rows->next();
    return static_cast<long>(rows->getLong(0));
}

} // namespace

DatabaseDataSource::DatabaseDataSource(DatabaseFacade& db) : db_(db), reader_(db) {}

bool DatabaseDataSource::load(std::istream& in, DimensionSet* dataset, int itemCount,
                              bool hasNames) {
    std::string table, distanceFile;
    if (!dataset || itemCount < 0 || !(in >> table) || !IsSafeSqlIdentifier(table))
        return false;
    in >> distanceFile;
    tableName_ = table;
    distanceFilePath_ = distanceFile;
    dataset_ = dataset;
    itemCount_ = itemCount;
    hasNames_ = hasNames;
    names_.clear();
    return true;
}

std::string DatabaseDataSource::tableProblem() {
    if (!dataset_)
        return "no description is loaded";
    const std::string table = "the table " + tableName_;
    const long named = CountOf(db_, db_.product().relationCountSql(tableName_));
    if (named < 0)
        return "the database's list of tables could not be read";
    if (named == 0)
        return table + " is missing";
    std::string columns;
    for (int i = 0; i < dataset_->count(); ++i)
        columns += DimensionColumn(dataset_->at(i)->id()) + ", ";
    columns += hasNames_ ? "randomColumn, itemID, description" : "randomColumn, itemID";
    std::unique_ptr<ResultSet> shape(
        db_.query("select " + columns + " from " + tableName_ + " where 1 = 0"));
    if (!shape)
        return table + " lacks columns of the description";
    shape.reset();
    const long rows = CountOf(db_, "select count(*) from " + tableName_);
    if (rows < 0)
        return table + " cannot be read";
    if (rows != itemCount_)
        return table + " holds " + FormatInt(rows) + " rows instead of " + FormatInt(itemCount_);
    return {};
}

std::unique_ptr<ItemIterator> DatabaseDataSource::createItemIterator(DimensionSet* dims,
                                                                     QuerySettings* settings, bool,
                                                                     bool sorted, int valueMode,
                                                                     bool withDescriptions,
                                                                     bool cacheDescriptions) {
    if (!dataset_ || !dims)
        return std::make_unique<ItemIterator>();
    const QuerySettings defaults;
    const QuerySettings& in = settings ? *settings : defaults;
    DatabaseItemIterator::Query query;
    query.sampling = in.samplingOn() && in.sampleSize() < itemCount_;
    query.sortColumn = sorted ? in.sortDimension() : -1;
    query.ascending = in.ascending();
    query.withDescriptions = withDescriptions && hasNames_;
    return std::make_unique<DatabaseItemIterator>(
        reader_, dims, tableName_, in, query, valueMode,
        query.withDescriptions && cacheDescriptions ? &names_ : nullptr);
}

std::unique_ptr<ItemIterator> DatabaseDataSource::createColumnIterator(DimensionSet* dims,
                                                                       QuerySettings* settings) {
    if (!dataset_ || !dims)
        return std::make_unique<ItemIterator>();
    const QuerySettings defaults;
    return std::make_unique<DatabaseColumnIterator>(reader_, tableName_, *dataset_, dims,
                                                    itemCount_, settings ? *settings : defaults);
}

std::string DatabaseDataSource::itemName(int item) {
    auto found = names_.find(item);
    return found != names_.end() ? found->second : std::string();
}

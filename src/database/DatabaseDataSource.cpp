#include "database/DatabaseDataSource.h"

#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "database/DatabaseColumnIterator.h"
#include "database/DatabaseItemIterator.h"
#include "database/SqlIdentifier.h"

#include <istream>

DatabaseDataSource::DatabaseDataSource(DatabaseFacade& db) : db_(db) {}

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
        db_, dims, tableName_, in, query, valueMode,
        query.withDescriptions && cacheDescriptions ? &names_ : nullptr);
}

std::unique_ptr<ItemIterator> DatabaseDataSource::createColumnIterator(DimensionSet* dims,
                                                                       QuerySettings* settings) {
    if (!dataset_ || !dims)
        return std::make_unique<ItemIterator>();
    const QuerySettings defaults;
    return std::make_unique<DatabaseColumnIterator>(db_, tableName_, *dataset_, dims, itemCount_,
                                                    settings ? *settings : defaults);
}

std::string DatabaseDataSource::itemName(int item) {
    auto found = names_.find(item);
    return found != names_.end() ? found->second : std::string();
}

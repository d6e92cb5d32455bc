#pragma once

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"

#include <iosfwd>
#include <memory>
#include <string>

class DimensionSet;
class QuerySettings;

// The abstract source of a dataset's items. The caller owns every iterator it returns.
class DataSourceBase {
public:
    // Value modes of createItemIterator.
    enum { NormalizedValues = 0, BinIndices = 1 };

    DataSourceBase() = default;
    DataSourceBase(const DataSourceBase&) = delete;
    DataSourceBase& operator=(const DataSourceBase&) = delete;
    virtual ~DataSourceBase() = default;

    // One ItemRecord per item over dims. threeEntries asks for three-column records, sorted
    // for rows in the settings' sort order, withDescriptions for ids and names,
    // cacheDescriptions for keeping the names for itemName().
    virtual std::unique_ptr<RecordIterator<ItemRecord>>
    createItemIterator(DimensionSet* dims, QuerySettings* settings, bool threeEntries, bool sorted,
                       int valueMode, bool withDescriptions, bool cacheDescriptions);
    // One ItemBlock per dimension of dims.
    virtual std::unique_ptr<RecordIterator<ItemBlock>>
    createColumnIterator(DimensionSet* dims, QuerySettings* settings);
    // Reads the items that follow the header and the dimension descriptions in the stream.
    virtual bool load(std::istream& in, DimensionSet* dataset, int itemCount, bool hasNames);
    virtual std::string itemName(int item);
};

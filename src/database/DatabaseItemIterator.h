#pragma once

#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"
#include "basic/LayoutMaps.h"
#include "database/TableSelect.h"

#include <memory>
#include <string>
#include <vector>

class DimensionSet;
class QuerySettings;
class TableReader;
class TableRows;

// One ItemRecord per row of a dataset's table, streamed from one select run at
// construction: per dimension of the set its normalized value (value mode 0) or its bin
// index (otherwise), then the item id and, when asked, the item's name. The select takes
// the settings' sampling window when sampling is on and the sample is smaller than the
// dataset, and their sort dimension when asked to sort. The read ends at the last row, at a
// failed row, or with the iterator.
class DatabaseItemIterator : public RecordIterator<ItemRecord> {
public:
    struct Query {
        bool sampling = false;
        int sortColumn = -1; // a dimension id, -1 for none
        bool ascending = false;
        bool withDescriptions = false;
    };

    // cache: where to keep every name read (null: nowhere).
    DatabaseItemIterator(TableReader& reader, DimensionSet* dims, const std::string& table,
                         const QuerySettings& settings, const Query& query, int valueMode,
                         ItemLabelMap* cache);
    ~DatabaseItemIterator() override;

    ItemRecord* next() override;
    bool isDone() override;

    // The select: the columns of dims, itemID (and description), the window, the order.
    static TableSelect select(const DimensionSet& dims, const std::string& table,
                              const QuerySettings& settings, const Query& query);

private:
    void fill();

    DimensionSet* dims_;
    bool withDescriptions_;
    int valueMode_;
    ItemLabelMap* cache_;
    std::unique_ptr<TableRows> rows_;
    bool onRow_ = false; // rows_ stands on the row that next() hands out
    ItemRecord record_;
};

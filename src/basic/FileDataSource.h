#pragma once

#include "basic/DataSourceBase.h"
#include "basic/DateDimension.h"
#include "basic/ItemTable.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

// The source of a flat .okc file opened without the database: every item row in an
// in-memory ItemTable, served in file order.
//
// Loading learns the range of every dimension whose range line left it open ("*"), value by
// value, and then marks the range known, as the database import does; a nominal dimension
// gets a bin for every category, those that only the rows name included. The rows are read
// by ItemRowReader, as the import reads them: a row that it refuses fails the load.
class FileDataSource : public DataSourceBase {
public:
    // Records carry the row index as item id and, when the file has names, the item's name;
    // sorted records come in the settings' sort order, as the column blocks always do. The
    // description flags change nothing here.
    std::unique_ptr<RecordIterator<ItemRecord>>
    createItemIterator(DimensionSet* dims, QuerySettings* settings, bool threeEntries, bool sorted,
                       int valueMode, bool withDescriptions, bool cacheDescriptions) override;
    std::unique_ptr<RecordIterator<ItemBlock>>
    createColumnIterator(DimensionSet* dims, QuerySettings* settings) override;
    bool load(std::istream& in, DimensionSet* dataset, int itemCount, bool hasNames) override;
    // The item's name; empty when the file has none or the item does not exist.
    std::string itemName(int item) override;

    const ItemTable* table() const { return table_.get(); }

private:
    bool loadRows(std::istream& in, int itemCount);
    const DateText* internDate(std::string_view text);
    void clear();

    DimensionSet* dataset_ = nullptr;
    std::unique_ptr<ItemTable> table_;
    bool hasNames_ = false;
    std::vector<std::string> names_;
    std::deque<DateText> dateTexts_; // one per distinct date text; date cells point to them
    std::unordered_map<std::string_view, const DateText*> dateIndex_; // only while loading
};

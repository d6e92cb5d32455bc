#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Dimension;
class DimensionSet;
class ItemBlock;
template <class Record> class RecordIterator;
class QuerySettings;

// The columns that the item source gave the glyph layers, kept as floats so that repaints
// and texture rebuilds read each column once per change of what it was made from: the
// dataset (its revision), the settings (their revision) and the dimension's range. A change
// of the dataset or the settings drops every kept column, so nothing has to clear it by hand.
class ColumnCache {
public:
    // Reads the columns that `dimensions` lacks here.
    using Read = std::function<std::unique_ptr<RecordIterator<ItemBlock>>(DimensionSet* missing)>;

    ColumnCache();
    ~ColumnCache();

    // One ItemBlock per dimension, in the list's order: its kept column, after one call of
    // `read` for those not kept. A column whose read gave no rows, or whose dimension's range
    // moved while it was read, is handed out but not kept: it is read again next time.
    std::unique_ptr<RecordIterator<ItemBlock>> columns(const DimensionSet& dimensions,
                                                       unsigned datasetRevision,
                                                       const QuerySettings& settings,
                                                       const Read& read);
    void clear();

private:
    // What one read gave all its columns: the rows' item ids, positions and mask flags.
    struct Rows {
        std::vector<int> itemIds;
        int positionMode = 0;
        std::vector<float> positions, x, y;
        bool highlighted = false;
        std::vector<float> highlight;
    };
    struct Column {
        double min, max; // the dimension's range when its values were normalized
        std::shared_ptr<const Rows> rows;
        std::vector<float> values;
    };
    class Blocks;

    using Columns = std::map<int, std::shared_ptr<const Column>>; // by dimension id
    using Ranges = std::map<int, std::pair<double, double>>;      // by dimension id

    bool holds(const Dimension& dimension) const;
    // The columns of the read; those whose range stayed as it was before the read are kept.
    Columns take(RecordIterator<ItemBlock>& read, const DimensionSet& missing,
                 const Ranges& before);

    unsigned datasetRevision_ = 0;
    unsigned settingsRevision_ = 0;
    Columns columns_;
};

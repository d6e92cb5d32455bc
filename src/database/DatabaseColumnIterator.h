#pragma once

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "database/TableSelect.h"

#include <string>
#include <vector>

struct ColumnsInHand;
class Dimension;
class DimensionSet;
class QuerySettings;
class TableReader;

// One ItemBlock per dimension of the set: that dimension's normalized values of every row
// read, with the rows' item ids and, as the settings ask, their positions (from the
// position dimension, or the x and y dimensions) and mask flags (1 for a row whose mask
// dimension value differs from the mask value). All rows are read at construction by one
// select (the sampling window when sampling is on and the sample is smaller than the
// dataset), numbers as numbers, kept as floats, and then put in the settings' order: by the
// sort dimension's normalized values as the flat file's rows are (ties in item order), else
// by item id; descending unless ascending. The database sorts nothing: a sort of every
// column would take longer than reading them. Each column is freed once its block is handed
// out. Settings that name a dimension the dataset lacks give no positions, no mask flags or
// no sort. A select that fails gives blocks of no rows, even when it failed after some.
//
// A read of the whole table whose every column is in hand (see ColumnsInHand), each
// normalized in its dimension's range as it is now, takes them from there instead of
// selecting them, and empties the hand: what it did not read is read from the table when
// asked for.
class DatabaseColumnIterator : public RecordIterator<ItemBlock> {
public:
    DatabaseColumnIterator(TableReader& reader, const std::string& table,
                           const DimensionSet& dataset, DimensionSet* dims, int itemCount,
                           const QuerySettings& settings, ColumnsInHand* hand = nullptr);

    ItemBlock* next() override;
    bool isDone() override { return current_ >= static_cast<int>(blockColumns_); }

    // The select of the columns of the given dimensions (distinct ids), then itemID.
    static TableSelect select(const std::vector<const Dimension*>& columns,
                              const std::string& table, bool sampling,
                              const QuerySettings& settings);

private:
    struct Fetched {
        Dimension* dimension;
        int resultColumn; // dimensions with the same id share one
        bool number;      // read as a number, else as a text
        std::vector<float> values;
    };

    int resultColumnOf(const Dimension& dimension);
    void addFetched(Dimension* dimension);
    // Reads at most rowLimit rows (-1: all of them) with their sort keys.
    bool fetch(TableReader& reader, const std::string& table, bool sampling, int rowLimit,
               Dimension* sort, const QuerySettings& settings);
    // Takes the columns from the hand when it holds every one; false otherwise.
    bool takeFromHand(ColumnsInHand* hand, int rowLimit, Dimension* sort);
    void putInOrder(bool ascending);
    void fillPositions(size_t extra, size_t count);
    void fillMaskFlags(size_t extra, const QuerySettings& settings);

    std::vector<Fetched> fetched_;          // the set's dimensions, then the extra ones
    std::vector<const Dimension*> columns_; // one of each id, in select order
    std::vector<int> itemIds_;
    std::vector<double> sortKeys_; // per row, with a sort dimension
    size_t blockColumns_;
    int current_ = 0;
    ItemBlock block_;
};

#pragma once

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"

#include <string>
#include <vector>

class DatabaseFacade;
class Dimension;
class DimensionSet;
class QuerySettings;

// One ItemBlock per dimension of the set: that dimension's normalized values of every row
// read, with the rows' item ids and, as the settings ask, their positions (from the
// position dimension, or the x and y dimensions) and mask flags (1 for a row whose mask
// dimension value differs from the mask value). All rows are read at construction by one
// select (the sampling window when sampling is on and the sample is smaller than the
// dataset; ordered by the sort dimension, else by itemID; descending unless ascending);
// each column is freed once its block is handed out. Settings that name a dimension the
// dataset lacks give no positions or no mask flags.
class DatabaseColumnIterator : public RecordIterator<ItemBlock> {
public:
    DatabaseColumnIterator(DatabaseFacade& db, const std::string& table,
                           const DimensionSet& dataset, DimensionSet* dims, int itemCount,
                           const QuerySettings& settings);

    ItemBlock* next() override;
    bool isDone() override { return current_ >= static_cast<int>(blockColumns_); }

    // The select of the given distinct columns (dimension ids), then itemID.
    static std::string selectSql(const std::vector<int>& columnIds, const std::string& table,
                                 bool sampling, const QuerySettings& settings);

private:
    struct Fetched {
        Dimension* dimension;
        int resultColumn; // dimensions with the same id share one
        std::vector<double> values;
    };

    void addFetched(Dimension* dimension);
    static int countSampledRows(DatabaseFacade& db, const std::string& table,
                                const QuerySettings& settings);
    void fetch(DatabaseFacade& db, const std::string& table, bool sampling, int rowCount,
               const QuerySettings& settings);
    void fillPositions(int extra, int count);
    void fillMaskFlags(int extra, const QuerySettings& settings);

    std::vector<Fetched> fetched_; // the set's dimensions, then the extra ones
    std::vector<int> columnIds_;   // the distinct ids in select order
    size_t blockColumns_;
    int current_ = 0;
    ItemBlock block_;
};

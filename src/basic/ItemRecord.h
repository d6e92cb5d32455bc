#pragma once

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/IteratorRecord.h"

#include <string>
#include <vector>

// One item or cluster node: per dimension of its set a grid of values and a bin index.
// Grid row 0 holds the values, rows 1 and 2 a cluster node's maximum and minimum (three-row
// records); column 0 the normalized value, columns 1 and 2 the low and high outputs of the
// normalization (three-column records). No dimension kind writes those outputs: they are 0.
class ItemRecord : public IteratorRecord {
public:
    ItemRecord(DimensionSet* dimensions, bool threeRows, bool threeColumns);

    double value(int row, int column, int position) const {
        return grid_[cellIndex(row, column, position)];
    }
    void setValue(int row, int column, int position, double v) {
        grid_[cellIndex(row, column, position)] = v;
    }
    int binIndex(int position) const { return bins_[position]; }
    void setBinIndex(int position, int bin) { bins_[position] = bin; }

    int dimensionCount() const { return count_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    double extraValue() const { return extra_; }
    bool isLeaf() const { return leaf_; }
    int itemId() const { return itemId_; }
    void setItemId(int id) { itemId_ = id; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void fillFromRow(const ItemCell* row);
    void fillBinsFromRow(const ItemCell* row);

    // From a cluster node (anything with isLeaf(), radius() and mean(d), max(d), min(d) by
    // dimension id): row 0 the node's means; for an inner node in a three-row record rows 1
    // and 2 its maxima and minima; the extra value its radius.
    template <class Node> void fillFromNode(Node&& node) {
        leaf_ = node.isLeaf();
        for (int i = 0; i < count_; ++i) {
            Dimension* dimension = dimensions_->at(i);
            const int id = dimension->id();
            putNormalized(0, i, dimension, node.mean(id));
            if (!leaf_ && rows_ == 3) {
                putNormalized(1, i, dimension, node.max(id));
                putNormalized(2, i, dimension, node.min(id));
            }
        }
        extra_ = node.radius();
    }

private:
    int cellIndex(int row, int column, int position) const {
        return (row * columns_ + column) * count_ + position;
    }
    void putNormalized(int row, int position, Dimension* dimension, double v);

    DimensionSet* dimensions_;
    int count_;
    std::vector<int> bins_;
    bool threeColumns_;
    std::vector<double> grid_;
    double extra_ = 0.0;
    int rows_, columns_;
    bool leaf_ = true;
    int itemId_ = -1;
    std::string name_;
};

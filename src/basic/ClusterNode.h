#pragma once

#include "basic/List.h"

#include <vector>

// One node of an item cluster tree: its place in the tree, its size and, per dimension (by
// dimension id), the mean of its items and, for an inner node, their minimum and maximum.
class ClusterNode {
public:
    // Flag bits.
    enum { FirstCut = 1, SecondCut = 2, InRange = 8 };

    explicit ClusterNode(int dimensionCount);

    void setParent(ClusterNode* parent) { parent_ = parent; }
    ClusterNode* parent() const { return parent_; }
    // The children are not owned.
    void addChild(ClusterNode* child) { children_.append(child); }
    int childCount() const { return children_.count(); }
    const List& children() const { return children_; }

    // A count of 1 makes a leaf; any other count an inner node with minima and maxima.
    void setItemCount(int count);
    int itemCount() const { return itemCount_; }
    bool isLeaf() const { return leaf_; }

    void setRadius(double radius) { radius_ = radius; }
    double radius() const { return radius_; }
    void setColourValue(double value) { colourValue_ = value; }
    double colourValue() const { return colourValue_; }
    void setLevel(int level) { level_ = level; }
    int level() const { return level_; }

    int flags() const { return flags_; }
    // True when every bit of the mask is set.
    bool hasFlags(int mask) const { return (flags_ & mask) == mask; }
    void setFlag(int flag, bool on) { flags_ = on ? flags_ | flag : flags_ & ~flag; }

    int dimensionCount() const { return dimensionCount_; }
    void setMean(int d, double v) { mean_[d] = v; }
    double mean(int d) const { return mean_[d]; }
    // A leaf keeps no minima or maxima: it reads 0 for them and drops what it is given.
    void setMin(int d, double v);
    double min(int d) const { return leaf_ ? 0.0 : min_[d]; }
    void setMax(int d, double v);
    double max(int d) const { return leaf_ ? 0.0 : max_[d]; }

private:
    int flags_ = 0;
    ClusterNode* parent_ = nullptr;
    List children_;
    int dimensionCount_;
    bool leaf_ = true;
    int itemCount_ = 0;
    double radius_ = 0.0;
    double colourValue_ = 0.0;
    int level_ = 0;
    std::vector<double> min_, max_;
    std::vector<double> mean_;
};

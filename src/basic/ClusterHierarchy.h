#pragma once

#include "basic/ClusterNode.h"
#include "basic/HierarchyBase.h"
#include "basic/HierarchyCutParams.h"
#include "basic/ItemRecord.h"

#include <memory>
#include <string>
#include <vector>

class ClusterFieldSource;
class DimensionSet;

using ClusterNodes = std::vector<std::unique_ptr<ClusterNode>>;

// The cluster tree of a dataset's items, read from an item cluster file (.cg), in binary
// (little-endian, magic 0xCECFCECF) or text form; both carry the same numbers. Every node
// names a parent that comes before it in the file, so the file order is a top-down order of
// the tree, and the tree is walked in that order (or its reverse), never recursively.
class ClusterHierarchy : public HierarchyBase {
public:
    static constexpr unsigned kBinaryMagic = 0xCECFCECFu;

    // Reads the file in the form its first four bytes name, then attaches default cut
    // parameters. False, with no nodes, when the file cannot be read, does not match the
    // dataset's dimension count, holds no node, or is malformed: a count that the file is too
    // short to hold, a parent that is not an earlier node, a field missing or not a number.
    bool load(const std::string& path, DimensionSet* dataset);
    bool readBinary(const std::string& path, DimensionSet* dataset);
    bool readText(const std::string& path, DimensionSet* dataset);

    // The nodes of the second cut inside the colour range, or of the first cut outside it.
    // The hierarchy must outlive the iterator.
    std::unique_ptr<RecordIterator<ItemRecord>>
    createIterator(DimensionSet* dims, bool threeColumns, bool threeRows, bool secondCut) override;
    void setCutParams(HierarchyCutParams* params) override;
    void markCut(double level, int flag) override;
    double rootRadius() const override;
    std::vector<LeafRecord> leafList() const override;

    const ClusterNodes& nodes() const { return nodes_; }
    ClusterNode* root() const { return root_; }
    HierarchyCutParams* cutParams() const { return cutParams_.get(); }
    int maximumLevel() const { return maximumLevel_; }
    int dimensionCount() const { return dimensionCount_; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    int leafCount() const { return leafCount_; }

private:
    bool read(ClusterFieldSource& in, DimensionSet* dataset);
    bool readNodes(ClusterFieldSource& in, DimensionSet* dataset, int nodeCount);
    bool readNode(ClusterFieldSource& in, int k, const std::vector<double>& low,
                  const std::vector<double>& high);
    void clear();
    // Each node gets the middle of its interval; its children split the interval evenly.
    void assignColourValues();
    void markRange();

    std::unique_ptr<HierarchyCutParams> cutParams_;
    int maximumLevel_ = 0;
    ClusterNodes nodes_;
    std::vector<int> parents_; // each node's parent index, -1 for the root
    ClusterNode* root_ = nullptr;
    int dimensionCount_ = 0;
    int leafCount_ = 0;
};

// The nodes of one cut of a hierarchy, in file order, as ItemRecords: per dimension the
// node's mean and, in three-row records of inner nodes, its maximum and minimum.
class ClusterNodeIterator : public RecordIterator<ItemRecord> {
public:
    ClusterNodeIterator(const ClusterNodes* nodes, bool secondCut, DimensionSet* dims,
                        bool threeRows, bool threeColumns);

    ItemRecord* next() override;
    bool isDone() override { return index_ >= count_; }

private:
    bool accepts(int index) const;
    void advance();

    const ClusterNodes* nodes_;
    int count_;
    bool secondCut_;
    int index_ = -1;
    ItemRecord record_;
};

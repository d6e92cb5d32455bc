#pragma once

#include "basic/BinRecord.h"
#include "basic/HistogramRecord.h"
#include "basic/ItemBlock.h"
#include "basic/ItemRecord.h"
#include "basic/LabelRecord.h"
#include "basic/LayoutRecord.h"
#include "display/SceneNodes.h"
#include "manager/LayerRequest.h"

#include <memory>
#include <typeinfo>
#include <vector>

class DimensionSet;

// Fills the one node of a layer from the elements of the layer's source or from bare ids. It
// carries the layer's request, which the data manager reads to make the source. A builder
// that reads records is a RecordBuilder of their kind; the build iterator pairs it only with
// a source of the same kind.
//
// With an id list the iteration makes exactly one node per listed id, in order: the id
// kNextElement takes the source's next element, any other id fills the node from the id
// alone.
class NodeBuilder {
public:
    static constexpr int kNextElement = -2;

    NodeBuilder() = default;
    NodeBuilder(const NodeBuilder&) = delete;
    NodeBuilder& operator=(const NodeBuilder&) = delete;
    virtual ~NodeBuilder() = default;

    // The node this builder fills; the build iterator owns it.
    virtual std::unique_ptr<SceneNode> createNode() { return std::make_unique<SceneNode>(); }
    virtual void fillFromId(SceneNode& /*node*/, int /*id*/) {}
    // The kind of record this builder reads; IteratorRecord for one that reads none.
    virtual const std::type_info& recordType() const { return typeid(IteratorRecord); }

    LayerRequest& request() { return request_; }
    // False for a builder that fills every node from its id list out of what it kept from an
    // earlier reading: the layer's source is then not made.
    virtual bool needsSource() const { return true; }

    void setIdList(std::vector<int> ids);
    bool hasIdList() const { return hasIdList_; }
    bool idListDone() const { return cursor_ >= ids_.size(); }
    // The id at the cursor, advancing it; kNextElement once the list is used up.
    int nextId();

private:
    friend class BuildIterator;
    // Fills the node from a record of recordType(), which the build iterator has checked.
    virtual void fillFromRecord(SceneNode& /*node*/, IteratorRecord& /*record*/) {}

    LayerRequest request_;
    bool hasIdList_ = false;
    size_t cursor_ = 0;
    std::vector<int> ids_;
};

// A builder of the nodes of a layer whose source yields Records.
template <class Record, class Base = NodeBuilder> class RecordBuilder : public Base {
public:
    using RecordType = Record;

    const std::type_info& recordType() const final { return typeid(Record); }
    virtual void fillFromItem(SceneNode& /*node*/, Record& /*record*/) {}

private:
    void fillFromRecord(SceneNode& node, IteratorRecord& record) final {
        fillFromItem(node, static_cast<Record&>(record));
    }
};

// Dimension names, tick labels and tick marks (layer types 251, 252, 253).
using LabelBuilderBase = RecordBuilder<LabelRecord>;

// Which rows an item builder draws: the items' (layer types 2, 22) or the cluster tree's
// (5, 6), of the plain layer or of its variant (22, 6).
enum class RowSource { Items, Clusters };
enum class RowVariant { Plain, Variant };

// Item and cluster rows (layer types 2, 22, 5, 6).
class ItemBuilderBase : public RecordBuilder<ItemRecord> {
public:
    ValueColumns columns() { return request().columns; }
    void setColumns(ValueColumns columns) { request().columns = columns; }
    ClusterRows clusterRows() { return request().clusterRows; }
    void setClusterRows(ClusterRows rows) { request().clusterRows = rows; }
    ClusterCut cut() { return request().cut; }
    void setCut(ClusterCut cut) { request().cut = cut; }
};

// Bin cells (layer type 254).
class BinBuilderBase : public RecordBuilder<BinRecord> {
public:
    ValueColumns columns() { return request().columns; }
    void setColumns(ValueColumns columns) { request().columns = columns; }
};

// Column blocks of the listed dimensions (layer types 256, 257).
class GlyphBuilderBase : public RecordBuilder<ItemBlock> {
public:
    DimensionSet* dimensions() { return request().dimensions; }
    void setDimensions(DimensionSet* dimensions) { request().dimensions = dimensions; }
};

// Class histograms of the listed dimensions (layer type 255).
class HistogramBuilderBase : public RecordBuilder<HistogramRecord> {
public:
    DimensionSet* dimensions() { return request().dimensions; }
    void setDimensions(DimensionSet* dimensions) { request().dimensions = dimensions; }
};

// The layout record (layer type 7). The base makes no node: a concrete builder names one.
class LayoutBuilderBase : public RecordBuilder<LayoutRecord> {
public:
    std::unique_ptr<SceneNode> createNode() override { return nullptr; }
    LayoutPositions wantedPositions() { return request().positions; }
    void setWantedPositions(LayoutPositions positions) { request().positions = positions; }
    bool wantGrid() { return request().wantGrid; }
    void setWantGrid(bool on) { request().wantGrid = on; }
};

#pragma once

#include "basic/ItemIterator.h"
#include "basic/Point2d.h"
#include "display/AxesNode.h"
#include "display/BuildIterator.h"
#include "display/NodeBuilder.h"

#include <memory>

class ColorMap;
class DisplayData;
class ParallelCoordinatesDisplay;

// The parallel-coordinates display's layout builder (layer 7): the axes of the record's
// dimensions, spread over the unit square with gaps by the similarity of neighbours, in the
// axis colours of the scheme. It asks for no positions: it reads only the dimension list.
class AxesBuilder : public LayoutBuilderBase {
public:
    explicit AxesBuilder(ParallelCoordinatesDisplay& display);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LayoutRecord& layout) override;

private:
    ParallelCoordinatesDisplay& display_;
};

// The axes as the display's layout builder lays them out now, for the builders that place
// their nodes on the axes. Without a current dimension list there are no axes.
class AxesWalk {
public:
    AxesWalk(ParallelCoordinatesDisplay& display, DisplayData* data);

    const AxesNode& axes() const { return axes_ ? *axes_ : none_; }

private:
    // Destroyed in reverse: the walk and its node, the source, then the builder.
    std::unique_ptr<NodeBuilder> builder_;
    std::unique_ptr<ItemIterator> source_;
    BuildIterator walk_;
    const AxesNode* axes_;
    AxesNode none_;
};

// The item polylines (layers 2, 22, 5, 6): one point per axis line at the item's normalized
// value of the line's axis, from the value column of the line's row (three-column records
// when the axes have bands); cluster nodes that are not leaves also carry their maximum and
// minimum as a band, when bands are enabled.
class PolylineBuilder : public ItemBuilderBase {
public:
    PolylineBuilder(ParallelCoordinatesDisplay& display, DisplayData* data, RowSource source,
                    RowVariant variant);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, ItemRecord& item) override;

private:
    AxesWalk axes_;
    const ColorMap* lineColors_;
    const ColorMap* palette_ = nullptr;
    bool constantColor_;
};

// Dimension names (layer 251) and tick labels (layer 252) beside their axes, at 45 degrees:
// at the axis of the label's dimension and the label's position, shifted by one offset, or by
// the other for the label at an axis's minimum end.
class AxisLabelBuilder : public LabelBuilderBase {
public:
    AxisLabelBuilder(ParallelCoordinatesDisplay& display, DisplayData* data, float angle,
                     float scale, Point2d offset, Point2d minimumOffset);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LabelRecord& record) override;

private:
    static constexpr float kLabelAngle = 45.0f;

    AxesWalk axes_;
    float angle_, scale_;
    Point2d offset_, minimumOffset_;
};

// Tick marks (layer 253): a short horizontal segment from the axis of the label's dimension
// to its right, at the label's position.
class SegmentBuilder : public LabelBuilderBase {
public:
    SegmentBuilder(ParallelCoordinatesDisplay& display, DisplayData* data, const Color& color,
                   float tickLength);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LabelRecord& record) override;

private:
    AxesWalk axes_;
    Color color_;
    float tickLength_;
};

/*
 * Builds the parallel coordinates scene nodes from the data manager's records. AxesBuilder sets
 * axis flags, x positions, colours and widths from the layout record. AxesWalk runs that build
 * once, so the other builders can read the finished axes. PolylineBuilder places one point per
 * axis line at that line's x, reading its y from the item record. AxisLabelBuilder and
 * SegmentBuilder place labels and tick marks at the x of the axis showing the record's dimension.
 */
#include "display/ParallelCoordinatesBuilders.h"

#include "basic/ItemRecord.h"
#include "basic/LabelRecord.h"
#include "basic/LayoutRecord.h"
#include "display/ColorScheme.h"
#include "display/Layer.h"
#include "display/ParallelCoordinatesDisplay.h"
#include "display/PolylineNode.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

namespace {

// A record without the asked row or column (a source that gives one value per dimension
// whatever was asked) reads 0 there rather than outside its grid.
double ValueOf(const ItemRecord& item, int row, int column, int position) {
    // Only the upper bounds are checked; for example, column 2 of a single-column record reads
    // 0.0.
    const bool inside =
        row < item.rows() && column < item.columns() && position < item.dimensionCount();
    return inside ? item.value(row, column, position) : 0.0;
}

} // namespace

AxesBuilder::AxesBuilder(ParallelCoordinatesDisplay& display) : display_(display) {}

std::unique_ptr<SceneNode> AxesBuilder::createNode() {
    return std::make_unique<AxesNode>();
}

void AxesBuilder::fillFromItem(SceneNode& node, LayoutRecord& layout) {
    auto& axes = static_cast<AxesNode&>(node);
    const int n = layout.count();
    axes.setCount(n);
    axes.setMode(display_.bandMode());

    for (int i = 0; i < n; ++i) {
        // A flag of 1 marks an axis for which the layout has a dimension id.
        axes.setFlag(i, layout.hasDimensionId(i) ? 1 : 0);
        axes.setAxisDimension(i, layout.dimensionId(i));
    }

    // Gaps in proportion to the similarity of neighbours, a margin of 1 / (n + 1) in all.
    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        total += layout.similarityToNext(i);
    // With n = 3 and similarities 1 and 2: margin is 0.25 and step is 0.75 / 3 = 0.25, so the axes
    // sit at 0.125, 0.375 and 0.875. If the total is 0, every axis stays at margin / 2.
    const double margin = 1.0 / (n + 1);
    const double step = total > 0.0 ? (1.0 - margin) / total : 0.0;
    double x = margin / 2.0;
    for (int i = 0; i < n; ++i) {
        axes.setAxisX(i, static_cast<float>(x));
        x += layout.similarityToNext(i) * step;
    }

    const ColorScheme& colors = display_.colors();
    const ColorMap* axisColors = colors.map(ColorScheme::Axes, 0);
    for (int i = 0; i < n; ++i) {
        // A constant map gives every axis its base colour; otherwise each axis's colour value is
        // mapped.
        axes.setAxisColor(i, axisColors->isConstant()
                                 ? axisColors->baseColor()
                                 : axisColors->map(static_cast<float>(layout.axisColorValue(i))));
        axes.setAxisWidth(i, static_cast<float>(layout.axisWeight(i)));
        // Rows 1 and 2 take Axes slots 1 and 2, but only when the node has more than one row.
        if (axes.rows() > 1) {
            axes.setRowColor(i, 1, colors.color(ColorScheme::Axes, 1));
            axes.setRowColor(i, 2, colors.color(ColorScheme::Axes, 2));
        }
    }
    // The lines are built only after every axis is set.
    axes.buildLines();
}

// Each initializer uses the one before it, and members initialize in declaration order. With no
// data or no builder the source is null, and a first node that is not an AxesNode leaves axes_
// null.
AxesWalk::AxesWalk(ParallelCoordinatesDisplay& display, DisplayData* data)
    : builder_(Layer(LayerType::Layout).createBuilder(display, data)),
      source_(data && builder_ ? data->createSource(LayerType::Layout, &builder_->request())
                               : nullptr),
      walk_(builder_.get(), source_.get()), axes_(dynamic_cast<const AxesNode*>(walk_.nextNode())) {
}

PolylineBuilder::PolylineBuilder(ParallelCoordinatesDisplay& display, DisplayData* data,
                                 RowSource source, RowVariant rowVariant)
    : axes_(display, data) {
    const ColorScheme& colors = display.colors();
    const bool clustered = source == RowSource::Clusters;
    const bool variant = rowVariant == RowVariant::Variant;
    // Three value columns when the axes have at least two rows, else one.
    setColumns(axes_.axes().rows() >= 2 ? ValueColumns::Three : ValueColumns::One);
    // Bands need a cluster source with bands enabled, and only then is the palette fetched.
    setClusterRows(clustered && display.bandsEnabled() ? ClusterRows::Three : ClusterRows::One);
    if (clusterRows() == ClusterRows::Three)
        palette_ = colors.map(ColorScheme::Palette, 0);
    setCut(variant ? ClusterCut::Second : ClusterCut::First);
    // For example, variant cluster rows take ClusterRowsVariant, and plain item rows take
    // ItemRows.
    const int lineSlot = clustered
                             ? (variant ? ColorScheme::ClusterRowsVariant : ColorScheme::Palette)
                             : (variant ? ColorScheme::ItemRowsVariant : ColorScheme::ItemRows);
    lineColors_ = colors.map(lineSlot, 0);
    // Only a constant map over single rows lets createNode colour once, after which fillFromItem
    // skips per-item colour.
    constantColor_ = lineColors_->isConstant() && clusterRows() == ClusterRows::One;
}

std::unique_ptr<SceneNode> PolylineBuilder::createNode() {
    auto node = std::make_unique<PolylineNode>();
    const AxesNode& axes = axes_.axes();
    node->setPointCount(axes.lineCount());
    node->setRows(clusterRows() == ClusterRows::Three ? 3 : 1);
    // Every node shares the axes' line x positions; only y values and colours vary per item.
    for (int i = 0; i < axes.lineCount(); ++i)
        node->setX(i, axes.lineX(i));
    if (constantColor_)
        node->setRowColor(0, lineColors_->baseColor());
    return node;
}

void PolylineBuilder::fillFromItem(SceneNode& node, ItemRecord& item) {
    auto& polyline = static_cast<PolylineNode&>(node);
    const AxesNode& axes = axes_.axes();
    // Leaves stay single-row even when three rows were requested.
    const bool banded = clusterRows() == ClusterRows::Three && !item.isLeaf();
    polyline.setBanded(banded);
    for (int i = 0; i < axes.lineCount(); ++i) {
        int axis = 0, row = 0;
        // lineOf gives each line's axis and that axis's row, and the row becomes the column read
        // from the record.
        axes.lineOf(i, axis, row);
        polyline.setY(0, i, static_cast<float>(ValueOf(item, 0, row, axis)));
        if (banded) {
            polyline.setY(1, i, static_cast<float>(ValueOf(item, 1, row, axis)));
            polyline.setY(2, i, static_cast<float>(ValueOf(item, 2, row, axis)));
        }
    }
    const float extra = static_cast<float>(item.extraValue());
    if (!constantColor_)
        polyline.setRowColor(0, lineColors_->map(extra));
    if (banded) {
        // Banded implies three rows, so constantColor_ is false and row 0 was just set. The second
        // cut instead colours the band from the palette by the extra value.
        const Color band =
            cut() == ClusterCut::Second ? palette_->map(extra) : polyline.rowColor(0);
        polyline.setRowColor(1, band);
        polyline.setRowColor(2, band);
    }
}

AxisLabelBuilder::AxisLabelBuilder(ParallelCoordinatesDisplay& display, DisplayData* data,
                                   float angle, float scale, Point2d offset, Point2d minimumOffset)
    : axes_(display, data), angle_(angle), scale_(scale), offset_(offset),
      minimumOffset_(minimumOffset) {}

std::unique_ptr<SceneNode> AxisLabelBuilder::createNode() {
    auto node = std::make_unique<LabelNode>();
    node->setAngle(angle_);
    node->setScale(scale_);
    return node;
}

void AxisLabelBuilder::fillFromItem(SceneNode& node, LabelRecord& record) {
    auto& label = static_cast<LabelNode&>(node);
    // Minimum labels take their own offset.
    const Point2d& offset = record.isMinimum() ? minimumOffset_ : offset_;
    label.setText(record.text());
    label.setX(static_cast<float>(axes_.axes().axisXOfDimension(record.id()) + offset.x));
    label.setY(static_cast<float>(record.position() + offset.y));
    label.setAngle(kLabelAngle);
    label.setScale(scale_); // the display may have shrunk the last label to fit the window
}

SegmentBuilder::SegmentBuilder(ParallelCoordinatesDisplay& display, DisplayData* data,
                               const Color& color, float tickLength)
    : axes_(display, data), color_(color), tickLength_(tickLength) {}

std::unique_ptr<SceneNode> SegmentBuilder::createNode() {
    auto node = std::make_unique<SegmentNode>();
    node->setColor(color_);
    return node;
}

void SegmentBuilder::fillFromItem(SceneNode& node, LabelRecord& record) {
    auto& segment = static_cast<SegmentNode&>(node);
    // The tick runs horizontally from the axis, tickLength_ long, at the record's position.
    const float x = axes_.axes().axisXOfDimension(record.id());
    segment.setX1(x);
    segment.setY1(record.position());
    segment.setX2(x + tickLength_);
    segment.setY2(record.position());
}

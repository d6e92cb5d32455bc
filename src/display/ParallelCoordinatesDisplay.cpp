/*
 * Draws the parallel-coordinates display from the nodes its layers hold: visitStructure draws the
 * axes, visitItem draws each item polyline and its band, visitSegment draws the tick marks and
 * visitLabel fits the labels. The create functions hand out the builders that fill those nodes.
 * Label gaps and tick lengths are turned from pixels into world units on the current canvas at the
 * moment each builder is made. beginFrame sets a y-up projection on black, and blending is on only
 * between beginLayer and endLayer of a blended layer.
 */
#include "display/ParallelCoordinatesDisplay.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "display/AxesNode.h"
#include "display/Canvas.h"
#include "display/ColorScheme.h"
#include "display/DisplayMode.h"
#include "display/Painter.h"
#include "display/ParallelCoordinatesBuilders.h"
#include "display/PolylineNode.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <utility>
#include <vector>

namespace {

constexpr float kLabelScale = 1.0f;
constexpr double kLabelGapPixels = 2.0;
constexpr double kTickLengthPixels = 5.0;
constexpr float kTickWidth = 3.0f;
constexpr float kPolylineWidth = 1.0f;
// A band is half opaque along the item's own line and fades to almost clear at its maximum or
// minimum edge.
constexpr float kBandAlphaAtItem = 0.5f;
constexpr float kBandAlphaAtEdge = 0.02f;

// The gap between a label and its anchor (2 x 2 pixels) and the height of a text line, in
// world units.
struct LabelSpacing {
    // All zero when there is no canvas, which puts every label right on its anchor.
    double dx = 0.0, dy = 0.0, lineHeight = 0.0;
};

LabelSpacing SpacingOn(Canvas* canvas) {
    LabelSpacing spacing;
    if (!canvas)
        return spacing;
    // Converted once per call, so a builder keeps the spacing of the canvas as it was when the
    // builder was made.
    const Point2d gap = canvas->pixelSizeToWorld(kLabelGapPixels, kLabelGapPixels);
    spacing.dx = gap.x;
    spacing.dy = gap.y;
    spacing.lineHeight = canvas->labelHeight();
    return spacing;
}

// The first dimension's margin; 0 without dimensions.
double FirstMargin(const DisplayData* data) {
    const DimensionSet* all = data ? data->dimensions() : nullptr;
    // Only the first dimension's margin counts; it decides how far the names above the axes must
    // be raised.
    return all && all->count() > 0 ? all->at(0)->margin() : 0.0;
}

Color WithAlpha(Color color, float alpha) {
    // Takes the colour by value, so the node's row colour is left as it is.
    color.a = alpha;
    return color;
}

} // namespace

ParallelCoordinatesDisplay::ParallelCoordinatesDisplay() {
    // Registers this display's layers: the axes layout, the item rows, tick labels, tick marks and
    // dimension names.
    addLayer(LayerType::Layout);
    addLayer(LayerType::ItemRows);
    addLayer(LayerType::TickLabels);
    addLayer(LayerType::TickMarks);
    addLayer(LayerType::DimensionLabels);
}

bool ParallelCoordinatesDisplay::setBandMode(int mode) {
    if (mode != 1 && mode != 3 && mode != 4)
        return false;
    bandMode_ = mode;
    return true;
}

const ColorScheme& ParallelCoordinatesDisplay::colors() const {
    // Built once on first use and shared by every instance that has no colour scheme.
    static const ColorScheme preset;
    return colorScheme() ? *colorScheme() : preset;
}

void ParallelCoordinatesDisplay::beginFrame() {
    Canvas* canvas = currentCanvas();
    canvas->setProjectionMode(DisplayMode::ParallelCoordinates);
    canvas->setYUp();
    canvas->setDisplayProjection();
    canvas->setBackgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    canvas->clear();
    // Without depth testing, overlapping nodes cover each other in the order they are drawn.
    canvas->painter().setDepthTest(false);
}

// Long names at 45 degrees would run out of the window at its top or right edge.
void ParallelCoordinatesDisplay::visitLabel(LabelNode& label) {
    // The fitted text and scale replace the label's own before the base draws it, so the node
    // keeps them afterwards.
    Canvas::FittedLabel fitted =
        currentCanvas()->fitLabel(label.text(), label.x(), label.y(), label.angle(), label.scale());
    label.setText(std::move(fitted.text));
    label.setScale(fitted.scale);
    Display::visitLabel(label);
}

void ParallelCoordinatesDisplay::beginLayer(const Layer& layer) {
    Display::beginLayer(layer);
    // The base's layer setup runs first; blending is then enabled only for blended layers, and
    // endLayer turns it off so the next layer starts without it.
    if (layer.isBlended())
        currentCanvas()->painter().setBlending(true);
}

void ParallelCoordinatesDisplay::endLayer(const Layer& layer) {
    if (layer.isBlended())
        currentCanvas()->painter().setBlending(false);
}

void ParallelCoordinatesDisplay::visitItem(ItemNode& node) {
    // Relies on every item node that reaches this display being a PolylineNode.
    const auto& polyline = static_cast<const PolylineNode&>(node);
    // Bands go first so the item's own line is painted over them.
    if (polyline.isBanded())
        drawBands(polyline);
    drawPolyline(polyline);
}

void ParallelCoordinatesDisplay::drawPolyline(const PolylineNode& node) {
    std::vector<Point2d> points;
    points.reserve(static_cast<size_t>(node.pointCount()));
    // Only row 0, the item's own values, forms the line; the band rows are drawn by drawBands.
    for (int i = 0; i < node.pointCount(); ++i)
        points.emplace_back(node.x(i), node.y(0, i));
    Painter& painter = currentCanvas()->painter();
    painter.setColor(node.rowColor(0));
    painter.setLineWidth(kPolylineWidth);
    painter.drawLineStrip(points, 0.0);
}

// From the item's line to its maximum (row 1) and its minimum (row 2), fading away from it.
void ParallelCoordinatesDisplay::drawBands(const PolylineNode& node) {
    Painter& painter = currentCanvas()->painter();
    // Row 1, then row 2. With 3 axes each strip has 6 points, which pair the item's y with the
    // row's y at each axis x. Each quad then spans one axis gap between the line and the band
    // edge.
    for (int row = 1; row <= 2; ++row) {
        const Color atItem = WithAlpha(node.rowColor(row), kBandAlphaAtItem);
        const Color atEdge = WithAlpha(node.rowColor(row), kBandAlphaAtEdge);
        std::vector<Point2d> points;
        std::vector<Color> colors;
        for (int i = 0; i < node.pointCount(); ++i) {
            points.emplace_back(node.x(i), node.y(0, i));
            colors.push_back(atItem);
            points.emplace_back(node.x(i), node.y(row, i));
            colors.push_back(atEdge);
        }
        painter.drawShadedQuadStrip(points, colors, 0.0);
    }
}

void ParallelCoordinatesDisplay::visitStructure(StructureNode& node) {
    const auto& axes = static_cast<const AxesNode&>(node);
    Painter& painter = currentCanvas()->painter();
    // Each axis is a vertical line over the whole unit height, y 0 to 1, with its own width and
    // colour.
    for (int i = 0; i < axes.lineCount(); ++i) {
        const double x = axes.lineX(i);
        painter.setLineWidth(axes.lineWidth(i));
        painter.setColor(axes.lineColor(i));
        painter.drawSegments({Point2d(x, 0.0), Point2d(x, 1.0)}, 0.0);
    }
}

void ParallelCoordinatesDisplay::visitSegment(SegmentNode& node) {
    Painter& painter = currentCanvas()->painter();
    painter.setColor(node.color());
    // Tick marks share one fixed width; their colour comes from the node.
    painter.setLineWidth(kTickWidth);
    painter.drawSegments({Point2d(node.x1(), node.y1()), Point2d(node.x2(), node.y2())}, 0.0);
}

std::unique_ptr<ItemBuilderBase> ParallelCoordinatesDisplay::createItemBuilder(DisplayData* data,
                                                                               RowSource source,
                                                                               RowVariant variant) {
    // The same polyline builder serves every row source and variant.
    return std::make_unique<PolylineBuilder>(*this, data, source, variant);
}

std::unique_ptr<LayoutBuilderBase> ParallelCoordinatesDisplay::createLayoutBuilder() {
    return std::make_unique<AxesBuilder>(*this);
}

// A name stands a text line above its axis's top; a margin above the axes makes room for it.
std::unique_ptr<LabelBuilderBase>
ParallelCoordinatesDisplay::createLabelBuilder(DisplayData* data) {
    // Worked case: line height 0.05, margin 0.02 and gap 0.004 give dy 0.004 + 0.03 = 0.034, so
    // the margin plus the raise make one text line. With a margin of 0.05 or more, dy stays 0.004.
    LabelSpacing s = SpacingOn(currentCanvas());
    const double margin = FirstMargin(data);
    if (margin < s.lineHeight)
        s.dy += s.lineHeight - margin;
    const Point2d offset(s.dx, s.dy);
    // The same offset serves the minimum end, so every name sits the same way above its axis.
    return std::make_unique<AxisLabelBuilder>(*this, data, 0.0f, kLabelScale, offset, offset);
}

// The minimum's label goes below its position, every other one above it.
std::unique_ptr<LabelBuilderBase>
ParallelCoordinatesDisplay::createTickLabelBuilder(DisplayData* data) {
    const LabelSpacing s = SpacingOn(currentCanvas());
    // The minimum's label drops a text line plus the gap below its position, while the others rise
    // by the gap.
    return std::make_unique<AxisLabelBuilder>(*this, data, 0.0f, kLabelScale, Point2d(s.dx, s.dy),
                                              Point2d(s.dx, -s.dy - s.lineHeight));
}

std::unique_ptr<LabelBuilderBase>
ParallelCoordinatesDisplay::createSegmentBuilder(DisplayData* data) {
    Canvas* canvas = currentCanvas();
    // Only the x part of the converted size is used, since a tick runs horizontally; without a
    // canvas the length is 0.
    const double tickLength =
        canvas ? canvas->pixelSizeToWorld(kTickLengthPixels, kTickLengthPixels).x : 0.0;
    // Ticks take the scheme's Axes colour at index 2, read from the preset while there is no
    // scheme.
    return std::make_unique<SegmentBuilder>(*this, data, colors().color(ColorScheme::Axes, 2),
                                            static_cast<float>(tickLength));
}

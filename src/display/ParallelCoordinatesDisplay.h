#pragma once

#include "display/Display.h"

class ColorScheme;
class PolylineNode;

// The parallel-coordinates display (display id 102): the current dimensions as vertical axes
// across the unit square, every item as a polyline through its normalized values on them,
// with tick marks and tick labels on the axes and the dimension names above them, drawn with
// y growing upwards on black; labels in the base's opaque white. It has no mouse interaction of its
// own.
class ParallelCoordinatesDisplay : public Display {
public:
    ParallelCoordinatesDisplay();

    int bandMode() const override { return bandMode_; }
    // 1, 3 or 4: true; any other value: false, without a change.
    bool setBandMode(int mode);
    // The manager's colour scheme, or preset 0 while the display has no manager.
    const ColorScheme& colors() const;

    void beginFrame() override;
    void beginLayer(const Layer& layer) override;
    void endLayer(const Layer& layer) override;
    void visitItem(ItemNode& node) override;
    void visitLabel(LabelNode& label) override;
    void visitStructure(StructureNode& node) override;
    void visitSegment(SegmentNode& node) override;

    std::unique_ptr<ItemBuilderBase> createItemBuilder(DisplayData* data, RowSource source,
                                                       RowVariant variant) override;
    std::unique_ptr<LayoutBuilderBase> createLayoutBuilder() override;
    std::unique_ptr<LabelBuilderBase> createLabelBuilder(DisplayData* data) override;
    std::unique_ptr<LabelBuilderBase> createTickLabelBuilder(DisplayData* data) override;
    std::unique_ptr<LabelBuilderBase> createSegmentBuilder(DisplayData* data) override;

private:
    void drawPolyline(const PolylineNode& node);
    void drawBands(const PolylineNode& node);

    int bandMode_ = 1;
};

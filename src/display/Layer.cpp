#include "display/Layer.h"

#include "display/Display.h"
#include "manager/LayerType.h"

Layer::Layer(int type)
    : type_(type), blended_(type == LayerType::ClusterRowsVariant ||
                            type == LayerType::ClusterRows || type == LayerType::DimensionLabels ||
                            type == LayerType::TickLabels || type == LayerType::DimensionGlyphs) {}

std::unique_ptr<NodeBuilder> Layer::createBuilder(Display& display,
                                                  DisplayData* dataManager) const {
    switch (type_) {
    case LayerType::ItemRows:
        return display.createItemBuilder(dataManager, false, false);
    case LayerType::ItemRowsVariant:
        return display.createItemBuilder(dataManager, true, false);
    case LayerType::ClusterRows:
        return display.createItemBuilder(dataManager, false, true);
    case LayerType::ClusterRowsVariant:
        return display.createItemBuilder(dataManager, true, true);
    case LayerType::Bins:
        return display.createBinBuilder(dataManager);
    case LayerType::Layout:
        return display.createLayoutBuilder();
    case LayerType::DimensionLabels:
        return display.createLabelBuilder(dataManager);
    case LayerType::TickLabels:
        return display.createTickLabelBuilder(dataManager);
    case LayerType::TickMarks:
        return display.createSegmentBuilder(dataManager);
    case LayerType::DimensionGlyphs:
        return display.createGlyphBuilder(dataManager);
    case LayerType::ClassHistograms:
        return display.createHistogramBuilder(dataManager);
    case LayerType::DimensionMasks:
        return display.createMaskBuilder(dataManager);
    default:
        return nullptr;
    }
}

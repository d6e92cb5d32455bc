/*
 * Sets a layer's flags and makes its node builder from its LayerType by compile-time dispatch.
 * VisitLayer hands the lambdas a row value whose type carries the layer's type and flags, and if
 * constexpr keeps only the matching factory call.
 */
#include "display/Layer.h"

#include "display/Display.h"

#include <type_traits>

namespace {

// A layer's builder, which must read the record of the layer's row.
template <class Entry, class Builder>
std::unique_ptr<NodeBuilder> builderOf(Entry, std::unique_ptr<Builder> builder) {
    // The row is passed only for its type; a factory whose builder reads a different RecordType
    // than the row names stops compilation here.
    static_assert(std::is_same_v<typename Entry::RecordType, typename Builder::RecordType>,
                  "a layer's builder reads another record than its row names");
    // Returning converts the concrete builder pointer to its NodeBuilder base.
    return builder;
}

} // namespace

Layer::Layer(LayerType type)
    : type_(type),
      blended_(VisitLayer<bool>(type, [](auto row) { return decltype(row)::isBlended; })) {}

std::unique_ptr<NodeBuilder> Layer::createBuilder(Display& display,
                                                  DisplayData* dataManager) const {
    // A row that reaches the final else fails to compile unless kRowLeftOut holds for its type.
    return VisitLayer<std::unique_ptr<NodeBuilder>>(type_, [&](auto row) {
        // Because this is constexpr, each branch below is chosen at compile time, so only one
        // factory call is compiled for each layer type.
        constexpr LayerType layer = decltype(row)::type;
        // The four item and cluster row layers share createItemBuilder and are told apart by
        // RowSource and RowVariant.
        if constexpr (layer == LayerType::ItemRows)
            return builderOf(
                row, display.createItemBuilder(dataManager, RowSource::Items, RowVariant::Plain));
        else if constexpr (layer == LayerType::ItemRowsVariant)
            return builderOf(
                row, display.createItemBuilder(dataManager, RowSource::Items, RowVariant::Variant));
        else if constexpr (layer == LayerType::ClusterRows)
            return builderOf(row, display.createItemBuilder(dataManager, RowSource::Clusters,
                                                            RowVariant::Plain));
        else if constexpr (layer == LayerType::ClusterRowsVariant)
            return builderOf(row, display.createItemBuilder(dataManager, RowSource::Clusters,
                                                            RowVariant::Variant));
        else if constexpr (layer == LayerType::Bins)
            return builderOf(row, display.createBinBuilder(dataManager));
        else if constexpr (layer == LayerType::Layout)
            return builderOf(row, display.createLayoutBuilder());
        else if constexpr (layer == LayerType::DimensionLabels)
            return builderOf(row, display.createLabelBuilder(dataManager));
        else if constexpr (layer == LayerType::TickLabels)
            return builderOf(row, display.createTickLabelBuilder(dataManager));
        else if constexpr (layer == LayerType::TickMarks)
            return builderOf(row, display.createSegmentBuilder(dataManager));
        else if constexpr (layer == LayerType::DimensionGlyphs)
            return builderOf(row, display.createGlyphBuilder(dataManager));
        else if constexpr (layer == LayerType::ClassHistograms)
            return builderOf(row, display.createHistogramBuilder(dataManager));
        else if constexpr (layer == LayerType::DimensionMasks)
            return builderOf(row, display.createMaskBuilder(dataManager));
        else
            static_assert(kRowLeftOut<decltype(row)>, "a layer without a builder");
    });
}

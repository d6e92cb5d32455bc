#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

struct BinRecord;
class HistogramRecord;
class ItemBlock;
class ItemRecord;
class LabelRecord;
class LayoutRecord;

// The codes of the layers that displays draw and the data manager answers with a source.
// Any other code is valid and yields an empty source.
enum class LayerType : int {
    ItemRows = 2,           // item rows of the current dimensions
    ItemRowsVariant = 22,   // as ItemRows
    ClusterRowsVariant = 5, // the nodes of a cut of the item cluster tree
    ClusterRows = 6,        // as ClusterRowsVariant
    Layout = 7,             // one layout record
    DimensionLabels = 251,  // one label per current dimension
    TickLabels = 252,       // the tick labels of every current dimension
    TickMarks = 253,        // as TickLabels
    Bins = 254,             // the occupied bin cells of the current dimensions
    ClassHistograms = 255,  // one class histogram per requested dimension
    DimensionMasks = 256,   // one column block per requested dimension
    DimensionGlyphs = 257,  // as DimensionMasks
};

// One row of the layer table: a layer's code, the kind of record its source yields and its
// builder reads, and whether displays draw it blended.
template <LayerType code, class Record, bool blended> struct LayerEntry {
    static constexpr LayerType type = code;
    using RecordType = Record;
    static constexpr bool isBlended = blended;
};

// Every layer. The data manager's sources (LayerSources.cpp) and the displays' builders
// (Layer.cpp) are chosen per row and must yield or read the row's record: a row without a
// source or a builder, or with one of another record, does not compile.
using LayerTable = std::tuple<LayerEntry<LayerType::ItemRows, ItemRecord, false>,
                              LayerEntry<LayerType::ItemRowsVariant, ItemRecord, false>,
                              LayerEntry<LayerType::ClusterRowsVariant, ItemRecord, true>,
                              LayerEntry<LayerType::ClusterRows, ItemRecord, true>,
                              LayerEntry<LayerType::Layout, LayoutRecord, false>,
                              LayerEntry<LayerType::DimensionLabels, LabelRecord, true>,
                              LayerEntry<LayerType::TickLabels, LabelRecord, true>,
                              LayerEntry<LayerType::TickMarks, LabelRecord, false>,
                              LayerEntry<LayerType::Bins, BinRecord, false>,
                              LayerEntry<LayerType::ClassHistograms, HistogramRecord, false>,
                              LayerEntry<LayerType::DimensionMasks, ItemBlock, false>,
                              LayerEntry<LayerType::DimensionGlyphs, ItemBlock, true>>;

namespace layer_table {

template <class Result, class Visit, std::size_t... row>
Result visit(LayerType type, Visit& visitRow, std::index_sequence<row...>) {
    Result result{};
    (void)((type == std::tuple_element_t<row, LayerTable>::type
                ? (result = visitRow(std::tuple_element_t<row, LayerTable>{}), true)
                : false) ||
           ...);
    return result;
}

} // namespace layer_table

// visitRow(entry) for the table's row of the type, which returns Result; Result{} for a code
// that no row has.
template <class Result, class Visit> Result VisitLayer(LayerType type, Visit&& visitRow) {
    return layer_table::visit<Result>(type, visitRow,
                                      std::make_index_sequence<std::tuple_size_v<LayerTable>>{});
}

// Whether the code has a row in the table.
inline bool IsLayerType(LayerType type) {
    return VisitLayer<bool>(type, [](auto) { return true; });
}

// A false that depends on a row, for the static_assert of a row left out.
template <class Entry> inline constexpr bool kRowLeftOut = false;

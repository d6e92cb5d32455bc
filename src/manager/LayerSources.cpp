// The sources that the data manager hands the display layers.

#include "manager/DataManager.h"

#include "basic/BinIterator.h"
#include "basic/ClassHistogramIterator.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemBlock.h"
#include "basic/LabelIterators.h"
#include "manager/LayerRequest.h"
#include "manager/LayerType.h"

namespace {

// An iterator that keeps the dimension list its inner iterator reads.
template <class Record> class WithDimensions : public RecordIterator<Record> {
public:
    WithDimensions(std::unique_ptr<DimensionSet> dimensions,
                   std::unique_ptr<RecordIterator<Record>> inner)
        : dimensions_(std::move(dimensions)), inner_(std::move(inner)) {}

    Record* next() override { return inner_->next(); }
    bool isDone() override { return inner_->isDone(); }

private:
    std::unique_ptr<DimensionSet> dimensions_;
    std::unique_ptr<RecordIterator<Record>> inner_; // destroyed before the list it reads
};

template <class Record> std::unique_ptr<RecordIterator<Record>> empty() {
    return std::make_unique<RecordIterator<Record>>();
}

// A layer's source, which must yield the record of the layer's row.
template <class Entry, class Record>
std::unique_ptr<ItemIterator> sourceOf(Entry, std::unique_ptr<RecordIterator<Record>> source) {
    static_assert(std::is_same_v<typename Entry::RecordType, Record>,
                  "a layer's source yields another record than its row names");
    return source;
}

} // namespace

std::unique_ptr<ItemIterator> DataManager::createSource(LayerType type, LayerRequest* request) {
    if (!request || !IsLayerType(type))
        return std::make_unique<ItemIterator>();
    return VisitLayer<std::unique_ptr<ItemIterator>>(type, [&](auto row) {
        constexpr LayerType layer = decltype(row)::type;
        if constexpr (layer == LayerType::ItemRows || layer == LayerType::ItemRowsVariant)
            return sourceOf(row,
                            createItemIterator(currentDimensions_, request->columns,
                                               ItemValues::Normalized, ItemDescriptions::Cached));
        else if constexpr (layer == LayerType::ClusterRowsVariant ||
                           layer == LayerType::ClusterRows)
            return sourceOf(
                row, createClusterIterator(request->columns, request->clusterRows, request->cut));
        else if constexpr (layer == LayerType::Layout)
            return sourceOf(row, createLayoutIterator(request->positions));
        else if constexpr (layer == LayerType::DimensionLabels)
            return sourceOf(row, createDimensionNameIterator());
        else if constexpr (layer == LayerType::TickLabels || layer == LayerType::TickMarks)
            return sourceOf(row, createTickLabelIterator());
        else if constexpr (layer == LayerType::Bins)
            return sourceOf(row, createBinIterator());
        else if constexpr (layer == LayerType::ClassHistograms)
            return sourceOf(row, createHistogramIterator(request->dimensions));
        else if constexpr (layer == LayerType::DimensionMasks ||
                           layer == LayerType::DimensionGlyphs)
            return sourceOf(row, createColumnIterator(request->dimensions));
        else
            static_assert(kRowLeftOut<decltype(row)>, "a layer without a source");
    });
}

std::unique_ptr<RecordIterator<ItemRecord>>
DataManager::createItemIterator(DimensionSet* dimensions, ValueColumns columns, ItemValues values,
                                ItemDescriptions descriptions) {
    if (!reader_)
        return nullptr;
    const int valueMode = values == ItemValues::BinIndices ? DataSourceBase::BinIndices
                                                           : DataSourceBase::NormalizedValues;
    return reader_->createItemIterator(dimensions, &settings_, columns == ValueColumns::Three,
                                       false, valueMode, descriptions != ItemDescriptions::Without,
                                       descriptions == ItemDescriptions::Cached);
}

// An empty list (every glyph's texture is cached) yields nothing and reads no item. Each column
// is read once while the dataset and the settings stay as they are.
std::unique_ptr<RecordIterator<ItemBlock>>
DataManager::createColumnIterator(DimensionSet* dimensions) {
    if (!reader_ || !dimensions)
        return nullptr;
    if (dimensions->count() == 0)
        return empty<ItemBlock>();
    return sourceCache_.columns().columns(
        *dimensions, datasetRevision_, settings_, [this](DimensionSet* missing) {
            return reader_->createColumnIterator(missing, &settings_);
        });
}

// Both count while they are built, reading their item iterator to its end; it is not
// needed afterwards. The bins are counted again only when what they depend on changed: every
// repaint of the bin display asks for them.
std::unique_ptr<RecordIterator<BinRecord>> DataManager::createBinIterator() {
    if (!currentDimensions_)
        return nullptr;
    const CountKey key(*currentDimensions_, datasetRevision_, settings_);
    if (std::unique_ptr<RecordIterator<BinRecord>> kept = sourceCache_.bins(key))
        return kept;
    std::unique_ptr<RecordIterator<ItemRecord>> items = createItemIterator(
        currentDimensions_, ValueColumns::One, ItemValues::BinIndices, ItemDescriptions::With);
    if (!items)
        return nullptr;
    return sourceCache_.keepBins(key, std::make_unique<BinIterator>(*items, currentDimensions_));
}

// The time dimension is the class dimension: it is appended to the list to count. An empty
// list (every histogram's texture is cached) reads no item.
std::unique_ptr<RecordIterator<HistogramRecord>>
DataManager::createHistogramIterator(DimensionSet* dimensions) {
    Dimension* timeDimension = dimensionById(settings_.timeDimension());
    if (!dimensions || !timeDimension)
        return nullptr;
    if (dimensions->count() == 0 && reader_)
        return empty<HistogramRecord>();
    dimensions->append(timeDimension);
    std::unique_ptr<RecordIterator<ItemRecord>> items = createItemIterator(
        dimensions, ValueColumns::One, ItemValues::BinIndices, ItemDescriptions::With);
    if (!items)
        return nullptr;
    return std::make_unique<ClassHistogramIterator>(*items, dimensions, timeDimension);
}

std::unique_ptr<RecordIterator<ItemRecord>>
DataManager::createClusterIterator(ValueColumns columns, ClusterRows rows, ClusterCut cut) {
    if (isEmpty() || !loadClusterTree(basePath_ + ".cg"))
        return nullptr;
    return hierarchy_->createIterator(currentDimensions_, columns == ValueColumns::Three,
                                      rows == ClusterRows::Three, cut == ClusterCut::Second);
}

std::unique_ptr<RecordIterator<LayoutRecord>>
DataManager::createLayoutIterator(LayoutPositions wanted) {
    const bool wantDimensionPositions =
        wanted == LayoutPositions::Dimensions || wanted == LayoutPositions::Both;
    const bool wantItemPositions =
        wanted == LayoutPositions::Items || wanted == LayoutPositions::Both;
    if (!currentDimensions_)
        return empty<LayoutRecord>();
    // A relayout that places nothing is not tried again on the next frame.
    if (wantDimensionPositions && needsDimensionRelayout()) {
        setDimensionLayout(varView_.dimensionLayout());
        dimensionRelayoutSpent_ = dimensionPositionsMissing();
    }
    if (wantItemPositions && needsItemRelayout()) {
        setItemLayout(imageView_.itemLayout());
        itemRelayoutSpent_ = itemPositionsMissing();
    }
    return std::make_unique<LayoutIterator>(
        currentDimensions_, wantDimensionPositions, wantItemPositions, &dimensionPositions_,
        &itemPositions_, &dimensionSelection_, &itemSelection_, &extraMap_, labelFilter());
}

std::unique_ptr<RecordIterator<LabelRecord>> DataManager::createDimensionNameIterator() {
    if (!currentDimensions_)
        return empty<LabelRecord>();
    return std::make_unique<DimensionNameIterator>(currentDimensions_);
}

std::unique_ptr<RecordIterator<LabelRecord>> DataManager::createTickLabelIterator() {
    if (!currentDimensions_)
        return empty<LabelRecord>();
    return std::make_unique<TickLabelIterator>(currentDimensions_);
}

std::unique_ptr<RecordIterator<LabelRecord>> DataManager::createItemNameIterator() {
    if (!allDimensions_)
        return empty<LabelRecord>();
    // One dimension must be read beside the names; a date's text would be parsed per item.
    Dimension* read = allDimensions_->at(0);
    for (int i = 0; i < allDimensions_->count(); ++i) {
        if (allDimensions_->at(i)->type() == Dimension::NumericType) {
            read = allDimensions_->at(i);
            break;
        }
    }
    auto first = std::make_unique<DimensionSet>();
    first->add(read);
    auto items = createItemIterator(first.get(), ValueColumns::One, ItemValues::Normalized,
                                    ItemDescriptions::With);
    if (!items)
        return empty<LabelRecord>();
    return std::make_unique<WithDimensions<LabelRecord>>(
        std::move(first), std::make_unique<ItemNameIterator>(std::move(items)));
}

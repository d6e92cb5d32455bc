// The sources that the data manager hands the display layers.

#include "manager/DataManager.h"

#include "basic/BinIterator.h"
#include "basic/ClassHistogramIterator.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/LabelIterators.h"
#include "manager/LayerRequest.h"
#include "manager/LayerType.h"

namespace {

std::unique_ptr<ItemIterator> empty() {
    return std::make_unique<ItemIterator>();
}

// An iterator that keeps the dimension list its inner iterator reads.
class WithDimensions : public ItemIterator {
public:
    WithDimensions(std::unique_ptr<DimensionSet> dimensions, std::unique_ptr<ItemIterator> inner)
        : dimensions_(std::move(dimensions)), inner_(std::move(inner)) {}

    void* next() override { return inner_->next(); }
    bool isDone() override { return inner_->isDone(); }

private:
    std::unique_ptr<DimensionSet> dimensions_;
    std::unique_ptr<ItemIterator> inner_; // destroyed before the list it reads
};

} // namespace

std::unique_ptr<ItemIterator> DataManager::createSource(int layerType, LayerRequest* request) {
    if (!request)
        return empty();
    switch (layerType) {
    case LayerType::ItemRows:
    case LayerType::ItemRowsVariant:
        return createItemIterator(currentDimensions_, request->threeValues,
                                  DataSourceBase::NormalizedValues, true, true);
    case LayerType::Bins:
        return createBinIterator();
    case LayerType::ClassHistograms:
        return createHistogramIterator(request->dimensions);
    case LayerType::ClusterRowsVariant:
    case LayerType::ClusterRows:
        return createClusterIterator(request->threeValues, request->clusterFlag,
                                     request->secondCut);
    case LayerType::DimensionMasks:
    case LayerType::DimensionGlyphs:
        return createColumnIterator(request->dimensions);
    case LayerType::Layout:
        return createLayoutIterator(request->wantDimensionPositions, request->wantItemPositions);
    case LayerType::DimensionLabels:
        return createDimensionNameIterator();
    case LayerType::TickLabels:
    case LayerType::TickMarks:
        return createTickLabelIterator();
    default:
        return empty();
    }
}

std::unique_ptr<ItemIterator> DataManager::createItemIterator(DimensionSet* dimensions,
                                                              bool threeValues, int valueMode,
                                                              bool withDescriptions,
                                                              bool cacheDescriptions) {
    if (!reader_)
        return nullptr;
    return reader_->createItemIterator(dimensions, &settings_, threeValues, false, valueMode,
                                       withDescriptions, cacheDescriptions);
}

// An empty list (every glyph's texture is cached) yields nothing and reads no item. Each column
// is read once while the dataset and the settings stay as they are.
std::unique_ptr<ItemIterator> DataManager::createColumnIterator(DimensionSet* dimensions) {
    if (!reader_ || !dimensions)
        return nullptr;
    if (dimensions->count() == 0)
        return empty();
    return sourceCache_.columns().columns(
        *dimensions, datasetRevision_, settings_, [this](DimensionSet* missing) {
            return reader_->createColumnIterator(missing, &settings_);
        });
}

// Both count while they are built, reading their item iterator to its end; it is not
// needed afterwards. The bins are counted again only when what they depend on changed: every
// repaint of the bin display asks for them.
std::unique_ptr<ItemIterator> DataManager::createBinIterator() {
    if (!currentDimensions_)
        return nullptr;
    const CountKey key(*currentDimensions_, datasetRevision_, settings_);
    if (std::unique_ptr<ItemIterator> kept = sourceCache_.bins(key))
        return kept;
    std::unique_ptr<ItemIterator> items =
        createItemIterator(currentDimensions_, false, DataSourceBase::BinIndices, true, false);
    if (!items)
        return nullptr;
    return sourceCache_.keepBins(key, std::make_unique<BinIterator>(*items, currentDimensions_));
}

// The time dimension is the class dimension: it is appended to the list to count. An empty
// list (every histogram's texture is cached) reads no item.
std::unique_ptr<ItemIterator> DataManager::createHistogramIterator(DimensionSet* dimensions) {
    Dimension* timeDimension = dimensionById(settings_.timeDimension());
    if (!dimensions || !timeDimension)
        return nullptr;
    if (dimensions->count() == 0 && reader_)
        return empty();
    dimensions->append(timeDimension);
    std::unique_ptr<ItemIterator> items =
        createItemIterator(dimensions, false, DataSourceBase::BinIndices, true, false);
    if (!items)
        return nullptr;
    return std::make_unique<ClassHistogramIterator>(*items, dimensions, timeDimension);
}

std::unique_ptr<ItemIterator> DataManager::createClusterIterator(bool threeValues, bool clusterFlag,
                                                                 bool secondCut) {
    if (isEmpty() || !loadClusterTree(basePath_ + ".cg"))
        return nullptr;
    return hierarchy_->createIterator(currentDimensions_, threeValues, clusterFlag, secondCut);
}

std::unique_ptr<ItemIterator> DataManager::createLayoutIterator(bool wantDimensionPositions,
                                                                bool wantItemPositions) {
    if (!currentDimensions_)
        return empty();
    // A relayout that places nothing is not tried again on the next frame.
    if (wantDimensionPositions && needsDimensionRelayout()) {
        setDimensionLayout(dimensionLayout_);
        dimensionRelayoutSpent_ = dimensionPositionsMissing();
    }
    if (wantItemPositions && needsItemRelayout()) {
        setItemLayout(itemLayout_);
        itemRelayoutSpent_ = itemPositionsMissing();
    }
    return std::make_unique<LayoutIterator>(
        currentDimensions_, wantDimensionPositions, wantItemPositions, &dimensionPositions_,
        &itemPositions_, &dimensionSelection_, &itemSelection_, &extraMap_, labelFilter_);
}

std::unique_ptr<ItemIterator> DataManager::createDimensionNameIterator() {
    if (!currentDimensions_)
        return empty();
    return std::make_unique<DimensionNameIterator>(currentDimensions_);
}

std::unique_ptr<ItemIterator> DataManager::createTickLabelIterator() {
    if (!currentDimensions_)
        return empty();
    return std::make_unique<TickLabelIterator>(currentDimensions_);
}

std::unique_ptr<ItemIterator> DataManager::createItemNameIterator() {
    if (!allDimensions_)
        return empty();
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
    auto items =
        createItemIterator(first.get(), false, DataSourceBase::NormalizedValues, true, false);
    if (!items)
        return empty();
    return std::make_unique<WithDimensions>(std::move(first),
                                            std::make_unique<ItemNameIterator>(std::move(items)));
}

#pragma once

#include "basic/ItemIterator.h"
#include "basic/LayoutMaps.h"
#include "manager/LayerType.h"

#include <memory>
#include <string>

class DataSourceBase;
class Dimension;
class DimensionSet;
class ImageViewState;
class ItemNames;
class QuerySettings;
class VarViewState;
struct LayerRequest;

// What the displays see of the data manager: the open dataset as they read it, a source for
// each layer they draw, and the few changes the VaR display makes to the selection and the
// glyph order. DataManager implements it; the comments there say what each call does.
class DisplayData {
public:
    virtual ~DisplayData() = default;

    // --- the open dataset ---
    virtual bool isEmpty() const = 0;
    // Every dimension in file order, and the list the displays draw; null while none is open.
    virtual DimensionSet* dimensions() const = 0;
    virtual DimensionSet* currentDimensions() const = 0;
    virtual Dimension* dimensionById(int id) const = 0;
    // Grows each time the open dataset goes.
    virtual unsigned datasetRevision() const = 0;
    virtual const QuerySettings* querySettings() const = 0;
    // The dataset's item source; null without one.
    virtual DataSourceBase* reader() const = 0;

    // --- items ---
    // The image display's marked item; -1 for none.
    virtual int itemIndex() const = 0;
    virtual RankMap* itemSelection() = 0;
    // Grows with every change of the item selection within a dataset.
    virtual unsigned itemSelectionRevision() const = 0;
    // The ids and names of the items of the current sample, read once per dataset and sample;
    // the revision grows with every reading.
    virtual const ItemNames& itemNames() = 0;
    virtual unsigned itemNamesRevision() const = 0;
    // Why the latest reading of the names failed; empty when it did not.
    virtual const std::string& itemNamesFailure() const = 0;
    // Empty for an item without a name or not in the current sample.
    virtual std::string itemName(int item) = 0;
    virtual bool itemsHaveNames() const = 0;
    // The sample item of item similarity; -1 for none.
    virtual int sampleImage() const = 0;
    virtual std::string pathInImageFolder(const std::string& fileName) const = 0;
    // Empty for an item without a name.
    virtual std::string imagePath(int item) = 0;

    // Grows with every selection of dimensions within a dataset.
    virtual unsigned dimensionSelectionRevision() const = 0;

    // --- what the user chose for each view ---
    virtual VarViewState& varView() = 0;
    virtual const VarViewState& varView() const = 0;
    virtual ImageViewState& imageView() = 0;
    virtual const ImageViewState& imageView() const = 0;

    // --- what the VaR display changes ---
    virtual void setSortDimension(int id) = 0;
    virtual bool selectItemsByValueRange(int dimension, float low, float high) = 0;
    virtual bool filterItemsByValueRange(int dimension, float low, float high) = 0;

    // --- sources; the caller owns each ---
    // The data of a display layer of the given type, as its request asks.
    virtual std::unique_ptr<ItemIterator> createSource(LayerType type, LayerRequest* request) = 0;
};

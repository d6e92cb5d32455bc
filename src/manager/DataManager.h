#pragma once

#include "basic/DataSourceBase.h"
#include "basic/HierarchyBase.h"
#include "basic/ItemIterator.h"
#include "basic/LayoutMaps.h"
#include "basic/OkcHeader.h"
#include "basic/QuerySettings.h"

#include <iosfwd>
#include <memory>
#include <string>

class DatabaseFacade;
class DatasetObserver;
class Dimension;
class DimensionSet;
struct LayerRequest;

// The one controller of the open dataset: it opens datasets (a flat .okc file, a .db
// description, or an item cluster file .cg of a flat file), owns their dimensions, source,
// cluster tree, settings, positions and selections, and answers every display layer with a
// source of the data it draws.
//
// Without the database a .db description opens its flat twin. A failed open leaves no
// dataset open and says so by its result only.
class DataManager {
public:
    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Not owned; told of resets, dimension changes and layout resets.
    void setModeManager(DatasetObserver* observer) { observer_ = observer; }

    // --- the database road ---
    // On: a new facade with the database connection settings; when it cannot connect, the
    // installed connection prompt asks for the connection; without a connection then the
    // facade is dropped and the manager stays in file mode (false). Off: closes the dataset
    // and the connection. Nothing happens when the mode is already as asked.
    //
    // In database mode a flat file opens its .db description, imported first when there is
    // none, and the items are read from the database table; the value counts of the nominal
    // dimensions are counted in the table.
    bool setUseDatabase(bool on);
    bool usesDatabase() const { return database_ != nullptr; }
    // The connection of the database mode; null in file mode.
    DatabaseFacade* databaseFacade() const { return database_.get(); }
    // The distance table kind of an import: co-occurrence (true) or histogram (false).
    void setCooccurrenceSimilarity(bool on) { cooccurrence_ = on; }
    bool cooccurrenceSimilarity() const { return cooccurrence_; }

private:
    // The flat file's .db description exists or the import made it.
    bool describedInDatabase(const std::string& flatPath);
    bool loadFromDatabase(const std::string& descriptionPath);
    void countCategories(const std::string& table);

    // Connected while set; declared before the reader that uses it.
    std::unique_ptr<DatabaseFacade> database_;
    bool cooccurrence_ = false;

public:
    // --- end of the database road ---

    // Closes the current dataset, then opens the one at `path` by its extension ("okc",
    // "db", "cg", compared case-sensitively). True when a dataset is open afterwards.
    bool openDataset(const std::string& path);
    // Closes the dataset: the observer hears of it when there were dimensions.
    void reset();
    bool isEmpty() const { return basePath_.empty(); }
    // The dataset's path without its extension; empty while none is open.
    const std::string& basePath() const { return basePath_; }

    // Every dimension of the dataset, in file order; null while none is open.
    DimensionSet* dimensions() const { return allDimensions_.get(); }
    // The list the displays draw: the all or the selected list.
    DimensionSet* currentDimensions() const { return currentDimensions_; }
    void setCurrentDimensions(DimensionSet* dimensions);
    // Makes the selected (on) or the all list current.
    void setSelectedOnly(bool on);
    bool selectedOnly() const { return selectedOnly_; }
    Dimension* dimensionById(int id) const;
    Dimension* findFirstDateDimension() const;

    QuerySettings* querySettings() { return &settings_; }
    int itemCount() const { return itemCount_; }
    int itemIndex() const { return itemIndex_; }
    void setMaskValue(std::string value) { settings_.setMaskValue(std::move(value)); }
    HierarchyBase* hierarchy() const { return hierarchy_.get(); }
    DataSourceBase* reader() const { return reader_.get(); }

    // The image folder of the header line, one trailing separator ("/" or "\") cut off; it
    // survives a reset.
    const std::string& imageFolder() const { return imageFolder_; }
    void setImageFolder(const std::string& folder);
    // A file of the image folder: the folder, read with either separator, then "/" and the
    // name.
    std::string pathInImageFolder(const std::string& fileName) const;
    // The image file of an item: its name as the source gives it, in the image folder.
    std::string imagePath(int item) const;

    PositionMap& dimensionPositions() { return dimensionPositions_; }
    PositionMap& itemPositions() { return itemPositions_; }
    RankMap& dimensionSelection() { return dimensionSelection_; }
    RankMap* itemSelection() { return &itemSelection_; }
    RankMap* labelFilter() const { return labelFilter_; }
    void clearDimensionPositions() { dimensionPositions_.clear(); }
    void clearItemPositions() { itemPositions_.clear(); }

    // Layouts: the last code asked for, which the layout source applies when the positions it
    // draws are missing.
    int dimensionLayout() const { return dimensionLayout_; }
    int itemLayout() const { return itemLayout_; }
    void setDimensionLayout(int layout);
    void setItemLayout(int layout);
    // Whether the layout source must compute positions: they are wanted and missing, and the
    // layout has what it needs (the layouts of selected items or dimensions a selection).
    bool needsDimensionRelayout() const;
    bool needsItemRelayout() const;

    // A new source for a display layer of the given LayerType; never null. A null request
    // (no builder) and an unknown code give an empty source. The caller owns the source; a
    // source made from a request's dimensions must not outlive them.
    std::unique_ptr<ItemIterator> createSource(int layerType, LayerRequest* request);

    // The factories behind createSource; each gives an empty source where it has no data.
    // Item rows over `dimensions`: normalized values (value mode 0) or bin indices (1).
    std::unique_ptr<ItemIterator> createItemIterator(DimensionSet* dimensions, bool threeValues,
                                                     int valueMode, bool withDescriptions,
                                                     bool cacheDescriptions);
    std::unique_ptr<ItemIterator> createColumnIterator(DimensionSet* dimensions);
    std::unique_ptr<ItemIterator> createBinIterator();
    std::unique_ptr<ItemIterator> createHistogramIterator(DimensionSet* dimensions);
    // Loads the cluster file beside the dataset when no tree is loaded yet.
    std::unique_ptr<ItemIterator> createClusterIterator(bool threeValues, bool clusterFlag,
                                                        bool secondCut);
    std::unique_ptr<ItemIterator> createLayoutIterator(bool wantDimensionPositions,
                                                       bool wantItemPositions);
    std::unique_ptr<ItemIterator> createDimensionNameIterator();
    std::unique_ptr<ItemIterator> createTickLabelIterator();
    // One label per item with the item's name, for the image control frame's list.
    std::unique_ptr<ItemIterator> createItemNameIterator();

private:
    bool openByExtension(std::string path);
    bool load(const std::string& path);
    bool readHeader(std::istream& in);
    bool loadClusterTree(const std::string& clusterPath);
    bool readClusterFile(const std::string& clusterPath);
    void freeDataset();

    DatasetObserver* observer_ = nullptr;
    int itemLayout_ = 0;
    int dimensionLayout_ = 0;
    std::unique_ptr<DimensionSet> allDimensions_; // owns its dimensions too
    std::unique_ptr<DimensionSet> selectedDimensions_;
    DimensionSet* currentDimensions_ = nullptr;
    bool selectedOnly_ = false;
    PositionMap dimensionPositions_;
    PositionMap itemPositions_;
    RankMap dimensionSelection_;
    RankMap itemSelection_;
    RankMap extraMap_; // handed to layout records; nothing fills it
    RankMap* labelFilter_ = nullptr;
    std::string basePath_;
    QuerySettings settings_;
    int itemCount_ = 0;
    int itemIndex_ = -1;
    std::string imageFolder_;
    std::unique_ptr<DataSourceBase> reader_;
    std::unique_ptr<HierarchyBase> hierarchy_;
    OkcHeader header_;
};

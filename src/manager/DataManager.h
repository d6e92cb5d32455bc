#pragma once

#include "basic/BinRecord.h"
#include "basic/DataSourceBase.h"
#include "basic/HierarchyBase.h"
#include "basic/HistogramRecord.h"
#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"
#include "basic/LabelRecord.h"
#include "basic/LayoutMaps.h"
#include "basic/LayoutRecord.h"
#include "basic/OkcHeader.h"
#include "basic/QuerySettings.h"
#include "basic/SourceStamp.h"
#include "manager/DimensionDistances.h"
#include "manager/DisplayData.h"
#include "manager/ImageViewState.h"
#include "manager/ItemNames.h"
#include "manager/LayerRequest.h"
#include "manager/LayerSourceCache.h"
#include "manager/VarViewState.h"
#include "manager/ViewModes.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DatabaseFacade;
class DatasetObserver;
struct ImportedRows;
class Dimension;
class DimensionSet;
class DimensionSimilarity;
class PointDistances;
class PresenceSets;
class SideFilePlace;
enum class LayerType : int;

// The one controller of the open dataset: it opens datasets (a flat .okc file, a .db
// description, or an item cluster file .cg of a flat file), owns their dimensions, source,
// cluster tree, settings, positions and selections, and answers every display layer with a
// source of the data it draws. The displays see it through DisplayData only.
//
// Without the database a .db description opens its flat twin; an item cluster file opens
// with the items of its flat twin, read as that file opens. A failed open leaves no
// dataset open, says so by its result and tells why with ReportFailure.
class DataManager final : public DisplayData {
public:
    DataManager();
    ~DataManager() override;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Not owned; told of resets and dimension changes.
    void setModeManager(DatasetObserver* observer) { observer_ = observer; }

    // --- the database road ---
    // On: a new facade with the database connection settings; when it cannot connect, the
    // installed connection prompt asks for the connection; without a connection then the
    // facade is dropped and the manager stays in file mode (false). Off: closes the dataset
    // and the connection. Nothing happens when the mode is already as asked.
    //
    // In database mode a flat file opens its .db description, imported first when there is
    // none, and the items are read from the database table; the value counts of the nominal
    // dimensions are counted in the table. A description made from another version of the
    // flat file (see SourceStamp), one whose table is missing or not as described (columns,
    // row count), or one that cannot be read, has its flat twin imported again, which
    // replaces the dataset's table, and the user is told why; a dataset with more columns
    // than the database takes is read from its flat file. When the connection is lost and
    // cannot be made again (the user closed the connect dialog), or the database's SQLite
    // file is damaged, the manager goes on in file mode, saying why.
    bool setUseDatabase(bool on);
    bool usesDatabase() const { return database_ != nullptr; }
    // The connection of the database mode; null in file mode.
    DatabaseFacade* databaseFacade() const { return database_.get(); }
    // The distance table kind of an import: co-occurrence (true) or histogram (false).
    void setCooccurrenceSimilarity(bool on) { cooccurrence_ = on; }
    bool cooccurrenceSimilarity() const { return cooccurrence_; }

private:
    // Opens the flat file's .db description (beside it, in the cache or in memory, see
    // SideFilePlace) when it was made from the flat file as it is now and its table is there
    // as described. When the description is missing, it is imported first; when it is stale,
    // cannot be read, or the database says that its table is not as described (missing,
    // other columns, another row count), it is imported again, saying why, or the open fails,
    // saying why, without a flat file. A check that fails (the database locked by another
    // program, the connection lost) fails the open and imports nothing.
    bool openInDatabase(const std::string& flatPath);
    // The connection is gone and the user gave none, or the database is damaged: the run goes
    // on in file mode, as after a start-up without a connection, and the user is told so.
    void continueWithoutDatabase();
    // How a description and its table were found: opened, or why not, said in `problem`.
    enum class DescribedTable { Opened, Unreadable, NotThere, Unknown };
    // What the import just made of the table, when given, is taken instead of read back.
    DescribedTable loadDescribedTable(const SideFilePlace& place, std::string& problem,
                                      ImportedRows* imported = nullptr);
    // A dataset that the database cannot hold is read from its flat file, saying so.
    bool loadFlatInstead(const std::string& flatPath);
    // Reads the flat file into memory, stamping what its side files are made from.
    bool loadFlat(const std::string& flatPath);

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
    bool isEmpty() const override { return basePath_.empty(); }
    // The dataset's path without its extension; empty while none is open.
    const std::string& basePath() const { return basePath_; }

    // Every dimension of the dataset, in file order; null while none is open.
    DimensionSet* dimensions() const override { return allDimensions_.get(); }
    // The list the displays draw: the all or the selected list.
    DimensionSet* currentDimensions() const override { return currentDimensions_; }
    // Grows each time the open dataset goes, so that what was read from its items can tell
    // whether they are still the same.
    unsigned datasetRevision() const override { return datasetRevision_; }
    void setCurrentDimensions(DimensionSet* dimensions);
    // Makes the selected (on) or the all list current.
    void setSelectedOnly(bool on);
    bool selectedOnly() const { return selectedOnly_; }
    Dimension* dimensionById(int id) const override;
    Dimension* findFirstDateDimension() const;

    QuerySettings* querySettings() { return &settings_; }
    const QuerySettings* querySettings() const override { return &settings_; }
    int itemCount() const { return itemCount_; }
    int itemIndex() const override { return imageView_.markedItem(); }
    void setMaskValue(std::string value) { settings_.setMaskValue(std::move(value)); }
    HierarchyBase* hierarchy() const { return hierarchy_.get(); }
    DataSourceBase* reader() const override { return reader_.get(); }

    // The image folder of the header line, one trailing separator ("/" or "\") cut off; empty
    // while the open dataset names none.
    const std::string& imageFolder() const { return imageFolder_; }
    void setImageFolder(const std::string& folder);
    // A file of the image folder: the folder, read with either separator, then "/" and the
    // name.
    std::string pathInImageFolder(const std::string& fileName) const override;
    // The image file of an item of the current sample: its name in the image folder; empty for
    // an item without a name.
    std::string imagePath(int item) override;

    // The ids and names of the items of the current sample, in the order the item sources give
    // them. Read once per dataset and sample (the sampling switch, size and window) for every
    // caller; a reading that finds no item (a failed query) is tried again at the next call.
    const ItemNames& itemNames() override;
    // Grows with every reading of the names, so that what was made from them can tell whether
    // they still hold.
    unsigned itemNamesRevision() const override { return itemNamesRevision_; }
    // The item's name, empty when it has none or is not in the current sample.
    std::string itemName(int item) override;
    // Why the latest reading of the names failed, as the database layer said it; empty when it
    // did not.
    const std::string& itemNamesFailure() const override { return itemNamesFailure_; }
    // Whether the dataset's items have names, that is name their image files.
    bool itemsHaveNames() const override { return reader_ && header_.hasNames; }

    PositionMap& dimensionPositions() { return dimensionPositions_; }
    PositionMap& itemPositions() { return itemPositions_; }
    RankMap& dimensionSelection() { return dimensionSelection_; }
    // Grows with every selection of dimensions within a dataset.
    unsigned dimensionSelectionRevision() const override { return dimensionSelectionRevision_; }
    RankMap* itemSelection() override { return &itemSelection_; }
    // Grows with every change of the item selection within a dataset.
    unsigned itemSelectionRevision() const override { return itemSelectionRevision_; }
    // The dimensions whose labels are drawn by the label mode; null for all.
    RankMap* labelFilter();
    void clearDimensionPositions() { dimensionPositions_.clear(); }
    void clearItemPositions() { itemPositions_.clear(); }

    // Layouts: the last one asked for, which the layout source applies when the positions it
    // draws are missing; an item layout that is cancelled leaves the one before.
    DimensionLayout dimensionLayout() const { return varView_.dimensionLayout(); }
    ItemLayout itemLayout() const { return imageView_.itemLayout(); }
    void setDimensionLayout(DimensionLayout layout);
    void setItemLayout(ItemLayout layout);
    // Whether the layout source must compute positions: they are wanted and missing, and the
    // layout has what it needs (the layouts of selected items or dimensions a selection).
    bool needsDimensionRelayout() const;
    bool needsItemRelayout() const;

    // Dimension layouts and item layouts (see ViewModes.h). The positions are cached in side
    // files beside the dataset (base path + ".pos", ".tre", ".ios"; in the user's cache or in
    // memory where they cannot be written there, see SideFilePlace), each with the record of
    // the flat file it was made from, and used as they are once present; one that is
    // malformed, does not fit the dataset or was made from another version of the flat file
    // (which the open removes, saying so) is made again. The item distances are not kept: an
    // ".iov" of them is read when there is one. Nothing here tells the user of a failure (only
    // where side files went, when not beside the dataset, and why an item layout failed):
    // positions that cannot be made stay missing. The layouts set last; none before the first
    // dataset.
    std::optional<DimensionLayout> previousDimensionLayout() const {
        return previousDimensionLayout_;
    }
    std::optional<ItemLayout> previousItemLayout() const { return previousItemLayout_; }
    // Reads the .cov distance matrix again; the most central dimension, -1 without one. A file
    // that is missing, malformed or of another dimension count is made again from the items
    // first, in either mode.
    int readDimensionDistances();
    // From .pos; without one by scaling the .cov distances, written to .pos. The settings' sort and
    // position dimension := the file's sort dimension (the most central one when scaled). False,
    // with the positions as they were, otherwise.
    bool loadDimensionPositions();
    // The treemap: the cells of .tre, built when it is missing, malformed or leaves a dimension
    // out (through the intermediate tree base path + ".dims.cg"), and only from distances that
    // fit the dataset. Positions stay empty when that fails.
    bool loadDimensionTree();
    // Dimension i at (d(x, i), d(y, i)) for the settings' x and y dimensions; false without
    // both or without distances.
    bool dimensionScatter();
    // Around the rainfall dimension; false without one or without distances.
    bool dimensionRainfall();
    // Scales the selected dimensions alone: by their .cov distances, or by distances taken
    // from the items' values (the similarity kind chosen for imports).
    bool reMdsDimensions();
    bool reMdsDimensionsFromData();
    // The sample dimension's distances to every dimension; empty without a sample or
    // distances.
    void loadSampleDistanceRow();
    const std::vector<float>& sampleDimensionRow() const { return sampleDimensionRow_; }
    // The sample item's distances to every item: from an .iov that holds them, otherwise from
    // the items' values, one pass over them; empty when they cannot be read.
    void readItemDistances();
    const std::vector<float>& sampleImageRow() const { return sampleImageRow_; }
    // From .ios; without one, by scaling the items' distances (dimensions shared by presence,
    // every item, the sample switched off), computed as the scaling asks for them, and written
    // to .ios. The scaling reports its progress (UpdateProgress, in percent) and stops on
    // Cancel, which leaves the positions as they were and writes nothing. False when no
    // positions were placed; a scaling that fails says why (ReportFailure, and after the paint
    // outside a command).
    bool loadItemPositions();
    bool gridItemLayout();
    // The selected items scaled by their distances, as for loadItemPositions; ids of no item
    // are left out.
    bool reMdsItems();
    bool itemRainfall();
    void setDimensionRainfallTime(float s) { varView_.setRainfallTime(s); }
    void setItemRainfallTime(float s) { imageView_.setRainfallTime(s); }
    float dimensionRainfallTime() const { return varView_.rainfallTime(); }
    float itemRainfallTime() const { return imageView_.rainfallTime(); }

    // Item selections by value, from the VaR display. Both fetch the dimension's value of
    // every item (the sample switched off) and move the item selection revision, by which the
    // displays reset their layouts; false, with nothing changed, without an item source or
    // such a dimension.
    // The selection := the items whose value lies in [low, high], ranked in item order; the
    // sample item is cleared and the item positions emptied.
    bool selectItemsByValueRange(int dimension, float low, float high) override;
    // Drops from the selection (of every item when it is empty) the items whose value lies
    // outside [low, high] and ranks the rest again, the sample item first (kept, or added,
    // whatever its value). Without a sample item, a range that keeps no item changes nothing.
    bool filterItemsByValueRange(int dimension, float low, float high) override;
    // The item order of the glyphs (the settings' sort dimension).
    void setSortDimension(int id) override { settings_.setSortDimension(id); }
    // The id of the first item of that name among the current sample's (`itemNames`); -1 for an
    // empty name or one no item there has.
    int itemIdByName(const std::string& name);
    // The image display's marked item: its id, also given in `index`; false and -1 for a name
    // no item has.
    bool setItemIndexByName(const std::string& name, int& index);
    // The sample item of item similarity and item rainfall, by an item name as above, also
    // given in `index`; false and -1 (no sample) for a name no item has. Its distances are read
    // again when next needed.
    bool setSampleImageByName(const std::string& name, int& index);
    int sampleImage() const override { return imageView_.sampleImage(); }
    // Item similarity: the selection := the sample item (rank 0) and every item within the
    // threshold of it by the .iov distances, nearest first. False without a sample item, and
    // when its distances cannot be read (the sample item alone is selected then).
    bool selectSimilarItems(float threshold);

    void setSelectionMode(SelectionMode mode) { varView_.setSelectionMode(mode); }
    SelectionMode selectionMode() const { return varView_.selectionMode(); }
    void setDistinctVariant(DistinctBy by) { varView_.setDistinctBy(by); }
    // Selects by the mode around the sample dimension (rank 0) with the .cov distances and
    // rebuilds the selected list. False in manual mode (nothing changes) and without a sample
    // dimension (the selection is emptied).
    bool selectDimensions(float threshold);
    // Every dimension within the threshold of the sample, nearest first.
    bool selectSimilarDimensions(int sample, float threshold);
    // Dimensions chosen one at a time, each at least the threshold away from every chosen one,
    // ranked in index order.
    bool selectDistinctByTotalDistance(int sample, float threshold);
    bool selectDistinctByNeighbourCount(int sample, float threshold);
    // The selected list := the dimensions of the selection map, by id; it stays current when
    // it was.
    void rebuildSelectedDimensions();
    DimensionSet* selectedDimensions() const { return selectedDimensions_.get(); }

    // By-name setters of the control frames. A name is looked up in the all list; an empty or
    // unknown name counts as absent.
    int dimensionIndexByName(const std::string& name) const;
    // In manual mode the named dimension is added to the selection (ranked last) or removed,
    // and `index` is left alone; false only when it is absent. Otherwise it becomes the sample
    // dimension, also given in `index` (-1 and false when absent).
    bool setSampleDimensionByName(const std::string& name, int& index);
    int sampleDimension() const { return varView_.sampleDimension(); }
    // The dimension that orders the glyphs' items: the settings' time dimension (items counted
    // over time), position dimension (items positioned) or sort dimension (items sorted); false,
    // with nothing changed, when absent.
    bool setOrderDimensionByName(const std::string& name, GlyphItems glyphItems);
    bool setRainfallDimensionByName(const std::string& name);
    int rainfallDimension() const { return varView_.rainfallDimension(); }
    // Only a nominal dimension masks; -1 and false otherwise.
    bool setMaskDimensionByName(const std::string& name);
    // Each true when the other of the two was set before.
    bool setXDimensionByName(const std::string& name);
    bool setYDimensionByName(const std::string& name);
    bool setSortDimensionByName(const std::string& name);
    bool setFocusDimensionByName(const std::string& name);
    int focusDimension() const { return focusDimension_; }

    // The labels of every dimension (also when hidden: the display hides them), of the selected
    // ones or of the label map.
    void setLabelMode(LabelMode mode) { varView_.setLabelMode(mode); }
    RankMap& labelMap() { return labelMap_; }
    // The VaR glyph style; the plotted style lays the items out by one position dimension, the
    // pixel styles lay out none; the class histograms change no layout.
    void setGlyphStyle(VarGlyphStyle style);

    // What the user chose for each view; the control frames write and show it, the layouts
    // here and the displays read it.
    VarViewState& varView() override { return varView_; }
    const VarViewState& varView() const override { return varView_; }
    ImageViewState& imageView() override { return imageView_; }
    const ImageViewState& imageView() const override { return imageView_; }
    void setSampling(bool on) { settings_.setSamplingEnabled(on); }

    // A new source for a display layer of the given LayerType. A null request (no builder)
    // and an unknown code give an empty source; a layer whose data is missing (no item source,
    // no time dimension, no cluster file) gets none, so that it draws nothing at all. The caller
    // owns the source; a source made from a request's dimensions must not outlive them.
    std::unique_ptr<ItemIterator> createSource(LayerType type, LayerRequest* request) override;

    // The factories behind createSource; the item, column, bin, histogram and cluster ones
    // give null where the dataset lacks their data, the others an empty source.
    // Item rows over `dimensions`.
    std::unique_ptr<RecordIterator<ItemRecord>> createItemIterator(DimensionSet* dimensions,
                                                                   ValueColumns columns,
                                                                   ItemValues values,
                                                                   ItemDescriptions descriptions);
    std::unique_ptr<RecordIterator<ItemBlock>> createColumnIterator(DimensionSet* dimensions);
    std::unique_ptr<RecordIterator<BinRecord>> createBinIterator();
    std::unique_ptr<RecordIterator<HistogramRecord>>
    createHistogramIterator(DimensionSet* dimensions);
    // Loads the cluster file beside the dataset when no tree is loaded yet.
    std::unique_ptr<RecordIterator<ItemRecord>>
    createClusterIterator(ValueColumns columns, ClusterRows rows, ClusterCut cut);
    std::unique_ptr<RecordIterator<LayoutRecord>> createLayoutIterator(LayoutPositions wanted);
    std::unique_ptr<RecordIterator<LabelRecord>> createDimensionNameIterator();
    std::unique_ptr<RecordIterator<LabelRecord>> createTickLabelIterator();
    // One label per item with the item's name, for the image control frame's list.
    std::unique_ptr<RecordIterator<LabelRecord>> createItemNameIterator();

private:
    bool openByExtension(std::string path);
    bool load(const std::string& path);
    // Loads the header, dimensions and items from the text of a file of that name.
    bool loadText(const std::string& text, const std::string& name);
    bool readHeader(std::istream& in);
    bool loadClusterTree(const std::string& clusterPath);
    bool readClusterFile(const std::string& clusterPath);
    void freeDataset();
    // The layout and selection state of the dataset, back to its state without one.
    void clearLayoutsAndSelections();
    // How a layout that may be cancelled ended.
    enum class LayoutRun { Placed, Failed, Cancelled };
    // Scales the items of `distances` into `points`, under the progress dialog; says why
    // when it fails.
    LayoutRun scaleItems(const PointDistances& distances, int bonds, int iterations,
                         std::vector<Point2d>& points);
    // The layouts behind loadItemPositions and reMdsItems; cancelled, they change nothing.
    LayoutRun scaleAllItems();
    LayoutRun scaleSelectedItems();
    // Every item's value of the dimension, keyed by item id; false without items or such a
    // dimension.
    bool fetchItemValues(int dimension, std::vector<std::pair<int, float>>& values);
    // Lets the layout source try its relayouts again: what they lack may have changed.
    void allowRelayouts() { dimensionRelayoutSpent_ = itemRelayoutSpent_ = false; }
    bool dimensionPositionsMissing() const;
    bool itemPositionsMissing() const;
    // The distance matrix, read when it is missing; false when it cannot be.
    bool haveDimensionDistances();
    // Distances of `sample` to every dimension, cached for the sample dimension.
    const std::vector<float>& dimensionRow(int sample);
    bool selectDistinct(int sample, float threshold, DistinctBy by);
    // The ids of the dimension selection that name a dimension, in map order.
    std::vector<int> selectedDimensionIds() const;
    bool scaleDimensionPositions();
    // The distances of the dimensions, finished, from the items' normalized values (with the
    // settings as they are) and the similarity kind chosen for imports; null without items
    // or dimensions.
    std::unique_ptr<DimensionSimilarity> similarityFromItems(DimensionSet* dimensions);
    // Writes the .cov from every item; false when it cannot be made.
    bool writeDistanceFileFromItems();
    // Whether a table of `bytes` for the distances of `count` dimensions fits the memory
    // bound (MemoryBound.h); when it does not, the dimensions are laid out on a grid by the
    // displays, which the user is told once per dataset, with the sizes.
    bool dimensionTableFits(int count, std::uint64_t bytes);
    // The text of the open dataset's side file with this extension (".cov"), without its
    // record: false when there is none, it cannot be read or it was made from another version
    // of the dataset.
    bool readSideFile(const std::string& extension, std::string& text) const;
    // The path of such a side file on disk, to be read in parts; empty when there is none.
    std::string sideFileOnDisk(const std::string& extension) const;
    // Writes it with the record of what it is made from (see SideFilePlace for where).
    void writeSideFile(const std::string& extension, const std::string& text) const;
    // Removes the side files made from another version of the dataset, and tells the user so
    // when `tell`.
    void dropStaleSideFiles(bool tell) const;
    // The presence of every item in every dimension (the sample switched off, items in id
    // order), read once per dataset; null without items.
    const PresenceSets* itemPresence();

    DatasetObserver* observer_ = nullptr;
    VarViewState varView_;
    ImageViewState imageView_;
    std::unique_ptr<DimensionSet> allDimensions_; // owns its dimensions too
    std::unique_ptr<DimensionSet> selectedDimensions_;
    DimensionSet* currentDimensions_ = nullptr;
    bool selectedOnly_ = false;
    PositionMap dimensionPositions_;
    PositionMap itemPositions_;
    RankMap dimensionSelection_;
    unsigned dimensionSelectionRevision_ = 0;
    RankMap itemSelection_;
    unsigned itemSelectionRevision_ = 0;
    RankMap extraMap_; // handed to layout records; nothing fills it
    std::string basePath_;
    QuerySettings settings_;
    int itemCount_ = 0;
    std::string imageFolder_;
    std::unique_ptr<DataSourceBase> reader_;
    std::unique_ptr<HierarchyBase> hierarchy_;
    LayerSourceCache sourceCache_; // counts of the reader's items
    unsigned datasetRevision_ = 0;
    OkcHeader header_;
    // What the open dataset's side files are made from: the flat file as it is, or in the
    // database the flat file as its description records it; none when that is unknown.
    std::optional<SourceStamp> sourceStamp_;
    // The open imported the dataset: its side files of before are stale without a word.
    bool importedInOpen_ = false;

    // What the item names were read for: the dataset and the sample.
    struct ItemNamesKey {
        unsigned datasetRevision = 0;
        bool sampling = false;
        int sampleSize = 0;
        double windowLow = 0, windowHigh = 0;
        bool operator==(const ItemNamesKey& other) const;
    };
    // Whether the item sources read a sample rather than every item.
    bool samplesItems() const;
    ItemNamesKey currentItemNamesKey() const;
    void reportNamesRead(std::size_t count) const;
    ItemNames itemNames_;
    ItemNamesKey itemNamesKey_;
    bool itemNamesRead_ = false;
    // Read by the open's scan, before the open drew the sampling window they are kept for.
    bool itemNamesAwaitWindow_ = false;
    unsigned itemNamesRevision_ = 0;
    std::string itemNamesFailure_;

    // The sample item's distances to every item; empty until read.
    std::vector<float> sampleImageRow_;
    std::unique_ptr<PresenceSets> itemPresence_;

    RankMap labelMap_;        // nothing fills it
    int focusDimension_ = -1; // nothing reads it
    std::optional<ItemLayout> previousItemLayout_;
    std::optional<DimensionLayout> previousDimensionLayout_;
    DimensionDistances dimensionDistances_;
    bool dimensionsOnGridTold_ = false;
    std::vector<float> sampleDimensionRow_;
    int sampleRowDimension_ = -1; // whose distances sampleDimensionRow_ holds
    // One random x per dimension and per item, drawn once per dataset.
    std::vector<float> dimensionRainfallX_;
    std::vector<float> itemRainfallX_;
    // The layout source tried a relayout that left the positions missing: it does not try
    // again on every frame until something it depends on changes.
    bool dimensionRelayoutSpent_ = false;
    bool itemRelayoutSpent_ = false;
};

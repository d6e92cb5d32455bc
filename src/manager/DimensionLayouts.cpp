// The dimension layouts: scaling positions (.pos), the treemap grid (.tre), the scatter and
// the rainfall by the .cov distances, and the scaling of the selected dimensions.

#include "manager/DataManager.h"

#include "basic/AfterPaint.h"
#include "basic/DimensionSet.h"
#include "basic/ItemRecord.h"
#include "basic/MemoryBound.h"
#include "basic/NumberText.h"
#include "basic/SimilarityKind.h"
#include "layout/DimensionTreeGrid.h"
#include "layout/DistanceMatrixFile.h"
#include "manager/DistanceTriangle.h"
#include "manager/Rainfall.h"
#include "manager/ScaledPositions.h"
#include "manager/SideFiles.h"

#include <filesystem>

namespace {

// Bonds and iterations of the scaling runs.
constexpr int kAllDimensionBonds = 40, kAllDimensionIterations = 40;
constexpr int kSelectedDimensionBonds = 20, kSelectedDimensionIterations = 20;

} // namespace

// True when a table of the given bytes fits the memory bound. Otherwise it returns false, and the
// user hears once, while dimensionsOnGridTold_ stays set, that the dimensions go on a grid.
bool DataManager::dimensionTableFits(int count, std::uint64_t bytes) {
    if (FitsMemoryBound(bytes))
        return true;
    if (!dimensionsOnGridTold_) {
        dimensionsOnGridTold_ = true;
        const std::string name = std::filesystem::path(basePath_).filename().string() + ".okc";
        TellAfterPaint("Message",
                       "The " + FormatInt(count) + " dimensions of " + name +
                           " are too many to be laid out by their distances: the table of them "
                           "would take " +
                           FormatBytes(bytes) + " of memory, more than the " +
                           FormatBytes(MemoryBoundBytes()) +
                           " that the program gives one table (an eighth of the " +
                           FormatBytes(UsableMemoryBytes()) +
                           " it may use). They are placed on a grid, without the scaling, "
                           "rainfall and treemap layouts.");
    }
    return false;
}

// Clears the matrix and the cached sample row, then loads the .cov. Returns the file's central
// dimension, or -1 when no dataset is open, the matrix would not fit, or no usable matrix could be
// read.
int DataManager::readDimensionDistances() {
    dimensionDistances_.clear();
    sampleDimensionRow_.clear();
    if (isEmpty() || !allDimensions_)
        return -1;
    const int count = allDimensions_->count();
    // A dataset too wide for its distances in memory is not laid out by them: the .cov would
    // not be read, nor made.
    if (!dimensionTableFits(count, DimensionSimilarity::distanceBytes(count)))
        return -1;
    // The import writes the .cov; one that is missing or does not fit the dataset is made
    // again from the items, which the flat file and the table both hold.
    std::string text;
    // The second read's result goes unchecked; dimensionDistances_.loaded() tells callers whether
    // either attempt worked.
    if (!(readSideFile(".cov", text) && dimensionDistances_.read(text, count)) &&
        writeDistanceFileFromItems() && readSideFile(".cov", text))
        dimensionDistances_.read(text, count);
    return dimensionDistances_.centre();
}

// Builds a similarity of the given dimensions from each item's normalized values, one row of count
// values per item. It returns null without a reader, when the table would not fit, or when init,
// the iterator or finish fails. A null set gives count 0.
std::unique_ptr<DimensionSimilarity> DataManager::similarityFromItems(DimensionSet* dimensions) {
    const int count = dimensions ? dimensions->count() : 0;
    std::unique_ptr<DimensionSimilarity> similarity = MakeDimensionSimilarity(cooccurrence_);
    if (!reader_ || !dimensionTableFits(count, similarity->bytesFor(count, kItemSimilarityBins)) ||
        !similarity->init(count, kItemSimilarityBins))
        return nullptr;
    std::unique_ptr<RecordIterator<ItemRecord>> items = createItemIterator(
        dimensions, ValueColumns::One, ItemValues::Normalized, ItemDescriptions::Without);
    if (!items)
        return nullptr;
    std::vector<double> values(static_cast<std::size_t>(count));
    while (ItemRecord* row = items->next()) {
        for (int d = 0; d < count; ++d)
            values[static_cast<std::size_t>(d)] = row->value(0, 0, d);
        similarity->addRow(values);
    }
    if (!similarity->finish())
        return nullptr;
    return similarity;
}

// Loads the matrix only on first need, so a failed read is tried again on each call.
bool DataManager::haveDimensionDistances() {
    if (!dimensionDistances_.loaded())
        readDimensionDistances();
    return dimensionDistances_.loaded();
}

// Caches one matrix row as floats, keyed by sample: with 10 dimensions and sample 3 it holds the
// 10 distances from dimension 3. An out-of-range sample leaves the row empty, and an empty row is
// never served from the cache.
const std::vector<float>& DataManager::dimensionRow(int sample) {
    if (sample == sampleRowDimension_ && !sampleDimensionRow_.empty())
        return sampleDimensionRow_;
    sampleDimensionRow_.clear();
    sampleRowDimension_ = sample;
    if (sample >= 0 && haveDimensionDistances() && sample < dimensionDistances_.count()) {
        for (int j = 0; j < dimensionDistances_.count(); ++j)
            sampleDimensionRow_.push_back(static_cast<float>(dimensionDistances_.at(sample, j)));
    }
    return sampleDimensionRow_;
}

void DataManager::loadSampleDistanceRow() {
    dimensionRow(varView_.sampleDimension());
}

// A .pos that fits the dataset wins, and its sort dimension becomes both the sort and the position
// dimension. Otherwise the positions are scaled from the distances.
bool DataManager::loadDimensionPositions() {
    if (isEmpty() || !allDimensions_)
        return false;
    std::vector<Point2d> points;
    int sortDimension = -1;
    std::string text;
    if (readSideFile(".pos", text) &&
        ReadPositions(text, allDimensions_->count(), points, sortDimension)) {
        PlaceInOrder(dimensionPositions_, points);
        settings_.setSortDimension(sortDimension);
        settings_.setPositionDimension(sortDimension);
        return true;
    }
    return scaleDimensionPositions();
}

// Only a fresh read sets the sort and position dimensions to the .cov's centre, so a matrix that
// is already loaded keeps the current choice.
bool DataManager::scaleDimensionPositions() {
    if (!dimensionDistances_.loaded()) {
        const int centre = readDimensionDistances();
        settings_.setSortDimension(centre);
        settings_.setPositionDimension(centre);
    }
    // The row pointers are empty when no matrix is loaded; the check below keeps them from
    // reaching ScalePoints.
    std::vector<double*> rows = dimensionDistances_.rows();
    std::vector<Point2d> points;
    if (!dimensionDistances_.loaded() ||
        !ScalePoints(dimensionDistances_.count(), rows.data(), kAllDimensionBonds,
                     kAllDimensionIterations, points))
        return false;
    PlaceInOrder(dimensionPositions_, points);
    // The result is saved with the sort dimension so the next load takes the .pos branch and skips
    // the scaling.
    writeSideFile(".pos", PositionsText(points, settings_.sortDimension()));
    return true;
}

// Always returns true. The positions stay empty when neither the .tre nor a tree built from the
// .cov places every dimension.
bool DataManager::loadDimensionTree() {
    dimensionPositions_.clear();
    if (isEmpty() || !allDimensions_)
        return true;
    const int count = allDimensions_->count();
    std::vector<std::pair<int, Point2d>> centres;
    // Only a tree that places every dimension once is used, and only a .cov that fits the
    // dataset builds one.
    std::string text;
    const bool fits = readSideFile(".tre", text) && ReadTreeCells(text, count, centres) &&
                      centres.size() == static_cast<std::size_t>(count);
    if (!fits) {
        centres.clear();
        std::string tree, grid;
        // haveDimensionDistances may write the .cov from the items, so it runs before the file is
        // read again for the tree.
        if (haveDimensionDistances() && readSideFile(".cov", text) &&
            BuildDimensionTreeGrid(DistanceMatrixFile::fromText(text), tree, grid) &&
            ReadTreeCells(grid, count, centres)) {
            // Both the tree and its grid are saved so the next call finds a fitting .tre.
            writeSideFile(".dims.cg", tree);
            writeSideFile(".tre", grid);
        }
    }
    for (const auto& [dimension, centre] : centres)
        dimensionPositions_[dimension] = centre;
    return true;
}

// Places each dimension at its distances to the x and y dimensions: one 0.2 from x and 0.7 from y
// goes to (0.2, 0.7).
bool DataManager::dimensionScatter() {
    const int x = settings_.xDimension(), y = settings_.yDimension();
    if (x < 0 || y < 0 || !haveDimensionDistances())
        return false;
    const int count = dimensionDistances_.count();
    if (x >= count || y >= count)
        return false;
    for (int i = 0; i < count; ++i)
        dimensionPositions_[i] =
            Point2d(dimensionDistances_.at(x, i), dimensionDistances_.at(y, i));
    return true;
}

// The reference dimension sits at the top centre. Every other dimension takes its x from
// DrawRainfallX and a height from its distance to the reference and the rainfall time.
bool DataManager::dimensionRainfall() {
    const int reference = varView_.rainfallDimension();
    if (reference < 0 || !haveDimensionDistances() || reference >= dimensionDistances_.count())
        return false;
    const int count = dimensionDistances_.count();
    DrawRainfallX(dimensionRainfallX_, static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float d = static_cast<float>(dimensionDistances_.at(reference, i));
        dimensionPositions_[i] = i == reference
                                     ? Point2d(0.5, 1.0)
                                     : Point2d(dimensionRainfallX_[static_cast<std::size_t>(i)],
                                               DimensionRainfallHeight(d, varView_.rainfallTime()));
    }
    return true;
}

// Keeps the ids of the selection whose dimension still exists, in the selection's iteration order,
// which fixes the order of the scaled points.
std::vector<int> DataManager::selectedDimensionIds() const {
    std::vector<int> ids;
    for (const auto& entry : dimensionSelection_) {
        if (dimensionById(entry.first))
            ids.push_back(entry.first);
    }
    return ids;
}

// Scales only the selected dimensions from the loaded matrix. Always returns true; with no matrix,
// or a triangle that cannot be allocated, the positions stay empty.
bool DataManager::reMdsDimensions() {
    dimensionPositions_.clear();
    if (!haveDimensionDistances())
        return true;
    const std::vector<int> ids = selectedDimensionIds();
    const int count = static_cast<int>(ids.size());
    DistanceTriangle triangle;
    if (!triangle.allocate(count))
        return true;
    // Row 0 has no entries, so the fill starts at 1. With ids {4, 9, 2}, row 1 gets the distance
    // of 9 to 4, and row 2 those of 2 to 4 and to 9.
    for (int r = 1; r < count; ++r) {
        for (int q = 0; q < r; ++q)
            triangle.row(r)[q] = dimensionDistances_.at(ids[r], ids[q]);
    }
    ScaleOnto(dimensionPositions_, ids, triangle, kSelectedDimensionBonds,
              kSelectedDimensionIterations);
    return true;
}

// Works like reMdsDimensions, but the distances come from the items of the selected dimensions
// instead of the .cov, and the scaling uses the all-dimension bonds and iterations.
bool DataManager::reMdsDimensionsFromData() {
    dimensionPositions_.clear();
    DimensionSet* selected = selectedDimensions_.get();
    const int count = selected ? selected->count() : 0;
    std::unique_ptr<DimensionSimilarity> similarity = similarityFromItems(selected);
    DistanceTriangle triangle;
    if (!similarity || !triangle.allocate(count))
        return true;
    std::vector<int> ids;
    // Ids follow the set's order, so point r of the triangle is the set's r-th dimension.
    for (int r = 0; r < count; ++r) {
        ids.push_back(selected->at(r)->id());
        for (int q = 0; q < r; ++q)
            triangle.row(r)[q] = similarity->distance(r, q);
    }
    ScaleOnto(dimensionPositions_, ids, triangle, kAllDimensionBonds, kAllDimensionIterations);
    return true;
}

// Clearing dimensionRelayoutSpent_ lets needsDimensionRelayout ask for a layout again after the
// change.
void DataManager::setDimensionLayout(DimensionLayout layout) {
    dimensionRelayoutSpent_ = false;
    varView_.setDimensionLayout(layout);
    // Taken before the switch, because previousDimensionLayout_ is overwritten at the end.
    const std::optional<DimensionLayout> previous = previousDimensionLayout_;
    switch (layout) {
    case DimensionLayout::All:
    case DimensionLayout::Selected:
        // Positions are reloaded when there are none, when coming from no layout or from the
        // selected scaling (the rainfall takes over when a rainfall dimension is set), or when
        // going from the treemap to all. Otherwise the current positions stay.
        if (dimensionPositions_.empty()) {
            loadDimensionPositions();
        } else if (!previous || previous == DimensionLayout::SelectedReMds) {
            // From the scaling of the selected ones.
            if (varView_.rainfallDimension() >= 0)
                dimensionRainfall();
            else
                loadDimensionPositions();
        } else if (previous == DimensionLayout::Treemap && layout == DimensionLayout::All) {
            // From the treemap to all of them; to the selected ones the tree positions stay.
            loadDimensionPositions();
        }
        break;
    case DimensionLayout::Treemap:
        loadDimensionTree();
        break;
    case DimensionLayout::SelectedReMds:
        reMdsDimensions();
        break;
    }
    setSelectedOnly(layout == DimensionLayout::Selected ||
                    layout == DimensionLayout::SelectedReMds);
    previousDimensionLayout_ = layout;
}

// Positions are missing when their count differs from the drawn list's. The selected scaling with
// nothing selected has nothing to place, so it never counts as missing.
bool DataManager::dimensionPositionsMissing() const {
    const bool missing = currentDimensions_ && static_cast<size_t>(currentDimensions_->count()) !=
                                                   dimensionPositions_.size();
    // This scales the selected dimensions only.
    return missing && (varView_.dimensionLayout() != DimensionLayout::SelectedReMds ||
                       !dimensionSelection_.empty());
}

// Once dimensionRelayoutSpent_ is set, a relayout is asked for again only after setDimensionLayout
// clears it.
bool DataManager::needsDimensionRelayout() const {
    return !dimensionRelayoutSpent_ && dimensionPositionsMissing();
}

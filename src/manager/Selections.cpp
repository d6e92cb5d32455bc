// Selections of dimensions and items, the by-name setters of the control frames, and the
// view and sampling settings.

#include "manager/DataManager.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/IdKeyOrder.h"
#include "basic/ItemBlock.h"
#include "manager/DatasetObserver.h"
#include "manager/QuerySettingsScope.h"

#include <cstdlib>

namespace {

// Ranks the sample 0 and the others 1, 2, ... nearest first; equal distances in no fixed
// order.
void RankByDistance(RankMap& selection, int sample, std::vector<IdKey> near) {
    // The empty check keeps qsort from being handed the data of an empty vector; the sort puts the
    // nearest first.
    if (!near.empty())
        std::qsort(near.data(), near.size(), sizeof(IdKey), compare_double_ascending);
    // The sample takes rank 0 even with no neighbours; callers leave it out of `near`, as an entry
    // for it would overwrite that rank.
    selection[sample] = 0;
    int rank = 1;
    for (const IdKey& entry : near)
        selection[entry.id] = rank++;
}

} // namespace

// Resets what the distances and layouts left behind: the distance cache, the sample rows, the
// rainfall x values (drawn anew by DrawRainfallX), the label list and the previous layouts, back
// to All.
void DataManager::clearLayoutsAndSelections() {
    dimensionDistances_.clear();
    sampleDimensionRow_.clear();
    sampleRowDimension_ = -1;
    sampleImageRow_.clear();
    focusDimension_ = -1;
    dimensionRainfallX_.clear();
    itemRainfallX_.clear();
    labelMap_.clear();
    previousDimensionLayout_ = DimensionLayout::All;
    previousItemLayout_ = ItemLayout::All;
    allowRelayouts();
}

// Manual mode keeps the hand-made selection and gives false. Otherwise the selection is emptied
// and its revision grows before the sample is checked, so without a sample it stays empty and
// false comes back.
bool DataManager::selectDimensions(float threshold) {
    if (varView_.selectionMode() == SelectionMode::Manual)
        return false;
    dimensionSelection_.clear();
    ++dimensionSelectionRevision_;
    allowRelayouts();
    const int sample = varView_.sampleDimension();
    if (sample < 0)
        return false;
    if (varView_.selectionMode() == SelectionMode::Similar)
        selectSimilarDimensions(sample, threshold);
    else
        selectDistinct(sample, threshold, varView_.distinctBy());
    rebuildSelectedDimensions();
    return true;
}

// Keeps every dimension whose distance in the sample's row is at most the threshold, ranked
// nearest first after the sample. Example: row {0, 0.3, 0.1, 0.8}, sample 0 and threshold 0.5 give
// 0 rank 0, 2 rank 1, 1 rank 2.
bool DataManager::selectSimilarDimensions(int sample, float threshold) {
    dimensionSelection_.clear();
    ++dimensionSelectionRevision_;
    const std::vector<float>& row = dimensionRow(sample);
    std::vector<IdKey> near;
    for (std::size_t j = 0; j < row.size(); ++j) {
        if (static_cast<int>(j) != sample && row[j] <= threshold)
            near.push_back({static_cast<int>(j), row[j]});
    }
    RankByDistance(dimensionSelection_, sample, std::move(near));
    return true;
}

bool DataManager::selectDistinctByTotalDistance(int sample, float threshold) {
    return selectDistinct(sample, threshold, DistinctBy::TotalDistance);
}

bool DataManager::selectDistinctByNeighbourCount(int sample, float threshold) {
    return selectDistinct(sample, threshold, DistinctBy::NeighbourCount);
}

// Dimensions are chosen one at a time, the sample first: the candidates are the dimensions
// at least the threshold away from every chosen one, and the next pick is the candidate of
// the largest score (the first of equal scores). A dimension closer than the threshold to a
// chosen one never becomes a candidate again, so each is blocked once, when its neighbour is
// chosen.
bool DataManager::selectDistinct(int sample, float threshold, DistinctBy by) {
    const bool byTotalDistance = by == DistinctBy::TotalDistance;
    dimensionSelection_.clear();
    ++dimensionSelectionRevision_;
    // Without the distances count is 0: nothing is scored or chosen, and only the sample's rank 0
    // is set below.
    const int count = haveDimensionDistances() ? dimensionDistances_.count() : 0;
    const DimensionDistances& d = dimensionDistances_;
    std::vector<double> score(static_cast<std::size_t>(count), 0.0);
    // A total-distance score sums the row; a neighbour-count score counts the dimensions strictly
    // closer than the threshold, the pair (q, q) included, where the similar selection keeps
    // distances equal to it. Example: row {0, 0.2, 0.7} with threshold 0.5 counts 2.
    for (int q = 0; q < count; ++q) {
        for (int j = 0; j < count; ++j)
            score[q] += byTotalDistance ? d.at(q, j) : (threshold > d.at(q, j) ? 1.0 : 0.0);
    }
    std::vector<char> chosen(score.size(), 0), blocked(score.size(), 0);
    auto choose = [&](int c) {
        chosen[c] = 1;
        for (int q = 0; q < count; ++q)
            blocked[q] = blocked[q] || threshold > d.at(q, c);
    };
    if (sample >= 0 && sample < count)
        choose(sample);
    // Runs only with the sample in range; each round either chooses one new dimension or ends the
    // loop, so at most count rounds run.
    for (bool picked = sample >= 0 && sample < count; picked;) {
        // A total of 0 never wins; the first candidate always has the most neighbours so far.
        double best = byTotalDistance ? 0.0 : -1.0;
        int pick = -1;
        for (int q = 0; q < count; ++q) {
            if (!chosen[q] && !blocked[q] && score[q] > best) {
                best = score[q];
                pick = q;
            }
        }
        picked = pick >= 0;
        if (picked)
            choose(pick);
    }
    // The sample keeps rank 0 even outside the distances; the others are ranked by index, not in
    // the order they were picked.
    if (sample >= 0)
        dimensionSelection_[sample] = 0;
    int rank = 1;
    for (int q = 0; q < count; ++q) {
        if (chosen[q] && q != sample)
            dimensionSelection_[q] = rank++;
    }
    return true;
}

// Whether the selected set was current is read before it is replaced, while the old pointer can
// still be compared; with selectedOnly_ the current set moves to the new one regardless. Ids with
// no dimension are skipped.
void DataManager::rebuildSelectedDimensions() {
    const bool wasCurrent = selectedOnly_ || (currentDimensions_ != nullptr &&
                                              currentDimensions_ == selectedDimensions_.get());
    auto selected = std::make_unique<DimensionSet>();
    for (const auto& entry : dimensionSelection_) {
        if (Dimension* dimension = dimensionById(entry.first))
            selected->add(dimension);
    }
    selectedDimensions_ = std::move(selected);
    allowRelayouts();
    if (wasCurrent)
        setCurrentDimensions(selectedDimensions_.get());
}

// Ranks items as selectSimilarDimensions ranks dimensions, on the sample item's row, which
// readItemDistances fills when empty. False with the selection empty when there is no sample, and
// with only the sample ranked when the row stays empty.
bool DataManager::selectSimilarItems(float threshold) {
    itemSelection_.clear();
    ++itemSelectionRevision_;
    allowRelayouts();
    if (imageView_.sampleImage() < 0)
        return false;
    if (sampleImageRow_.empty())
        readItemDistances();
    std::vector<IdKey> near;
    for (std::size_t j = 0; j < sampleImageRow_.size(); ++j) {
        if (static_cast<int>(j) != imageView_.sampleImage() && sampleImageRow_[j] <= threshold)
            near.push_back({static_cast<int>(j), sampleImageRow_[j]});
    }
    RankByDistance(itemSelection_, imageView_.sampleImage(), std::move(near));
    return !sampleImageRow_.empty();
}

// Reads one column over all items through a copy of settings_, so settings_ and what was built
// under it stay as they are; only the iterator's first block is read. False without a reader or
// dimension; true with `values` empty when no values come.
bool DataManager::fetchItemValues(int dimension, std::vector<std::pair<int, float>>& values) {
    Dimension* wanted = allDimensions_ ? allDimensions_->at(dimension) : nullptr;
    if (!reader_ || !wanted)
        return false;
    DimensionSet one;
    one.add(wanted);
    QuerySettings allItems = settings_;
    QuerySettingsScope::allItemsIn(allItems);
    std::unique_ptr<RecordIterator<ItemBlock>> columns =
        reader_->createColumnIterator(&one, &allItems);
    ItemBlock* block = columns ? columns->next() : nullptr;
    values.clear();
    if (!block || !block->values())
        return true; // no items
    const float* value = block->values();
    const int* ids = block->itemIds(); // blocks of masked rows carry none
    values.reserve(static_cast<size_t>(block->count()));
    for (int i = 0; i < block->count(); ++i)
        values.emplace_back(ids ? ids[i] : i, value[i]);
    return true;
}

// Ranks every item whose value lies in [low, high], both ends included, from 0 in the block's
// order, and drops the sample item, its row and the item positions. Example: (5, 1.0), (7, 3.0),
// (9, 2.0) with [1, 2] rank 5 first, then 9.
bool DataManager::selectItemsByValueRange(int dimension, float low, float high) {
    std::vector<std::pair<int, float>> values;
    if (!fetchItemValues(dimension, values))
        return false;
    itemSelection_.clear();
    int rank = 0;
    for (const auto& [item, value] : values) {
        if (low <= value && value <= high)
            itemSelection_[item] = rank++;
    }
    ++itemSelectionRevision_;
    imageView_.setSampleImage(-1);
    sampleImageRow_.clear();
    itemPositions_.clear();
    allowRelayouts();
    return true;
}

bool DataManager::filterItemsByValueRange(int dimension, float low, float high) {
    std::vector<std::pair<int, float>> values;
    if (!fetchItemValues(dimension, values))
        return false;
    // No selection keeps every item: the filter starts from all of them. A filter that would
    // keep no item leaves the selection as it is, since an empty one would keep them all.
    const bool fromAll = itemSelection_.empty();
    RankMap kept;
    for (const auto& [item, value] : values) {
        if (low <= value && value <= high && (fromAll || itemSelection_.count(item) > 0))
            kept[item] = 0;
    }
    // With a sample set, an empty result still replaces the selection, which then holds the sample
    // alone.
    if (kept.empty() && imageView_.sampleImage() < 0)
        return true;
    itemSelection_ = std::move(kept);
    int rank = 0;
    // The sample is ranked 0 whether or not it passed the filter; the others follow in the map's
    // order.
    if (imageView_.sampleImage() >= 0)
        itemSelection_[imageView_.sampleImage()] = rank++;
    for (auto& [item, itemRank] : itemSelection_) {
        if (item != imageView_.sampleImage())
            itemRank = rank++;
    }
    ++itemSelectionRevision_;
    itemPositions_.clear();
    allowRelayouts();
    return true;
}

// The empty name never matches; otherwise the row that holds the name gives the id, -1 when none
// does.
int DataManager::itemIdByName(const std::string& name) {
    if (name.empty())
        return -1;
    const ItemNames& names = itemNames();
    const std::size_t row = names.rowOfName(name);
    return row == ItemNames::npos ? -1 : names.id(row);
}

// An unknown name still sets the marked item, to -1, which clears the mark.
bool DataManager::setItemIndexByName(const std::string& name, int& index) {
    const int item = itemIdByName(name);
    index = item >= 0 ? item : -1;
    imageView_.setMarkedItem(index);
    return item >= 0;
}

// Dropping the cached row makes selectSimilarItems read the new sample's distances; an unknown
// name sets the sample to -1.
bool DataManager::setSampleImageByName(const std::string& name, int& index) {
    const int item = itemIdByName(name);
    index = item >= 0 ? item : -1;
    imageView_.setSampleImage(index);
    sampleImageRow_.clear();
    allowRelayouts();
    return item >= 0;
}

int DataManager::dimensionIndexByName(const std::string& name) const {
    const Dimension* dimension = allDimensions_ ? allDimensions_->findByName(name) : nullptr;
    return dimension ? dimension->id() : -1;
}

// In manual mode the name toggles its dimension in the selection instead of naming the sample, and
// `index` stays as it was. Example: ranks {4:0, 7:1, 9:2}; toggling 7 gives {4:0, 9:1}, then
// toggling 2 adds 2:2.
bool DataManager::setSampleDimensionByName(const std::string& name, int& index) {
    const int id = dimensionIndexByName(name);
    if (varView_.selectionMode() == SelectionMode::Manual) {
        if (id < 0)
            return false;
        const auto found = dimensionSelection_.find(id);
        if (found == dimensionSelection_.end()) {
            // C++17 evaluates the right side of the assignment first, so the size is taken before
            // the insertion and the new dimension gets the next free rank.
            dimensionSelection_[id] = static_cast<int>(dimensionSelection_.size());
        } else {
            // The later ones move up, so the ranks stay 0 .. size - 1 and the next is free.
            const int removed = found->second;
            dimensionSelection_.erase(found);
            for (auto& entry : dimensionSelection_) {
                if (entry.second > removed)
                    --entry.second;
            }
        }
        ++dimensionSelectionRevision_;
        // The selected list follows the hand-made selection, as it follows the others.
        rebuildSelectedDimensions();
        return true;
    }
    // Outside manual mode `index` and the sample both become the id, -1 for an unknown name, and
    // the cached sample row is dropped.
    varView_.setSampleDimension(index = id);
    sampleDimensionRow_.clear();
    return id >= 0;
}

// An unknown name changes none of the three; the glyph items pick which dimension of the settings
// the id sets.
bool DataManager::setOrderDimensionByName(const std::string& name, GlyphItems glyphItems) {
    const int id = dimensionIndexByName(name);
    if (id < 0)
        return false;
    switch (glyphItems) {
    case GlyphItems::OverTime:
        settings_.setTimeDimension(id);
        break;
    case GlyphItems::Positioned:
        settings_.setPositionDimension(id);
        break;
    case GlyphItems::Sorted:
        settings_.setSortDimension(id);
        break;
    }
    return true;
}

bool DataManager::setRainfallDimensionByName(const std::string& name) {
    varView_.setRainfallDimension(dimensionIndexByName(name));
    allowRelayouts();
    return varView_.rainfallDimension() >= 0;
}

bool DataManager::setMaskDimensionByName(const std::string& name) {
    const int id = dimensionIndexByName(name);
    // Only a nominal dimension masks: any other, unknown names included, turns the mask off and
    // gives false.
    const bool nominal = id >= 0 && dimensionById(id)->type() == Dimension::NominalType;
    settings_.setMaskDimension(nominal ? id : -1);
    return nominal;
}

bool DataManager::setXDimensionByName(const std::string& name) {
    // The result tells whether y was already set, read before x changes, not whether the name was
    // found; an unknown name sets x to -1.
    const bool otherSet = settings_.yDimension() != -1;
    settings_.setXDimension(dimensionIndexByName(name));
    return otherSet;
}

bool DataManager::setYDimensionByName(const std::string& name) {
    const bool otherSet = settings_.xDimension() != -1;
    settings_.setYDimension(dimensionIndexByName(name));
    return otherSet;
}

bool DataManager::setSortDimensionByName(const std::string& name) {
    settings_.setSortDimension(dimensionIndexByName(name));
    return settings_.sortDimension() >= 0;
}

bool DataManager::setFocusDimensionByName(const std::string& name) {
    focusDimension_ = dimensionIndexByName(name);
    return focusDimension_ >= 0;
}

RankMap* DataManager::labelFilter() {
    switch (varView_.labelMode()) {
    case LabelMode::Selected:
        return &dimensionSelection_;
    case LabelMode::Listed:
        return &labelMap_;
    default:
        return nullptr; // every dimension's (hidden ones are the display's to hide)
    }
}

void DataManager::setGlyphStyle(VarGlyphStyle style) {
    varView_.setGlyphStyle(style);
    const GlyphItems glyphItems = ItemsOf(style);
    if (glyphItems == GlyphItems::Positioned)
        settings_.setLayoutMode(QuerySettings::PositionLayout);
    else if (glyphItems == GlyphItems::Sorted)
        settings_.setLayoutMode(QuerySettings::NoLayout);
}

// The item layouts: scaling positions of all items (.iov distances, .ios positions), the grid
// and the scaling of the selected items, and the rainfall around the sample item.

#include "manager/DataManager.h"

#include "basic/ItemBlock.h"
#include "manager/DistanceTriangle.h"
#include "manager/QuerySettingsScope.h"
#include "manager/Rainfall.h"
#include "manager/ScaledPositions.h"
#include "manager/SideFiles.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kAllBonds = 50, kAllIterations = 200;
constexpr int kSelectedBonds = 30, kSelectedIterations = 100;
// The distance of an item present in some dimension to one present in none.
constexpr double kLoneDistance = 1.0, kSelectedLoneDistance = 0.5;

// The centre of cell `rank` of a square grid of `side` x `side` cells over the unit square,
// filled row by row.
Point2d GridCell(int rank, int side) {
    const float cell = 1.0f / static_cast<float>(side);
    const float half = cell * 0.5f;
    return Point2d(cell * static_cast<float>(rank % side) + half,
                   cell * static_cast<float>(rank / side) + half);
}

int GridSide(int count) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

bool TooManyToScale(int count) {
    return count > DistanceTriangle::mostPoints();
}

} // namespace

ItemPresence DataManager::readItemPresence(const std::vector<int>* positions) {
    if (!reader_ || !allDimensions_)
        return ItemPresence();
    QuerySettingsScope scope(settings_);
    scope.allItemsInIdOrder();
    std::unique_ptr<RecordIterator<ItemBlock>> columns =
        reader_->createColumnIterator(allDimensions_.get(), &settings_);
    return columns ? ItemPresence(*columns, positions) : ItemPresence();
}

bool DataManager::loadItemPositions() {
    itemPositions_.clear();
    if (isEmpty())
        return false;
    std::vector<Point2d> points;
    if (ReadItemPositionFile(sideFileToRead(".ios"), itemCount_, points)) {
        PlaceInOrder(itemPositions_, points);
        return true;
    }
    // Known too many before the items are read for their distances.
    if (TooManyToScale(itemCount_))
        return placeAllItemsOnGrid(itemCount_);
    const ItemPresence presence = readItemPresence(nullptr);
    const int count = presence.count();
    if (count < 1)
        return false;
    itemCount_ = count;
    if (TooManyToScale(count))
        return placeAllItemsOnGrid(count);
    {
        DistanceTriangle triangle;
        if (!triangle.allocate(count))
            return false;
        presence.fill(triangle, kLoneDistance);
        if (!ScalePoints(count, triangle.rows(), kAllBonds, kAllIterations, points))
            return false;
    }
    PlaceInOrder(itemPositions_, points);
    // Positions without the distances beside them would stop the distances from ever being
    // written: .ios is written only after .iov.
    if (presence.writeRows(sideFileToWrite(".iov"), kLoneDistance))
        WriteItemPositionFile(sideFileToWrite(".ios"), points);
    return true;
}

bool DataManager::placeAllItemsOnGrid(int count) {
    refusedItemCount_ = count;
    const int side = GridSide(count);
    for (int item = 0; item < count; ++item)
        itemPositions_[item] = GridCell(item, side);
    return true;
}

int DataManager::takeRefusedItemCount() {
    return std::exchange(refusedItemCount_, 0);
}

void DataManager::readItemDistances() {
    sampleImageRow_.clear();
    if (isEmpty() || sampleImage_ < 0 || sampleImage_ >= itemCount_)
        return;
    if (ReadDistanceRow(sideFileToRead(".iov"), sampleImage_, itemCount_, sampleImageRow_))
        return;
    // A missing .iov, or one that does not fit the items (cut short, of another item count, a
    // distance that is not a number; an .ios may well be there without it), is built again
    // from the items, for as many items as the scaling would make one for.
    if (DistanceTriangle::bytesFor(itemCount_) > DistanceTriangle::kMostBytes)
        return;
    const ItemPresence presence = readItemPresence(nullptr);
    if (presence.count() == itemCount_ &&
        presence.writeRows(sideFileToWrite(".iov"), kLoneDistance))
        ReadDistanceRow(sideFileToRead(".iov"), sampleImage_, itemCount_, sampleImageRow_);
}

bool DataManager::gridItemLayout() {
    itemPositions_.clear();
    const int count = static_cast<int>(itemSelection_.size());
    if (count == 0)
        return true;
    const int side = GridSide(count);
    for (const auto& [item, rank] : itemSelection_)
        itemPositions_[item] = GridCell(rank, side);
    return true;
}

bool DataManager::reMdsItems() {
    itemPositions_.clear();
    if (TooManyToScale(static_cast<int>(itemSelection_.size()))) {
        refusedItemCount_ = static_cast<int>(itemSelection_.size());
        return gridItemLayout();
    }
    std::vector<int> ids;
    for (const auto& entry : itemSelection_)
        ids.push_back(entry.first);
    const ItemPresence presence = readItemPresence(&ids);
    const int count = presence.count();
    DistanceTriangle triangle;
    if (!triangle.allocate(count))
        return true;
    presence.fill(triangle, kSelectedLoneDistance);
    ScaleOnto(itemPositions_, ids, triangle, kSelectedBonds, kSelectedIterations);
    return true;
}

bool DataManager::itemRainfall() {
    itemPositions_.clear();
    if (sampleImage_ < 0)
        return false;
    if (sampleImageRow_.empty())
        readItemDistances();
    if (sampleImageRow_.empty())
        return false;
    DrawRainfallX(itemRainfallX_, sampleImageRow_.size());
    for (std::size_t i = 0; i < sampleImageRow_.size(); ++i) {
        itemPositions_[static_cast<int>(i)] =
            Point2d(itemRainfallX_[i], ItemRainfallHeight(sampleImageRow_[i], itemRainfallTime_));
    }
    itemPositions_[sampleImage_] = Point2d(0.5, 1.0);
    return true;
}

void DataManager::setItemLayout(int layout) {
    if (isEmpty() || layout < 0 || layout > 5)
        return;
    itemRelayoutSpent_ = false;
    itemLayout_ = layout;
    if (layout <= 1) {
        if (previousItemLayout_ != 0 && previousItemLayout_ != 1)
            itemPositions_.clear();
        if (itemPositions_.empty())
            loadItemPositions();
    } else if (layout == 2) {
        gridItemLayout();
    } else if (layout == 3) {
        reMdsItems();
    } else {
        itemRainfall();
    }
    previousItemLayout_ = layout;
}

bool DataManager::itemPositionsMissing() const {
    // Layouts 2 and 3 place the selected items only.
    const bool ofSelection = itemLayout_ == 2 || itemLayout_ == 3;
    return !isEmpty() && itemPositions_.empty() && (!ofSelection || !itemSelection_.empty());
}

bool DataManager::needsItemRelayout() const {
    return !itemRelayoutSpent_ && itemPositionsMissing();
}

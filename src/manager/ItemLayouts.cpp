// The item layouts: scaling positions of all items (.ios positions), the grid and the scaling
// of the selected items, and the rainfall around the sample item. The distances are the
// items' presence distances, computed as a layout asks for them.

#include "manager/DataManager.h"

#include "basic/AfterPaint.h"
#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "basic/MemoryBound.h"
#include "basic/NumberText.h"
#include "layout/MdsLayoutResult.h"
#include "manager/ItemPresence.h"
#include "manager/QuerySettingsScope.h"
#include "manager/Rainfall.h"
#include "manager/ScaledPositions.h"
#include "manager/SideFiles.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kAllItemBonds = 50, kAllItemIterations = 200;
constexpr int kSelectedItemBonds = 30, kSelectedItemIterations = 100;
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

// The layout's progress in the progress dialog, in whole percents: the dialog hears of each
// percent once, so a layout asks the toolkit at most a hundred times.
MdsProgress PercentProgress(std::string message) {
    auto shown = std::make_shared<int>(-1);
    return [message = std::move(message), shown](double done) {
        const int percent = static_cast<int>(done * 100.0);
        if (percent == *shown)
            return true;
        *shown = percent;
        return UpdateProgress(percent, message);
    };
}

// A layout runs inside the paint that asks for its positions more often than not: a box of its
// own waits until the paint is over.
void TellLayoutFailure(long items, int result) {
    const std::string why = result == MDS_LAYOUT_OUT_OF_MEMORY
                                ? "there is not enough memory for them"
                                : "the layout found no positions for them";
    const std::string text = "The " + FormatInt(items) +
                             " items could not be placed by how alike they are: " + why + ".";
    ReportFailure(text);
    if (!CollectingFailures())
        RunAfterPaint([text] { ShowMessage("Error Message", text); });
}

} // namespace

const PresenceSets* DataManager::itemPresence() {
    if (!itemPresence_ && reader_ && allDimensions_) {
        QuerySettings inIdOrder = settings_;
        QuerySettingsScope::allItemsInIdOrderIn(inIdOrder);
        std::unique_ptr<RecordIterator<ItemBlock>> columns =
            reader_->createColumnIterator(allDimensions_.get(), &inIdOrder);
        if (columns) {
            auto presence =
                std::make_unique<PresenceSets>(ReadItemPresence(*columns, allDimensions_->count()));
            // None read is not kept: the next layout asks again.
            if (presence->count() > 0)
                itemPresence_ = std::move(presence);
        }
        // The columns read for the sets took five times the sets' memory, in blocks that a
        // layout of the items, which follows, would not reuse.
        columns.reset();
        ReturnFreedMemory();
    }
    return itemPresence_.get();
}

DataManager::LayoutRun DataManager::scaleItems(const PointDistances& distances, int bonds,
                                               int iterations, std::vector<Point2d>& points) {
    const int result = ScaleDistances(
        distances, bonds, iterations,
        PercentProgress("Placing " + FormatInt(distances.count()) + " items by how alike they are"),
        points);
    if (result == MDS_LAYOUT_CANCELLED)
        return LayoutRun::Cancelled;
    if (result != MDS_LAYOUT_OK) {
        TellLayoutFailure(distances.count(), result);
        return LayoutRun::Failed;
    }
    return LayoutRun::Placed;
}

DataManager::LayoutRun DataManager::scaleAllItems() {
    std::vector<Point2d> points;
    std::string text;
    if (readSideFile(".ios", text) && ReadItemPositions(text, itemCount_, points)) {
        itemPositions_.clear();
        PlaceInOrder(itemPositions_, points);
        return LayoutRun::Placed;
    }
    const PresenceSets* presence = itemPresence();
    if (!presence) {
        itemPositions_.clear();
        return LayoutRun::Failed;
    }
    itemCount_ = static_cast<int>(presence->count());
    const LayoutRun run = scaleItems(PresenceDistances(*presence, kLoneDistance), kAllItemBonds,
                                     kAllItemIterations, points);
    if (run == LayoutRun::Cancelled)
        return run;
    itemPositions_.clear();
    if (run == LayoutRun::Placed) {
        PlaceInOrder(itemPositions_, points);
        writeSideFile(".ios", ItemPositionsText(points));
    }
    return run;
}

bool DataManager::loadItemPositions() {
    if (isEmpty()) {
        itemPositions_.clear();
        return false;
    }
    return scaleAllItems() == LayoutRun::Placed;
}

void DataManager::readItemDistances() {
    sampleImageRow_.clear();
    if (isEmpty() || imageView_.sampleImage() < 0 || imageView_.sampleImage() >= itemCount_)
        return;
    const std::string distances = sideFileOnDisk(".iov");
    if (!distances.empty() &&
        ReadDistanceRow(distances, imageView_.sampleImage(), itemCount_, sampleImageRow_))
        return;
    // Without an .iov, or with one that does not fit the items (cut short, of another item
    // count, a distance that is not a number): one pass over the items' presence.
    const PresenceSets* presence = itemPresence();
    if (!presence || presence->count() != itemCount_)
        return;
    sampleImageRow_.resize(static_cast<std::size_t>(itemCount_));
    for (long item = 0; item < itemCount_; ++item)
        sampleImageRow_[static_cast<std::size_t>(item)] =
            static_cast<float>(presence->distance(imageView_.sampleImage(), item, kLoneDistance));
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

DataManager::LayoutRun DataManager::scaleSelectedItems() {
    const PresenceSets* presence = itemSelection_.empty() ? nullptr : itemPresence();
    std::vector<long> members;
    for (const auto& entry : itemSelection_) {
        if (presence && entry.first >= 0 && entry.first < presence->count())
            members.push_back(entry.first);
    }
    std::vector<Point2d> points;
    const LayoutRun run =
        members.empty() ? LayoutRun::Placed
                        : scaleItems(PresenceDistances(*presence, kSelectedLoneDistance, members),
                                     kSelectedItemBonds, kSelectedItemIterations, points);
    if (run == LayoutRun::Cancelled)
        return run;
    itemPositions_.clear();
    for (std::size_t i = 0; i < points.size(); ++i)
        itemPositions_[static_cast<int>(members[i])] = points[i];
    return run;
}

bool DataManager::reMdsItems() {
    scaleSelectedItems();
    return true;
}

bool DataManager::itemRainfall() {
    itemPositions_.clear();
    if (imageView_.sampleImage() < 0)
        return false;
    if (sampleImageRow_.empty())
        readItemDistances();
    if (sampleImageRow_.empty())
        return false;
    DrawRainfallX(itemRainfallX_, sampleImageRow_.size());
    for (std::size_t i = 0; i < sampleImageRow_.size(); ++i) {
        itemPositions_[static_cast<int>(i)] = Point2d(
            itemRainfallX_[i], ItemRainfallHeight(sampleImageRow_[i], imageView_.rainfallTime()));
    }
    itemPositions_[imageView_.sampleImage()] = Point2d(0.5, 1.0);
    return true;
}

void DataManager::setItemLayout(ItemLayout layout) {
    if (isEmpty())
        return;
    itemRelayoutSpent_ = false;
    const ItemLayout before = imageView_.itemLayout();
    imageView_.setItemLayout(layout);
    LayoutRun run = LayoutRun::Placed;
    switch (layout) {
    case ItemLayout::All:
    case ItemLayout::Selected:
        // Both show the scaling of every item; the positions of another layout stay until the
        // new ones are there.
        if ((previousItemLayout_ != ItemLayout::All &&
             previousItemLayout_ != ItemLayout::Selected) ||
            itemPositions_.empty())
            run = scaleAllItems();
        break;
    case ItemLayout::SelectedGrid:
        gridItemLayout();
        break;
    case ItemLayout::SelectedReMds:
        run = scaleSelectedItems();
        break;
    case ItemLayout::Rainfall:
    case ItemLayout::SelectedRainfall:
        itemRainfall();
        break;
    }
    // A cancelled layout leaves everything as it was before it was asked for.
    if (run == LayoutRun::Cancelled) {
        imageView_.setItemLayout(before);
        return;
    }
    previousItemLayout_ = layout;
}

bool DataManager::itemPositionsMissing() const {
    // These place the selected items only.
    const ItemLayout layout = imageView_.itemLayout();
    const bool ofSelection =
        layout == ItemLayout::SelectedGrid || layout == ItemLayout::SelectedReMds;
    return !isEmpty() && itemPositions_.empty() && (!ofSelection || !itemSelection_.empty());
}

bool DataManager::needsItemRelayout() const {
    return !itemRelayoutSpent_ && itemPositionsMissing();
}

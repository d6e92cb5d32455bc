// Selections of dimensions and items, the by-name setters of the control frames, and the
// view and sampling settings.

#include "manager/DataManager.h"

#include "basic/DimensionSet.h"
#include "basic/ItemBlock.h"
#include "basic/NumberText.h"
#include "manager/DatasetObserver.h"
#include "manager/QuerySettingsScope.h"

void DataManager::clearLayoutsAndSelections() {
    sampleImage_ = -1;
    sampleImageRow_.clear();
}

bool DataManager::fetchItemValues(int dimension, std::vector<std::pair<int, float>>& values) {
    Dimension* wanted = allDimensions_ ? allDimensions_->at(dimension) : nullptr;
    if (!reader_ || !wanted)
        return false;
    DimensionSet one;
    one.add(wanted);
    QuerySettingsScope scope(settings_);
    scope.allItems();
    std::unique_ptr<ItemIterator> columns = reader_->createColumnIterator(&one, &settings_);
    auto* block = columns ? static_cast<ItemBlock*>(columns->next()) : nullptr;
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
    sampleImage_ = -1;
    sampleImageRow_.clear();
    itemPositions_.clear();
    if (observer_)
        observer_->resetLayouts();
    return true;
}

bool DataManager::filterItemsByValueRange(int dimension, float low, float high) {
    std::vector<std::pair<int, float>> values;
    if (!fetchItemValues(dimension, values))
        return false;
    for (const auto& [item, value] : values) {
        if (value < low || value > high)
            itemSelection_.erase(item);
    }
    int rank = 0;
    if (sampleImage_ >= 0)
        itemSelection_[sampleImage_] = rank++;
    for (auto& [item, itemRank] : itemSelection_) {
        if (item != sampleImage_)
            itemRank = rank++;
    }
    itemPositions_.clear();
    if (observer_)
        observer_->resetLayouts();
    return true;
}

int DataManager::parseItemIndex(const std::string& name) {
    if (name.empty())
        return -1;
    return ParseLeadingInt(std::string_view(name).substr(0, name.find('.')));
}

bool DataManager::setItemIndexByName(const std::string& name, int& index) {
    const int item = parseItemIndex(name);
    itemIndex_ = index = item >= 0 ? item : -1;
    return item >= 0;
}

bool DataManager::setSampleImageByName(const std::string& name, int& index) {
    const int item = parseItemIndex(name);
    sampleImage_ = index = item >= 0 ? item : -1;
    sampleImageRow_.clear();
    return item >= 0;
}

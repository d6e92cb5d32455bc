/*
 * Fills the rows from the data manager's item names and checks them against its names revision.
 */
#include "display/ImageRows.h"

#include "manager/DataManager.h"

bool ImageRows::holds(DataManager& data) const {
    // This is called before the revision is read, so the comparison uses the revision as it stands
    // after this call.
    data.itemNames();
    return valid_ && data_ == &data && namesRevision_ == data.itemNamesRevision();
}

void ImageRows::read(DataManager& data) {
    clear();
    const ItemNames& names = data.itemNames();
    rows_.reserve(names.size());
    for (std::size_t row = 0; row < names.size(); ++row)
        rows_.push_back(Row{names.id(row)});
    valid_ = true;
    data_ = &data;
    namesRevision_ = data.itemNamesRevision();
}

void ImageRows::clear() {
    valid_ = placed_ = thumbnailsStopped_ = false;
    data_ = nullptr;
    rows_.clear();
}

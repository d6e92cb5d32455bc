#include "display/ImageRows.h"

#include "basic/LabelRecord.h"
#include "basic/QuerySettings.h"
#include "manager/DataManager.h"

bool ImageRows::Key::operator==(const Key& other) const {
    return data == other.data && datasetRevision == other.datasetRevision &&
           settingsRevision == other.settingsRevision;
}

ImageRows::Key ImageRows::keyOf(const DataManager& data) {
    return Key{&data, data.datasetRevision(), data.querySettings()->revision()};
}

bool ImageRows::holds(const DataManager& data) const {
    return valid_ && key_ == keyOf(data);
}

// The names source reads one dimension beside the names where the item rows would read the
// whole current list: the same items, in the same order.
void ImageRows::read(DataManager& data) {
    clear();
    const std::unique_ptr<RecordIterator<LabelRecord>> names = data.createItemNameIterator();
    while (const LabelRecord* item = names->next())
        rows_.push_back(Row{item->id(), item->text()});
    valid_ = !rows_.empty();
    if (valid_)
        key_ = keyOf(data);
}

void ImageRows::clear() {
    valid_ = placed_ = false;
    key_ = Key();
    rows_.clear();
}

/*
 * Default behaviour for sources that offer only part of the interface: a plain RecordIterator
 * rather than null for items, a null column iterator, a load that always fails and empty item
 * names.
 */
#include "basic/DataSourceBase.h"

std::unique_ptr<RecordIterator<ItemRecord>>
DataSourceBase::createItemIterator(DimensionSet*, QuerySettings*, bool, bool, int, bool, bool) {
    return std::make_unique<RecordIterator<ItemRecord>>();
}

std::unique_ptr<RecordIterator<ItemBlock>> DataSourceBase::createColumnIterator(DimensionSet*,
                                                                                QuerySettings*) {
    return nullptr;
}

bool DataSourceBase::load(std::istream&, DimensionSet*, int, bool) {
    return false;
}

std::string DataSourceBase::itemName(int) {
    return std::string();
}

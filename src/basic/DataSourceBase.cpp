#include "basic/DataSourceBase.h"

std::unique_ptr<ItemIterator> DataSourceBase::createItemIterator(DimensionSet*, QuerySettings*,
                                                                 bool, bool, int, bool, bool) {
    return std::make_unique<ItemIterator>();
}

std::unique_ptr<ItemIterator> DataSourceBase::createColumnIterator(DimensionSet*, QuerySettings*) {
    return nullptr;
}

bool DataSourceBase::load(std::istream&, DimensionSet*, int, bool) {
    return false;
}

std::string DataSourceBase::itemName(int) {
    return std::string();
}

#include "manager/ItemNames.h"

#include <algorithm>

void ItemNames::clear() {
    ids_.clear();
    names_.clear();
}

void ItemNames::add(int id, std::string_view name) {
    ids_.push_back(id);
    names_.add(name);
}

void ItemNames::finish() {
    ids_.shrink_to_fit();
    names_.shrinkToFit();
}

std::size_t ItemNames::rowOfId(int id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? npos : static_cast<std::size_t>(found - ids_.begin());
}

std::size_t ItemNames::rowOfName(std::string_view name) const {
    for (std::size_t row = 0; row < names_.size(); ++row) {
        if (names_[row] == name)
            return row;
    }
    return npos;
}

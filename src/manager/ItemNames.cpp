#include "manager/ItemNames.h"

#include <algorithm>

void ItemNames::clear() {
    ids_.clear();
    ends_.clear();
    text_.clear();
}

void ItemNames::add(int id, std::string_view name) {
    ids_.push_back(id);
    text_.append(name);
    ends_.push_back(text_.size());
}

std::string_view ItemNames::name(std::size_t row) const {
    const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::string_view(text_).substr(begin, ends_[row] - begin);
}

std::size_t ItemNames::rowOfId(int id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? npos : static_cast<std::size_t>(found - ids_.begin());
}

std::size_t ItemNames::rowOfName(std::string_view name) const {
    for (std::size_t row = 0; row < ids_.size(); ++row) {
        if (this->name(row) == name)
            return row;
    }
    return npos;
}

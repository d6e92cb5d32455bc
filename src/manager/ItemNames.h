#pragma once

#include "basic/PackedTexts.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The ids and names of one reading of the items, in the order read, the names packed.
class ItemNames {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void clear();
    void add(int id, std::string_view name);
    // The reading is over: the buffers give back what they hold beyond the names.
    void finish();

    std::size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    int id(std::size_t row) const { return ids_[row]; }
    std::string_view name(std::size_t row) const { return names_[row]; }
    // The row of the item, npos when it was not read.
    std::size_t rowOfId(int id) const;
    // The row of the first item of that name, npos when none has it.
    std::size_t rowOfName(std::string_view name) const;

private:
    std::vector<int> ids_;
    PackedTexts names_;
};

#pragma once

#include "basic/PackedTexts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The ids and names of one reading of the items, in the order read, the names packed. Rows are
// found by a binary search: over the rows themselves when ids or names came in order (a table
// usually gives them so), else over a list of row numbers in their order, made for ids when the
// reading is over and for names on the first search by name; no name is copied for it.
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
    // The first row of the item, npos when it was not read.
    std::size_t rowOfId(int id) const;
    // The row of the first item of that name, npos when none has it.
    std::size_t rowOfName(std::string_view name) const;

private:
    using Rows = std::vector<std::uint32_t>;

    std::vector<int> ids_;
    PackedTexts names_;
    bool idsInOrder_ = true;
    Rows byId_; // the rows by id, ties in row order; empty while the ids are in order
    // The names' order, found on the first search by name: a search may come per frame, the
    // sort of a million names unordered would cost every open.
    mutable bool namesOrderKnown_ = false;
    mutable bool namesInOrder_ = false;
    mutable Rows byName_;
};

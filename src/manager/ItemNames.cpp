/*
 * Finds a row by id or by name with a binary search. The search runs over the rows themselves when
 * the ids or names are already sorted, and otherwise over a list of row numbers in sorted order.
 * `finish` must run after the last `add` and before `rowOfId`, because it decides the ids' order
 * and builds `byId_`. `rowOfName` decides the names' order on its first call and keeps that answer
 * until `finish` or `clear` resets it.
 */
#include "manager/ItemNames.h"

#include <algorithm>
#include <numeric>

namespace {

// The rows 0 .. count - 1 ordered by `less`, equal ones in row order.
template <class Less> std::vector<std::uint32_t> RowsInOrder(std::size_t count, Less less) {
    std::vector<std::uint32_t> rows(count);
    std::iota(rows.begin(), rows.end(), 0u);
    // The sort is stable, so equal keys keep row order and the search meets the lowest row first.
    // For example, ids {5, 3, 5} give {1, 0, 2}.
    std::stable_sort(rows.begin(), rows.end(), less);
    return rows;
}

// The first position i in 0 .. count - 1 whose row, rowAt(i), is not below what is looked for;
// count when there is none. The rows at the positions ascend.
template <class RowAt, class Below>
std::size_t FirstNotBelow(std::size_t count, RowAt rowAt, Below below) {
    std::size_t low = 0, high = count;
    while (low < high) {
        // Taking half the gap instead of (low + high) / 2 keeps the sum from overflowing size_t.
        const std::size_t middle = low + (high - low) / 2;
        if (below(rowAt(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

void ItemNames::clear() {
    ids_.clear();
    names_.clear();
    idsInOrder_ = true;
    byId_.clear();
    namesOrderKnown_ = false;
    byName_.clear();
}

void ItemNames::add(int id, std::string_view name) {
    ids_.push_back(id);
    names_.add(name);
}

void ItemNames::finish() {
    ids_.shrink_to_fit();
    names_.shrinkToFit();
    idsInOrder_ = std::is_sorted(ids_.begin(), ids_.end());
    byId_.clear();
    // With sorted ids, `byId_` stays empty and `rowAt` takes a position as its own row.
    if (!idsInOrder_)
        byId_ = RowsInOrder(ids_.size(),
                            [this](std::uint32_t a, std::uint32_t b) { return ids_[a] < ids_[b]; });
    // The names may have changed since the last search, so their order is found again on the next
    // `rowOfName`.
    namesOrderKnown_ = false;
    byName_.clear();
}

std::size_t ItemNames::rowOfId(int id) const {
    const auto rowAt = [this](std::size_t i) -> std::size_t { return idsInOrder_ ? i : byId_[i]; };
    const std::size_t i =
        FirstNotBelow(ids_.size(), rowAt, [this, id](std::size_t row) { return ids_[row] < id; });
    // Position i holds the first id not below `id`, so it is a match only when equal. With ids {3,
    // 5, 5}, 5 gives row 1, and 4 lands on 5 and gives npos.
    return i < ids_.size() && ids_[rowAt(i)] == id ? rowAt(i) : npos;
}

std::size_t ItemNames::rowOfName(std::string_view name) const {
    const std::size_t count = names_.size();
    if (!namesOrderKnown_) {
        namesInOrder_ = true;
        // The scan stops at the first name below its predecessor; equal neighbours still count as
        // in order.
        for (std::size_t row = 1; row < count && namesInOrder_; ++row)
            namesInOrder_ = !(names_[row] < names_[row - 1]);
        if (!namesInOrder_)
            byName_ = RowsInOrder(
                count, [this](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
        namesOrderKnown_ = true;
    }
    const auto rowAt = [this](std::size_t i) -> std::size_t {
        return namesInOrder_ ? i : byName_[i];
    };
    const std::size_t i =
        FirstNotBelow(count, rowAt, [this, name](std::size_t row) { return names_[row] < name; });
    return i < count && names_[rowAt(i)] == name ? rowAt(i) : npos;
}

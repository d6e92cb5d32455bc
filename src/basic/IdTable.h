#pragma once

#include <cstddef>
#include <map>
#include <vector>

// Values by int id, walked in ascending id order. Ids from 0 up to a bound that follows the
// count lie in a flat array, so that a million items' positions cost their values and a bit
// each rather than a tree node each. Other ids (negative ones, or the mixed-radix indexes of
// bins, which may be far apart) lie in an ordered map, so that a few large ids never make an
// array as long as they are.
template <class T> class IdTable {
public:
    const T* find(int id) const {
        if (inDense(id))
            return present_[static_cast<std::size_t>(id)] ? &dense_[static_cast<std::size_t>(id)]
                                                          : nullptr;
        const auto found = sparse_.find(id);
        return found == sparse_.end() ? nullptr : &found->second;
    }
    bool contains(int id) const { return find(id) != nullptr; }

    // Stores or overwrites the value of the id.
    void set(int id, const T& value) {
        if (!inDense(id) && wantsDense(id))
            growDense(id);
        if (!inDense(id)) {
            sparse_[id] = value;
            return;
        }
        const auto at = static_cast<std::size_t>(id);
        if (!present_[at]) {
            present_[at] = true;
            ++denseCount_;
        }
        dense_[at] = value;
    }

    void erase(int id) {
        if (!inDense(id)) {
            sparse_.erase(id);
            return;
        }
        const auto at = static_cast<std::size_t>(id);
        if (present_[at]) {
            present_[at] = false;
            --denseCount_;
        }
    }

    // Hands the array's memory back as well: the next dataset may hold far fewer ids.
    void clear() {
        std::vector<T>().swap(dense_);
        std::vector<bool>().swap(present_);
        denseCount_ = 0;
        sparse_.clear();
    }

    std::size_t size() const { return denseCount_ + sparse_.size(); }
    bool empty() const { return size() == 0; }

    // Calls visit(id, value) for every id in ascending order.
    template <class Visit> void forEach(Visit visit) const {
        const auto firstUnsigned = sparse_.lower_bound(0);
        for (auto entry = sparse_.begin(); entry != firstUnsigned; ++entry)
            visit(entry->first, entry->second);
        for (std::size_t id = 0; id < dense_.size(); ++id) {
            if (present_[id])
                visit(static_cast<int>(id), dense_[id]);
        }
        // Every id left in the map lies beyond the array.
        for (auto entry = firstUnsigned; entry != sparse_.end(); ++entry)
            visit(entry->first, entry->second);
    }

private:
    bool inDense(int id) const { return id >= 0 && static_cast<std::size_t>(id) < dense_.size(); }
    // The array stays at most about twice as long as the ids stored.
    std::size_t denseBound() const { return 2 * (size() + 1) + kSmallArray; }
    bool wantsDense(int id) const { return id >= 0 && static_cast<std::size_t>(id) < denseBound(); }

    // Lengthens the array past the id (doubling, within the bound) and moves the ids it now
    // covers out of the map.
    void growDense(int id) {
        std::size_t length = dense_.size() * 2;
        if (length > denseBound())
            length = denseBound();
        if (length < static_cast<std::size_t>(id) + 1)
            length = static_cast<std::size_t>(id) + 1;
        const int oldEnd = static_cast<int>(dense_.size());
        dense_.resize(length);
        present_.resize(length, false);
        const auto from = sparse_.lower_bound(oldEnd);
        const auto to = sparse_.lower_bound(static_cast<int>(length));
        for (auto entry = from; entry != to; ++entry) {
            dense_[static_cast<std::size_t>(entry->first)] = entry->second;
            present_[static_cast<std::size_t>(entry->first)] = true;
            ++denseCount_;
        }
        sparse_.erase(from, to);
    }

    static constexpr std::size_t kSmallArray = 64;

    std::vector<T> dense_;
    std::vector<bool> present_;
    std::size_t denseCount_ = 0;
    std::map<int, T> sparse_;
};

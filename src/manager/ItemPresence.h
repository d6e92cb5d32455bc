#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DistanceTriangle;
class ItemBlock;
template <class Record> class RecordIterator;

// In which dimensions each item is present (its normalized value lies above one half), read
// from the column blocks of the dimensions, and the item distances that follow: items alike
// share most of the dimensions they are present in.
class ItemPresence {
public:
    // Reads every block of `columns`. The items are the block positions of the first block,
    // or, given `positions`, those positions in that order; a position that a block lacks is
    // absent from that dimension.
    explicit ItemPresence(RecordIterator<ItemBlock>& columns,
                          const std::vector<int>* positions = nullptr);
    // No items.
    ItemPresence() = default;

    int count() const { return static_cast<int>(counts_.size()); }
    // In how many dimensions item a is present.
    int presentCount(int a) const { return counts_[static_cast<std::size_t>(a)]; }
    // 1 - (s / present(a) + s / present(b)) / 2 with s the dimensions both are present in; 0
    // when neither is present anywhere; `lone` when only one is.
    double distance(int a, int b, double lone) const;
    // The distances of every pair, for count() points.
    void fill(DistanceTriangle& triangle, double lone) const;
    // The .iov file: line a holds the distances of item a to every item, each followed by a
    // blank. False, with the path as it was, when it cannot be written.
    bool writeRows(const std::string& path, double lone) const;

private:
    int shared(int a, int b) const;

    // Bit d % 64 of planes_[d / 64][a]: item a is present in dimension d.
    std::vector<std::vector<std::uint64_t>> planes_;
    std::vector<int> counts_;
};

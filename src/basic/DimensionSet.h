#pragma once

#include "basic/ItemIterator.h"

#include <iosfwd>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class Dimension;

// An ordered list of dimensions that does not own them: the same dimension may stand in
// several sets. It reads and writes the dimension description and range lines of a dataset
// file.
class DimensionSet {
public:
    DimensionSet() = default;
    DimensionSet(const DimensionSet&) = delete;
    DimensionSet& operator=(const DimensionSet&) = delete;

    void add(Dimension* dimension) { dimensions_.push_back(dimension); }
    void append(Dimension* dimension) { add(dimension); }
    void removeLast();
    int count() const { return static_cast<int>(dimensions_.size()); }
    // Null outside 0 .. count - 1.
    Dimension* at(int i) const;
    // Yields the dimensions in order; the end is the count at this call.
    std::unique_ptr<ElementIterator<Dimension>> createIterator() const;
    // Exact match; null for an empty text or when none matches.
    Dimension* findByName(std::string_view name) const;
    // The first dimension of the id; in constant time for a dimension whose id was set before it
    // was added (a set of 100,000 dimensions is looked through for each of them).
    Dimension* findById(int id) const;

    // Reads n descriptions, then a range line per dimension read. Ids are 0 .. n - 1. False,
    // with the set as it was, when n < 1 or the stream ends before all n descriptions and
    // range lines are read.
    bool read(std::istream& in, int n);
    void write(std::ostream& out) const;
    // True when the last read left some dimension's range open.
    bool rangesUnknown() const { return rangesUnknown_; }

    Dimension* currentDimension() const { return current_; }
    void setCurrentDimension(Dimension* dimension) { current_ = dimension; }
    // The similarity of two axes; the same for every pair.
    double similarity(int, int) const { return 1.0; }

    // For the owner of the dimensions: deletes every dimension and empties the set.
    void deleteDimensions();

private:
    void forgetPositions();

    std::vector<Dimension*> dimensions_;
    // The position of each id, for the dimensions up to indexed_, filled as lookups need it.
    mutable std::unordered_map<int, std::size_t> positions_;
    mutable std::size_t indexed_ = 0;
    Dimension* current_ = nullptr;
    bool rangesUnknown_ = false;
};

/*
 * Builds, looks up and stores the dimensions of a dataset file. read makes one dimension per
 * description token and then has each read its own range line. findById keeps a lazy
 * id-to-position index, which every change to the list resets through forgetPositions.
 */
#include "basic/DimensionSet.h"

#include "basic/DateDimension.h"
#include "basic/NominalDimension.h"
#include "basic/NumericDimension.h"
#include "basic/ReadFailure.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace {

class DimensionIterator : public ElementIterator<Dimension> {
public:
    // The end is fixed here, so dimensions added later are not yielded.
    explicit DimensionIterator(const DimensionSet* set) : set_(set), end_(set->count()) {}
    Dimension* next() override { return index_ < end_ ? set_->at(index_++) : nullptr; }
    bool isDone() override { return index_ >= end_; }

private:
    const DimensionSet* set_;
    int index_ = 0;
    int end_;
};

// The kind named by a description token, and whether the name is the next token.
Dimension* makeDimension(const std::string& token, bool& namedByNextToken) {
    namedByNextToken = true;
    if (token.find("N:") != std::string::npos)
        return new NominalDimension;
    if (token.find("T:") != std::string::npos)
        return new DateDimension;
    if (token.find("B:") != std::string::npos)
        return new BinaryDimension;
    namedByNextToken = false;
    return new NumericDimension;
}

const char* descriptionMarker(int type) {
    // The trailing blank makes read see the marker and the name as two tokens.
    switch (type) {
    case Dimension::NominalType:
        return "N: ";
    case Dimension::DateType:
        return "T: ";
    case Dimension::BinaryType:
        return "B: ";
    default:
        return "";
    }
}

} // namespace

void DimensionSet::removeLast() {
    // The dimension is not deleted, since the set does not own it. The index is reset because
    // indexed_ may now exceed the size.
    if (!dimensions_.empty())
        dimensions_.pop_back();
    forgetPositions();
}

Dimension* DimensionSet::at(int i) const {
    return i >= 0 && i < count() ? dimensions_[i] : nullptr;
}

std::unique_ptr<ElementIterator<Dimension>> DimensionSet::createIterator() const {
    return std::make_unique<DimensionIterator>(this);
}

Dimension* DimensionSet::findByName(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (Dimension* dimension : dimensions_) {
        if (dimension->name() == name)
            return dimension;
    }
    return nullptr;
}

Dimension* DimensionSet::findById(int id) const {
    // emplace keeps the first position of a repeated id, which matches the "first dimension" rule.
    for (; indexed_ < dimensions_.size(); ++indexed_)
        positions_.emplace(dimensions_[indexed_]->id(), indexed_);
    const auto found = positions_.find(id);
    // Positions are checked again because an id may have been changed by setId after indexing. For
    // example, a dimension indexed with id 7 and later set to 9 makes a lookup of 7 fall through
    // to the scan.
    if (found != positions_.end() && dimensions_[found->second]->id() == id)
        return dimensions_[found->second];
    // None, or an id given after the dimension was added: looked for one by one.
    for (Dimension* dimension : dimensions_) {
        if (dimension->id() == id)
            return dimension;
    }
    return nullptr;
}

void DimensionSet::forgetPositions() {
    positions_.clear();
    indexed_ = 0;
}

bool DimensionSet::read(std::istream& in, int n) {
    if (n < 1) {
        ReportReadFailure(std::max(1, CurrentLine(in) - 1),
                          "the header gives no dimension count (a number above 0)");
        return false;
    }
    const size_t first = dimensions_.size();
    // Only the dimensions this call created are deleted, so the ones already in the set survive a
    // failed read.
    auto fail = [&] {
        for (size_t i = first; i < dimensions_.size(); ++i)
            delete dimensions_[i];
        dimensions_.resize(first);
        forgetPositions();
        return false;
    };
    for (int i = 0; i < n; ++i) {
        std::string token;
        bool namedByNextToken = false;
        if (in >> token) {
            Dimension* dimension = makeDimension(token, namedByNextToken);
            dimensions_.push_back(dimension);
        }
        // A failed name read after a marker leaves the new dimension in the list, and fail then
        // deletes it.
        if (!in || (namedByNextToken && !(in >> token))) {
            ReportReadFailure(CurrentLine(in), "the file ends after " + std::to_string(i) + " of " +
                                                   std::to_string(n) + " dimension names");
            return fail();
        }
        Dimension* dimension = dimensions_.back();
        dimension->setName(token);
        dimension->setId(i);
    }
    // This skips the rest of the last description line, so that the range lines start on a fresh
    // line.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    bool unknown = false;
    for (size_t i = first; i < dimensions_.size(); ++i) {
        if (!dimensions_[i]->read(in))
            return fail();
        unknown = unknown || dimensions_[i]->rangeUnknown();
    }
    // The flag changes only when every range line is read.
    rangesUnknown_ = unknown;
    return true;
}

void DimensionSet::write(std::ostream& out) const {
    for (const Dimension* dimension : dimensions_)
        out << descriptionMarker(dimension->type()) << dimension->name() << '\n';
    for (const Dimension* dimension : dimensions_)
        dimension->write(out);
}

void DimensionSet::deleteDimensions() {
    for (Dimension* dimension : dimensions_)
        delete dimension;
    dimensions_.clear();
    forgetPositions();
    // current_ may point to a deleted dimension.
    current_ = nullptr;
}

#include "database/ItemLineReader.h"

#include "basic/TextTokens.h"

#include <istream>

ItemLineReader::ItemLineReader(std::istream& in, int dimensionCount, bool hasNames)
    : in_(in), dimensionCount_(dimensionCount), first_(hasNames ? 1 : 0) {}

bool ItemLineReader::next() {
    if (!ReadNonBlankLine(in_, line_)) {
        error_ = "the file ends after " + std::to_string(linesRead_) + " item lines";
        return false;
    }
    ++linesRead_;
    tokens_ = SplitTokens(line_, kListSeparators);
    const size_t wanted = first_ + static_cast<size_t>(dimensionCount_);
    if (tokens_.size() < wanted) {
        error_ = "item line " + std::to_string(linesRead_) + " holds " +
                 std::to_string(tokens_.size()) + " values instead of " + std::to_string(wanted);
        return false;
    }
    name_ = first_ ? tokens_[0] : std::string_view();
    error_.clear();
    return true;
}

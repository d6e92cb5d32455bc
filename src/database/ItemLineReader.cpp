/*
 * Splits the flat file's item lines into tokens for the import, counting the item lines read and,
 * where the stream can tell, the file line each came from, so that a failure can name either.
 */
#include "database/ItemLineReader.h"

#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"

#include <istream>

// line_ starts one below the stream's current line, so the first line read counts as that line; a
// negative start stays negative and marks the file line as unknown.
ItemLineReader::ItemLineReader(std::istream& in, int dimensionCount, bool hasNames)
    : in_(in), dimensionCount_(dimensionCount), first_(hasNames ? 1 : 0),
      line_(CurrentLine(in) - 1) {}

bool ItemLineReader::next() {
    bool found = false;
    // Blank lines are consumed and still advance the file line, so line_ stays true to the file
    // while linesRead_ counts item lines only.
    while (!found && std::getline(in_, text_)) {
        found = text_.find_first_not_of(kBlankSeparators) != std::string::npos;
        if (line_ >= 0)
            ++line_;
    }
    if (!found) {
        error_ = "the file ends after " + std::to_string(linesRead_) + " item lines";
        return false;
    }
    ++linesRead_;
    tokens_ = SplitTokens(text_, kListSeparators);
    const size_t wanted = first_ + static_cast<size_t>(dimensionCount_);
    if (tokens_.size() < wanted) {
        error_ = where() + "holds " + std::to_string(tokens_.size()) + " values instead of " +
                 std::to_string(wanted);
        return false;
    }
    name_ = first_ ? tokens_[0] : std::string_view();
    error_.clear();
    return true;
}

std::string ItemLineReader::where() const {
    // Only a file line above 0 is named; otherwise the item line's own count is.
    if (line_ > 0)
        return "line " + std::to_string(line_) + ": the item line ";
    return "item line " + std::to_string(linesRead_) + " ";
}

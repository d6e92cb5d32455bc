/*
 * Turns the lines of a chunked stream into checked items. nextLine cuts lines out of the current
 * chunk, split breaks a line into token views, and check counts the tokens and parses every
 * numeric or binary value into numbers_. next runs these in that order and skips blank lines; a
 * refused line stops it with the reason in error_. Tokens and the name point into the chunk, so
 * they hold only until the next line is taken.
 */
#include "basic/ItemRowReader.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/NumberText.h"
#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Adds a plural s unless n is 1: Count(1, "item") is "1 item" and Count(0, "row") is "0 rows".
std::string Count(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

// Seeks to the end and back, so the read position is left where it was; a stream that cannot
// report or restore its position gives -1.
long long RemainingBytes(std::istream& in) {
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1))
        return -1;
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end == std::streampos(-1) || !in)
        return -1;
    return static_cast<long long>(end - here);
}

ItemRowReader::ItemRowReader(std::istream& in, const DimensionSet& dimensions, bool hasNames,
                             int itemCount, size_t chunkSize)
    : chunks_(in, chunkSize), dimensions_(dimensions), hasNames_(hasNames), itemCount_(itemCount),
      first_(hasNames ? 1 : 0) {
    // Lines are numbered from the stream's current line. line_ starts one before it so the first
    // nextLine lands on it, and a result of 0 or less marks the numbers as unknown.
    const int first = CurrentLine(in);
    lineKnown_ = first > 0;
    line_ = first - 1;
    for (int i = 0; i < dimensions.count(); ++i) {
        const int type = dimensions.at(i)->type();
        numeric_.push_back(type == Dimension::NumericType || type == Dimension::BinaryType);
    }
    numbers_.resize(numeric_.size());
}

bool ItemRowReader::nextLine(std::string_view& line) {
    size_t scanned = 0; // bytes of the line looked at already, none of them a line end
    for (;;) {
        const char* start = chunks_.data() + pos_;
        const size_t available = chunks_.size() - pos_;
        // The search resumes past the bytes already scanned, so a line spread over several refills
        // is not searched again from its start.
        const void* lineEnd = std::memchr(start + scanned, '\n', available - scanned);
        if (lineEnd) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(lineEnd) - start);
            line = std::string_view(start, length);
            pos_ += length + 1;
            ++line_;
            return true;
        }
        scanned = available;
        // No line end is left in the chunk, so the unfinished bytes from pos_ are kept and more is
        // read after them; when nothing more comes, they become the last line.
        if (!chunks_.exhausted()) {
            const bool more = chunks_.refill(pos_); // which moves the line to the front
            pos_ = 0;
            if (more)
                continue;
        }
        // Only an empty remainder means the end; a last line without a newline is still returned
        // and counted.
        if (available == 0)
            return false;
        line = std::string_view(chunks_.data() + pos_, available); // without a line end
        pos_ += available;
        ++line_;
        return true;
    }
}

bool ItemRowReader::next() {
    error_.clear();
    // Stops at the header's count with error_ empty, so leftover rows are never taken as items.
    if (itemsRead_ >= itemCount_)
        return false;
    do {
        std::string_view line;
        if (!nextLine(line))
            return refuse("the file ends after " + std::to_string(itemsRead_) + " of " +
                          Count(static_cast<size_t>(itemCount_), "item"));
        if (!split(line))
            return false;
    } while (tokens_.empty()); // a blank line
    if (!check())
        return false;
    name_ = hasNames_ ? tokens_[0] : std::string_view();
    ++itemsRead_;
    return true;
}

int ItemRowReader::rowsLeftUnread() {
    int rows = 0, first = 0;
    std::string_view line;
    while (nextLine(line)) {
        if (std::all_of(line.begin(), line.end(), IsBlankSeparator))
            continue;
        if (rows++ == 0)
            first = line_;
    }
    if (rows > 0)
        line_ = first;
    return rows;
}

std::string ItemRowReader::rowsLeftUnreadText() {
    const int rows = rowsLeftUnread();
    if (rows == 0)
        return "";
    return Count(static_cast<size_t>(rows), "row") + " after the " +
           Count(static_cast<size_t>(itemCount_), "item") + " that the header counts " +
           (rows == 1 ? "is" : "are") + " not read";
}

bool ItemRowReader::split(std::string_view line) {
    tokens_.clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    for (;;) {
        while (p < end && IsBlankSeparator(*p))
            ++p;
        if (p == end)
            break;
        const char* const start = p;
        while (p < end && !IsBlankSeparator(*p))
            ++p;
        tokens_.emplace_back(start, static_cast<size_t>(p - start));
    }
    // More than one blank-separated token marks a line whose commas belong to its values;
    // commaHint relies on this.
    blankSeparated_ = tokens_.size() > 1;
    if (tokens_.size() != 1)
        return true;
    // A line without blanks: its values are separated by commas.
    const std::string_view whole = tokens_[0];
    tokens_.clear();
    for (size_t pos = 0;;) {
        // Each comma ends a value. "1,,3" is refused at value 2, "1,2," is refused at value 3, and
        // a token with no comma stays one value.
        const size_t comma = whole.find(',', pos);
        tokens_.push_back(whole.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
        if (tokens_.back().empty())
            return refuse("value " + std::to_string(tokens_.size()) +
                          " of the item line is empty (a comma follows a comma or ends the line)");
        if (comma == std::string_view::npos)
            return true;
        pos = comma + 1;
    }
}

// The line holds a name when the file has names, then a value for every dimension, and every
// value of a number column is a number.
bool ItemRowReader::check() {
    // With names and 3 dimensions a line must hold 4 tokens, and token 0 is the name.
    const size_t wanted = first_ + numeric_.size();
    if (tokens_.size() != wanted) {
        std::string reason = "the item line holds " + Count(tokens_.size(), "value") +
                             " instead of " + std::to_string(wanted);
        if (hasNames_)
            reason += " (a name and " + Count(numeric_.size(), "value") + ")";
        return refuse(reason + commaHint());
    }
    for (size_t i = 0; i < numeric_.size(); ++i) {
        if (!numeric_[i])
            continue;
        const std::string_view token = tokens_[first_ + i];
        const char* const last = token.data() + token.size();
        const auto [end, error] = ReadPlainNumber(token.data(), last, numbers_[i]);
        const char* why = nullptr;
        // Trailing characters make a token not a number even when out of range was reported. Only
        // a fully parsed token reaches the range and finiteness checks, so a parsed "nan" or "inf"
        // is refused last.
        if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
            why = " is not a number (";
        else if (error == std::errc::result_out_of_range)
            why = " lies beyond the range of numbers (";
        // A missing value is refused as an empty one is, on every road alike.
        else if (!std::isfinite(numbers_[i]))
            why = " is not a finite number (";
        if (why)
            return refuse(QuotedForMessage(std::string(token)) + why +
                          dimensions_.at(static_cast<int>(i))->name() + ")" + commaHint());
    }
    return true;
}

// Commas in the values of a line that holds blanks may have been meant to separate them.
std::string ItemRowReader::commaHint() const {
    const bool commas = std::any_of(tokens_.begin(), tokens_.end(), [](std::string_view token) {
        return token.find(',') != std::string_view::npos;
    });
    return blankSeparated_ && commas
               ? ": a line that holds blanks separates its values by blanks only, not by commas"
               : "";
}

bool ItemRowReader::refuse(std::string reason) {
    error_ = std::move(reason);
    return false;
}

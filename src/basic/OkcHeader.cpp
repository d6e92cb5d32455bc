/*
 * Parses the first line of a dataset file into the dimension count, item count and optional image
 * folder, checking the counts' spelling before converting them and the item count's sign after.
 */
#include "basic/OkcHeader.h"

#include "basic/NumberText.h"
#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"

#include <istream>

namespace {

// Decimal digits after an optional sign.
bool IsWholeNumber(std::string_view token) {
    const size_t first = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    return first < token.size() &&
           token.find_first_not_of("0123456789", first) == std::string_view::npos;
}

} // namespace

bool ReadOkcHeader(std::istream& in, OkcHeader& header) {
    std::string line;
    if (!std::getline(in, line)) {
        ReportReadFailure(1, "the file is empty: no header \"dimensions items [image folder]\"");
        return false;
    }
    const auto tokens = SplitTokens(WithoutByteOrderMark(line), kListSeparators);
    // Reset first so that counts and folder the line does not give keep their defaults rather than
    // earlier values.
    header = OkcHeader();
    // A count that reads as some other number than it says ("0x10" as 0) would open a
    // dataset of other counts than the file holds.
    const char* const what[] = {"dimension count", "item count"};
    for (size_t i = 0; i < 2 && i < tokens.size(); ++i) {
        if (!IsWholeNumber(tokens[i])) {
            ReportReadFailure(1, std::string("the ") + what[i] + " " +
                                     QuotedForMessage(std::string(tokens[i])) +
                                     " is not a whole number");
            return false;
        }
    }
    // Converted only after the check above; a count spelled in digits but too large for int, such
    // as 99999999999, is clamped to INT_MAX by ParseLeadingInt.
    if (tokens.size() > 0)
        header.dimensionCount = ParseLeadingInt(tokens[0]);
    if (tokens.size() > 1)
        header.itemCount = ParseLeadingInt(tokens[1]);
    if (tokens.size() > 2) {
        header.imageFolder = std::string(tokens[2]);
        header.hasNames = true;
    }
    // An item count of "-5" passes the whole-number check and is refused only here.
    return ItemCountValid(header.itemCount);
}

bool ItemCountValid(int itemCount) {
    if (itemCount >= 0)
        return true;
    ReportReadFailure(1, "the item count " + std::to_string(itemCount) + " is negative");
    return false;
}

#include "basic/OkcHeader.h"

#include "basic/NumberText.h"
#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"

#include <istream>

bool ReadOkcHeader(std::istream& in, OkcHeader& header) {
    std::string line;
    if (!std::getline(in, line)) {
        ReportReadFailure(1, "the file is empty: no header \"dimensions items [image folder]\"");
        return false;
    }
    const auto tokens = SplitTokens(WithoutByteOrderMark(line), kListSeparators);
    header = OkcHeader();
    if (tokens.size() > 0)
        header.dimensionCount = ParseLeadingInt(tokens[0]);
    if (tokens.size() > 1)
        header.itemCount = ParseLeadingInt(tokens[1]);
    if (tokens.size() > 2) {
        header.imageFolder = std::string(tokens[2]);
        header.hasNames = true;
    }
    return ItemCountValid(header.itemCount);
}

bool ItemCountValid(int itemCount) {
    if (itemCount >= 0)
        return true;
    ReportReadFailure(1, "the item count " + std::to_string(itemCount) + " is negative");
    return false;
}

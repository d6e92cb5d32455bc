#include "basic/OkcHeader.h"

#include "basic/NumberText.h"
#include "basic/TextTokens.h"

#include <istream>

bool ReadOkcHeader(std::istream& in, OkcHeader& header) {
    std::string line;
    if (!std::getline(in, line))
        return false;
    const auto tokens = SplitTokens(line, kListSeparators);
    header = OkcHeader();
    if (tokens.size() > 0)
        header.dimensionCount = ParseLeadingInt(tokens[0]);
    if (tokens.size() > 1)
        header.itemCount = ParseLeadingInt(tokens[1]);
    if (tokens.size() > 2) {
        header.imageFolder = std::string(tokens[2]);
        header.hasNames = true;
    }
    return true;
}

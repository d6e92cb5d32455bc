#include "basic/TextTokens.h"

#include <string>

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

void SkipByteOrderMark(std::istream& in) {
    const std::streampos start = in.tellg();
    char bytes[3];
    if (in.read(bytes, sizeof bytes) && std::string_view(bytes, sizeof bytes) == kByteOrderMark)
        return;
    in.clear();
    in.seekg(start);
}

std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    size_t pos = text.find_first_not_of(separators);
    while (pos != std::string_view::npos) {
        size_t end = text.find_first_of(separators, pos);
        if (end == std::string_view::npos)
            end = text.size();
        tokens.push_back(text.substr(pos, end - pos));
        pos = text.find_first_not_of(separators, end);
    }
    return tokens;
}

bool ReadNonBlankLine(std::istream& in, std::string& line) {
    while (std::getline(in, line)) {
        if (line.find_first_not_of(kBlankSeparators) != std::string::npos)
            return true;
    }
    return false;
}

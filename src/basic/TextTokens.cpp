/*
 * Strips a UTF-8 byte-order mark from texts, whole files and streams, and splits text into tokens
 * at runs of separators.
 */
#include "basic/TextTokens.h"

namespace {

bool StartsWithByteOrderMark(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

} // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (StartsWithByteOrderMark(text))
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

void EraseByteOrderMark(std::string& text) {
    if (StartsWithByteOrderMark(text))
        text.erase(0, kByteOrderMark.size());
}

void SkipByteOrderMark(std::istream& in) {
    // Only a stream at its very start can hold the mark; one read from elsewhere is left in place.
    if (in.tellg() != std::streampos(0))
        return;
    char bytes[kByteOrderMark.size()];
    if (in.read(bytes, sizeof bytes) && StartsWithByteOrderMark({bytes, sizeof bytes}))
        return;
    // A short read sets eof and fail, which would make seekg fail too, so the state is cleared
    // before going back to the start.
    in.clear();
    in.seekg(0);
}

void SkipByteOrderMark(FILE* file) {
    if (std::ftell(file) != 0)
        return;
    char bytes[kByteOrderMark.size()];
    if (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes &&
        StartsWithByteOrderMark({bytes, sizeof bytes}))
        return;
    std::fseek(file, 0, SEEK_SET);
}

std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    // Leading and repeated separators yield no empty tokens: ", a,, b" with kListSeparators gives
    // "a" and "b"; an empty text gives none.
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

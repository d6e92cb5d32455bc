/*
 * Checks UTF-8 by walking it one sequence at a time. Text that fails the check is made UTF-8 by
 * reading each byte as Latin-1. This is done either for the whole text or for each blank-separated
 * token on its own.
 */
#include "database/Utf8Text.h"

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed sequence that starts at text[at], or 0.
size_t SequenceLength(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // 0xC0 and 0xC1 are left out because every two-byte form they start is overlong.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF above
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (at + length > text.size())
        return 0;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    return length;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string AsUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    std::string converted;
    // Each byte becomes at most two, so this is the most space the result can need.
    converted.reserve(text.size() * 2);
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            converted += c;
        } else {
            // A byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29
            // = 0xA9.
            converted += static_cast<char>(0xC0 | (byte >> 6));
            converted += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return converted;
}

std::string TokensAsUtf8(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        if (IsBlank(text[at])) {
            while (end < text.size() && IsBlank(text[end]))
                ++end;
            converted.append(text.substr(at, end - at));
        } else {
            while (end < text.size() && !IsBlank(text[end]))
                ++end;
            // Each token is checked on its own, so a valid UTF-8 token stays as it is even beside
            // a Latin-1 one.
            converted += AsUtf8(text.substr(at, end - at));
        }
        at = end;
    }
    return converted;
}

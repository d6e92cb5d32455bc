/*
 * Appends each text to one byte buffer and records where it ends; a lookup slices the buffer
 * between consecutive ends.
 */
#include "basic/PackedTexts.h"

void PackedTexts::clear() {
    bytes_.clear();
    ends_.clear();
}

void PackedTexts::add(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(bytes_.size());
}

void PackedTexts::shrinkToFit() {
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
}

// After adding "ab" and "c", ends_ is {2, 3}, so index 1 is bytes 2 to 3, "c".
std::string_view PackedTexts::operator[](std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts kept one after another in one buffer, in the order added: a million short names take
// their bytes and an offset each, not a string and an allocation each.
class PackedTexts {
public:
    void clear();
    void reserve(std::size_t count) { ends_.reserve(count); }
    void add(std::string_view text);
    // Gives back what the buffers hold beyond the texts.
    void shrinkToFit();

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t index) const;

private:
    std::string bytes_;
    // Where each text ends in bytes_; it begins where the one before ends.
    std::vector<std::size_t> ends_;
};

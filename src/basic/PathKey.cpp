/*
 * Turns a path into a short key: the path is made absolute and normalized, hashed with 32-bit
 * FNV-1a and written as eight hex digits.
 */
#include "basic/PathKey.h"

#include <cstdint>
#include <filesystem>

namespace {

uint32_t Fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string Hex(uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    // Digits are filled from the last place back, so small hashes keep their leading zeros: 0xab
    // becomes "000000ab".
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = digits[value & 15];
    return text;
}

} // namespace

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string PathKey(const std::string& path) {
    return Hex(Fnv1a(AbsolutePath(path)));
}

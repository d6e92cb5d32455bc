#include "layout/PresenceSets.h"

PresenceSets::PresenceSets(long items, int features)
    : words_((features + 63) / 64),
      bits_(static_cast<std::size_t>(items) * static_cast<std::size_t>(words_), 0),
      counts_(static_cast<std::size_t>(items), 0) {}

void PresenceSets::markPresent(long a, int feature) {
    std::uint64_t& word = bits_[static_cast<std::size_t>(a) * words_ + feature / 64];
    const std::uint64_t bit = std::uint64_t(1) << (feature % 64);
    if (!(word & bit)) {
        word |= bit;
        ++counts_[static_cast<std::size_t>(a)];
    }
}

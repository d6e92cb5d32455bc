#include "layout/PresenceSets.h"

PresenceSets::PresenceSets(long items, int features)
    : items_(items), stride_(1 + (features + 63) / 64),
      records_(static_cast<std::size_t>(items) * static_cast<std::size_t>(stride_), 0) {}

void PresenceSets::markPresent(long a, int feature) {
    std::uint64_t* own = &records_[static_cast<std::size_t>(a) * stride_];
    std::uint64_t& word = own[1 + feature / 64];
    const std::uint64_t bit = std::uint64_t(1) << (feature % 64);
    if (!(word & bit)) {
        word |= bit;
        ++own[0];
    }
}

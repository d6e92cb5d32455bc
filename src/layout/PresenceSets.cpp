/*
 * Builds a record per item, a count word followed by feature bits, and for a renumbered layout
 * copies chosen records into one new contiguous set that the new distances own.
 */
#include "layout/PresenceSets.h"

#include <algorithm>

PresenceSets::PresenceSets(long items, int features)
    : items_(items), stride_(1 + (features + 63) / 64),
      records_(static_cast<std::size_t>(items) * static_cast<std::size_t>(stride_), 0) {}

void PresenceSets::markPresent(long a, int feature) {
    std::uint64_t* own = &records_[static_cast<std::size_t>(a) * stride_];
    std::uint64_t& word = own[1 + feature / 64];
    const std::uint64_t bit = std::uint64_t(1) << (feature % 64);
    // The count grows only when the bit is new, so repeated marks leave presentCount unchanged.
    if (!(word & bit)) {
        word |= bit;
        ++own[0];
    }
}

PresenceSets::PresenceSets(const PresenceSets& from, const std::vector<long>& items)
    : items_(static_cast<long>(items.size())), stride_(from.stride_),
      records_(items.size() * static_cast<std::size_t>(stride_)) {
    for (std::size_t a = 0; a < items.size(); ++a) {
        const std::uint64_t* record = from.record(items[a]);
        std::copy(record, record + stride_, &records_[a * stride_]);
    }
}

std::unique_ptr<PointDistances> PresenceDistances::renumbered(std::vector<int> order) const {
    std::vector<long> items(order.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        // Goes through item(), so a subset's points map to the original items; the copy has no
        // member list and point p is its record p.
        items[p] = item(order[p]);
    }
    return std::unique_ptr<PointDistances>(
        new PresenceDistances(std::make_shared<const PresenceSets>(*sets_, items), lone_));
}

#pragma once

#include "layout/PointDistances.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Items as the sets of features each is present in, kept as bits item by item, and the
// distance that follows from what two items share: with s the features both are present in,
// 1 - (s / |a| + s / |b|) / 2, so that items alike share most of the features they have.
class PresenceSets {
public:
    // No items.
    PresenceSets() = default;
    // `items` items present in none of `features` features.
    PresenceSets(long items, int features);
    // The items items[0], items[1], ... of `from`, in that order.
    PresenceSets(const PresenceSets& from, const std::vector<long>& items);

    long count() const { return items_; }
    // Item a is present in feature f (0 <= f < features); marking it again changes nothing.
    void markPresent(long a, int feature);
    // In how many features item a is present.
    int presentCount(long a) const { return static_cast<int>(record(a)[0]); }
    // The distance above; 0 when neither item is present anywhere, `lone` when only one is.
    double distance(long a, long b, double lone) const {
        const int countA = presentCount(a), countB = presentCount(b);
        if (countA > 0 && countB > 0) {
            const double both = shared(a, b);
            return 1.0 - (both / countA + both / countB) / 2.0;
        }
        return countA == 0 && countB == 0 ? 0.0 : lone;
    }

    // Item a's record is read soon.
    void willRead(long a) const { __builtin_prefetch(record(a)); }

private:
    // Asked for millions of times by a layout: inline, and without a library call for the
    // bit count where the processor's own instruction may not be assumed.
    static int bitCount(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
    }
    int shared(long a, long b) const {
        const std::uint64_t* x = record(a);
        const std::uint64_t* y = record(b);
        int both = 0;
        for (int w = 1; w < stride_; ++w) {
            both += bitCount(x[w] & y[w]);
        }
        return both;
    }
    // An item's count and then its bits, side by side, so that a distance reads one cache
    // line of each item.
    const std::uint64_t* record(long a) const {
        return &records_[static_cast<std::size_t>(a) * stride_];
    }

    long items_ = 0;
    int stride_ = 1; // 64-bit words per item: the count, then the bits
    std::vector<std::uint64_t> records_;
};

// The presence distances of all items, or of some of them (point p being item members[p]), for
// a layout; `lone` is the distance of an item present somewhere to one present nowhere. The
// sets must outlive it, unless it holds a copy of its own.
class PresenceDistances : public PointDistances {
public:
    PresenceDistances(const PresenceSets& sets, double lone) : sets_(&sets), lone_(lone) {}
    PresenceDistances(const PresenceSets& sets, double lone, std::vector<long> members)
        : sets_(&sets), lone_(lone), members_(std::move(members)), subset_(true) {}

    long count() const override {
        return subset_ ? static_cast<long>(members_.size()) : sets_->count();
    }
    double between(long i, long j) const override {
        return sets_->distance(item(i), item(j), lone_);
    }
    void fromPoint(long i, const int* others, int count, double* out) const override {
        const long a = item(i);
        for (int c = 0; c < count; ++c) {
            out[c] = sets_->distance(a, item(others[c]), lone_);
        }
    }
    void toPartners(long first, long count, const int* partner, float* out) const override {
        for (long c = 0; c < count; ++c) {
            out[c] = static_cast<float>(sets_->distance(item(first + c), item(partner[c]), lone_));
        }
    }
    void willAsk(const int* points, int count) const override {
        for (int c = 0; c < count; ++c) {
            sets_->willRead(item(points[c]));
        }
    }
    // The items' sets copied in the new order, so that the distances of points near in number
    // read records near in memory.
    std::unique_ptr<PointDistances> renumbered(std::vector<int> order) const override;

private:
    PresenceDistances(std::shared_ptr<const PresenceSets> own, double lone)
        : sets_(own.get()), own_(std::move(own)), lone_(lone) {}
    long item(long point) const {
        return subset_ ? members_[static_cast<std::size_t>(point)] : point;
    }

    const PresenceSets* sets_;
    std::shared_ptr<const PresenceSets> own_;
    double lone_;
    std::vector<long> members_;
    bool subset_ = false;
};

#pragma once

#include "layout/PointDistances.h"

#include <cstdint>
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
// sets must outlive it.
class PresenceDistances : public PointDistances {
public:
    PresenceDistances(const PresenceSets& sets, double lone) : sets_(sets), lone_(lone) {}
    PresenceDistances(const PresenceSets& sets, double lone, std::vector<long> members)
        : sets_(sets), lone_(lone), members_(std::move(members)), subset_(true) {}

    long count() const override {
        return subset_ ? static_cast<long>(members_.size()) : sets_.count();
    }
    double between(long i, long j) const override {
        return subset_ ? sets_.distance(members_[static_cast<std::size_t>(i)],
                                        members_[static_cast<std::size_t>(j)], lone_)
                       : sets_.distance(i, j, lone_);
    }
    void fromPoint(long i, const int* others, int count, double* out) const override {
        if (subset_) {
            const long a = members_[static_cast<std::size_t>(i)];
            for (int c = 0; c < count; ++c) {
                out[c] = sets_.distance(a, members_[static_cast<std::size_t>(others[c])], lone_);
            }
            return;
        }
        for (int c = 0; c < count; ++c) {
            out[c] = sets_.distance(i, others[c], lone_);
        }
    }
    void toPartners(long count, const int* partner, float* out) const override {
        for (long i = 0; i < count; ++i) {
            out[i] = static_cast<float>(
                subset_ ? sets_.distance(members_[static_cast<std::size_t>(i)],
                                         members_[static_cast<std::size_t>(partner[i])], lone_)
                        : sets_.distance(i, partner[i], lone_));
        }
    }

private:
    const PresenceSets& sets_;
    double lone_;
    std::vector<long> members_;
    bool subset_ = false;
};

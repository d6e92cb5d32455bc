#include "layout/IntruderBonds.h"

#include "layout/WorkerPool.h"

#include <algorithm>
#include <cstdint>

namespace {

// Each point looks this many places either way along each curve for its nearest points.
constexpr long kCurveReach = 8;
// The curves through the layout, the grid of each shifted by a third of the layout's extent
// from the one before: points that one curve parts at the edges of its cells, the next one
// rarely parts too (a shift by half finds fewer of the nearest points).
constexpr int kCurves = 2;
// The points taken together in one part of the pool's task.
constexpr long kPartPoints = 1024;
// The most slots a point's search keeps on its stack.
constexpr int kMostSlots = 64;

// The low 16 bits of v spread to the even bits of the result.
uint32_t spread_bits(uint32_t v) {
    v &= 0xffff;
    v = (v | (v << 8)) & 0x00ff00ff;
    v = (v | (v << 4)) & 0x0f0f0f0f;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

// The points in the order of a Z-order curve through the layout's first two coordinates, its
// grid shifted by `shift` of the layout's extent, into order, and each point's place on it into
// place: two curves with grids apart rarely both part points side by side. Ties keep the
// points' order. False when memory runs out.
bool order_along_curve(const float* at, int dims, long n, double shift, MdsArray<int>& order,
                       MdsArray<int>& place) {
    MdsArray<uint64_t> keyed(static_cast<size_t>(n));
    order = MdsArray<int>(static_cast<size_t>(n));
    place = MdsArray<int>(static_cast<size_t>(n));
    if (!keyed.data() || !order.data() || !place.data()) {
        return false;
    }
    const int axes = std::min(dims, 2);
    double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
    for (int d = 0; d < axes; ++d) {
        lo[d] = hi[d] = at[d];
    }
    for (long i = 1; i < n; ++i) {
        for (int d = 0; d < axes; ++d) {
            lo[d] = std::min(lo[d], static_cast<double>(at[i * dims + d]));
            hi[d] = std::max(hi[d], static_cast<double>(at[i * dims + d]));
        }
    }
    const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-30});
    const double scale = 65535.0 / (extent * (1.0 + shift));
    for (long i = 0; i < n; ++i) {
        uint32_t cell[2] = {0, 0};
        for (int d = 0; d < axes; ++d) {
            // A layout that runs away may hold infinities and NaNs, which the check after the
            // passes reports: here they go to the grid's edge.
            const double x = (at[i * dims + d] - lo[d] + shift * extent) * scale;
            cell[d] = x > 0.0 ? static_cast<uint32_t>(std::min(x, 65535.0)) : 0;
        }
        const uint64_t key = spread_bits(cell[0]) | (spread_bits(cell[1]) << 1);
        keyed[static_cast<size_t>(i)] = (key << 32) | static_cast<uint64_t>(i);
    }
    std::sort(keyed.data(), keyed.data() + n);
    for (long p = 0; p < n; ++p) {
        const int i = static_cast<int>(keyed[static_cast<size_t>(p)] & 0xffffffffu);
        order[static_cast<size_t>(p)] = i;
        place[static_cast<size_t>(i)] = static_cast<int>(p);
    }
    return true;
}

// A point's nearest candidates in the layout so far, nearest first.
struct Closest {
    explicit Closest(int capacity) : capacity(capacity) {}

    void offer(float squared, int partner) {
        if (count == capacity && !(squared < squares[count - 1])) {
            return;
        }
        if (std::find(partners, partners + count, partner) != partners + count) {
            return;
        }
        int k = count < capacity ? count++ : count - 1;
        for (; k > 0 && squares[k - 1] > squared; --k) {
            squares[k] = squares[k - 1];
            partners[k] = partners[k - 1];
        }
        squares[k] = squared;
        partners[k] = partner;
    }

    int capacity;
    int count = 0;
    float squares[kMostSlots];
    int partners[kMostSlots];
};

float squared_distance(const float* a, const float* b, int dims) {
    float squared = 0.0f;
    for (int d = 0; d < dims; ++d) {
        const float e = a[d] - b[d];
        squared += e * e;
    }
    return squared;
}

} // namespace

bool find_intruder_bonds(const PointDistances& distances, const BondSweeps& near, const float* at,
                         int dims, IntruderBonds& bonds, WorkerPool& pool) {
    const long n = bonds.n;
    const int slots = std::min(bonds.slots, kMostSlots);
    MdsArray<int> orders[kCurves], places[kCurves];
    for (int c = 0; c < kCurves; ++c) {
        if (!order_along_curve(at, dims, n, c / 3.0, orders[c], places[c])) {
            return false;
        }
    }
    const long parts = (n + kPartPoints - 1) / kPartPoints;
    pool.run(static_cast<int>(parts), [&](int part) {
        const long end = std::min(n, (part + 1) * kPartPoints);
        for (long i = part * kPartPoints; i < end; ++i) {
            Closest closest(slots);
            for (int c = 0; c < kCurves; ++c) {
                const long place = places[c][static_cast<size_t>(i)];
                for (long q = std::max(0L, place - kCurveReach);
                     q <= std::min(n - 1, place + kCurveReach); ++q) {
                    const int j = orders[c][static_cast<size_t>(q)];
                    if (j != i) {
                        closest.offer(
                            squared_distance(at + i * dims, at + static_cast<long>(j) * dims, dims),
                            j);
                    }
                }
            }
            const int* nearest = &near.partner[static_cast<size_t>(i) * near.slots];
            int intruders[kMostSlots];
            int found = 0;
            for (int k = 0; k < closest.count; ++k) {
                if (std::find(nearest, nearest + near.slots, closest.partners[k]) ==
                    nearest + near.slots) {
                    intruders[found++] = closest.partners[k];
                }
            }
            double lengths[kMostSlots];
            distances.fromPoint(i, intruders, found, lengths);
            int* partner = &bonds.partner[static_cast<size_t>(i) * bonds.slots];
            float* given = &bonds.given[static_cast<size_t>(i) * bonds.slots];
            for (int k = 0; k < bonds.slots; ++k) {
                partner[k] = k < found ? intruders[k] : -1;
                given[k] = k < found ? static_cast<float>(lengths[k]) : 0.0f;
            }
        }
    });
    return true;
}

#include "layout/MdsPairSprings.h"

#include "layout/IntruderBonds.h"
#include "layout/MdsDb.h"
#include "layout/MdsLayoutResult.h"
#include "layout/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The share of its error that a pull removes falls geometrically from the first pass to
// the last: large steps settle the layout, small ones average out the random far bonds.
constexpr double kLastShare = 0.001;
// Each pass redraws one in this many far bonds of every point (at least one): drawing
// all of them anew costs a distance per bond, and the layout gains little from it.
constexpr int kRedrawnShare = 8;
// Each point's intruders are sought among this many of its nearest points in the layout, and
// sought again every kIntrudersSoughtEvery passes: the pushes move them within a few passes.
constexpr int kIntruderSlots = 8;
constexpr long kIntrudersSoughtEvery = 4;

// A bounded max-heap of (distance, partner) in one point's rows: its root is the farthest
// of the near bonds kept so far.
struct NearHeap {
    double* distances;
    int* partners;
    int* count;
    int capacity;

    // Bonds by distance, equal distances by partner, so that the order is fixed.
    bool before(int a, int b) const {
        return distances[a] < distances[b] ||
               (distances[a] == distances[b] && partners[a] < partners[b]);
    }
    void swap_slots(int a, int b) {
        std::swap(distances[a], distances[b]);
        std::swap(partners[a], partners[b]);
    }
    void sift_down(int k, int size) {
        for (int child = 2 * k + 1; child < size; k = child, child = 2 * k + 1) {
            if (child + 1 < size && before(child, child + 1)) {
                ++child;
            }
            if (!before(k, child)) {
                return;
            }
            swap_slots(k, child);
        }
    }

    void offer(double d, int partner) {
        if (*count < capacity) {
            int k = (*count)++;
            distances[k] = d;
            partners[k] = partner;
            for (int parent = (k - 1) / 2; k > 0 && before(parent, k);
                 k = parent, parent = (k - 1) / 2) {
                swap_slots(k, parent);
            }
            return;
        }
        distances[0] = d;
        partners[0] = partner;
        sift_down(0, capacity);
    }

    // Heap sort in place: nearest first.
    void sort() {
        for (int end = *count - 1; end > 0; --end) {
            swap_slots(0, end);
            sift_down(0, end);
        }
    }
};

// Points side by side whose near bonds a sweep takes together, and the most whose far bonds go
// to a run of partners.
constexpr long kBlock = 64;
// The far bonds' runs are at most kBlock long and at least this many, so that a point's far
// partners come from many places also among a few thousand points.
constexpr long kFewestRuns = 1024;

// The near bonds' partners are asked for this many points ahead of their pulls.
constexpr long kPrefetchAhead = 8;

// The far bonds of every point, slot by slot: in each slot the points of run r (1 << runShift
// of them side by side) have the partners shift[slot][r] places on, round the end, and slot s
// of point i has its given length at s * n + i.
struct FarBonds {
    FarBonds(long points, int slotCount)
        : n(points), slots(slotCount), runShift(run_shift(points)),
          runs(((points - 1) >> runShift) + 1), shift(static_cast<size_t>(runs) * slotCount),
          given(static_cast<size_t>(points) * slotCount) {}
    bool made() const { return shift.data() && given.data(); }
    int partner(int slot, long i) const {
        const long j = i + shift[static_cast<size_t>(slot) * runs + (i >> runShift)];
        return static_cast<int>(j < n ? j : j - n);
    }
    static int run_shift(long points) {
        int bits = 0;
        while ((2L << bits) <= kBlock && (points >> (bits + 1)) >= kFewestRuns) {
            ++bits;
        }
        return bits;
    }

    long n;
    int slots;
    int runShift;
    long runs;
    MdsArray<long> shift;
    MdsArray<float> given;
};

// A far bond pulls its ends together, when it is longer than given, by this part of the share
// with which it pushes them apart when it is shorter: pushes keep points that are not alike
// out of one another's neighbourhoods, and the weaker pulls let the near bonds draw
// neighbourhoods together, while the pulls still hold the layout's overall shape.
constexpr float kFarPullWeight = 0.4f;

// Moves both ends of one bond toward its given length by half the share of its error:
// halfPull of it when the bond is longer than given, halfPush when it is shorter.
template <int Dims>
inline void pull_pair(float* a, float* b, int dims, float given, float halfPull, float halfPush) {
    const int count = Dims > 0 ? Dims : dims;
    float delta[MDS_MAX_DISPLAY_DIMS];
    float squared = 0.0f;
    for (int k = 0; k < count; ++k) {
        delta[k] = a[k] - b[k];
        squared += delta[k] * delta[k];
    }
    if (!(squared > 0.0f)) {
        return; // coincident ends have no direction to move apart in
    }
    const float error = 1.0f - given / std::sqrt(squared);
    const float r = halfPull * std::max(error, 0.0f) + halfPush * std::min(error, 0.0f);
    for (int k = 0; k < count; ++k) {
        a[k] -= r * delta[k];
        b[k] += r * delta[k];
    }
}

#if defined(__SSE2__)
// Points i and i + 1 pulled by their bonds to p and q side by side when the four are
// different points: neither pull then moves a point of the other, so the positions come out
// bit for bit as from one pull after the other. False, with nothing moved, otherwise, and
// where an end meets its partner (which the pull leaves alone).
inline bool pull_two_pairs(float* at, long i, long p, long q, float given0, float given1,
                           __m128 halfPull, __m128 halfPush) {
    if (p == i + 1 || q == i || p == q) {
        return false;
    }
    float *a = at + 2 * i, *b0 = at + 2 * p, *b1 = at + 2 * q;
    const __m128 ends = _mm_loadu_ps(a);
    __m128 partners = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(b0));
    partners = _mm_loadh_pi(partners, reinterpret_cast<const __m64*>(b1));
    const __m128 delta = _mm_sub_ps(ends, partners);
    const __m128 squares = _mm_mul_ps(delta, delta);
    // Each bond's squared length in both of its lanes.
    const __m128 squared =
        _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 3, 0, 1)));
    if (_mm_movemask_ps(_mm_cmpgt_ps(squared, _mm_setzero_ps())) != 15) {
        return false;
    }
    const __m128 given = _mm_setr_ps(given0, given0, given1, given1);
    const __m128 error = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_div_ps(given, _mm_sqrt_ps(squared)));
    const __m128 r = _mm_add_ps(_mm_mul_ps(halfPull, _mm_max_ps(error, _mm_setzero_ps())),
                                _mm_mul_ps(halfPush, _mm_min_ps(error, _mm_setzero_ps())));
    const __m128 move = _mm_mul_ps(r, delta);
    _mm_storeu_ps(a, _mm_sub_ps(ends, move));
    partners = _mm_add_ps(partners, move);
    _mm_storel_pi(reinterpret_cast<__m64*>(b0), partners);
    _mm_storeh_pi(reinterpret_cast<__m64*>(b1), partners);
    return true;
}
#endif

// Points i and i + 1 pulled by one bond each, side by side where the plane allows it.
template <int Dims>
inline void pull_two(float* at, int dims, long i, long p, long q, float given0, float given1,
                     float halfPull, float halfPush) {
#if defined(__SSE2__)
    if (Dims == 2 &&
        pull_two_pairs(at, i, p, q, given0, given1, _mm_set1_ps(halfPull), _mm_set1_ps(halfPush))) {
        return;
    }
#endif
    pull_pair<Dims>(at + i * dims, at + p * dims, dims, given0, halfPull, halfPush);
    pull_pair<Dims>(at + (i + 1) * dims, at + q * dims, dims, given1, halfPull, halfPush);
}

// The near bonds a block of points at a time, slot by slot across the block and two points
// at a time: neighbouring pulls then rarely share a point, nor wait for one another. The
// partners of points alike lie near them once the points are renumbered, and a block's bonds
// are read in one run. A near bond pulls its ends together, toward a length of 0 rather than
// its given one, the nearer the partner the harder: slot s by (slots - s) / (slots + 1) of the
// share. Neighbours then come out nearest in the layout too, and the far bonds' pushes hold
// them apart. Even the nearest pull leaves its ends apart: ends on top of each other have no
// direction that a push could part them in.
template <int Dims> void sweep_near(float* at, int dims, const BondSweeps& near, float halfMu) {
    const long n = near.n;
    const int k = near.slots;
    // Where the near partners are half of all partners or more, as among a few dozen points,
    // there are no neighbourhoods to draw together: each near bond then pulls its ends toward
    // its given length, all alike, and the layout keeps the distances of its few points.
    const bool toGiven = near_lengths_pulled(n, k);
    for (long first = 0; first < n; first += kBlock) {
        const long end = std::min(n, first + kBlock);
        for (int s = 0; s < k; ++s) {
            const float halfPull =
                toGiven ? halfMu : halfMu * static_cast<float>(k - s) / static_cast<float>(k + 1);
            long i = first;
            for (; i + 1 < end; i += 2) {
                const size_t slot = static_cast<size_t>(i) * k + s;
                // Partners alike need not lie near: ask for theirs a few points ahead.
                if (i + kPrefetchAhead + 1 < end) {
                    __builtin_prefetch(at + near.partner[slot + kPrefetchAhead * k] * dims);
                    __builtin_prefetch(at + near.partner[slot + (kPrefetchAhead + 1) * k] * dims);
                }
                pull_two<Dims>(at, dims, i, near.partner[slot], near.partner[slot + k],
                               toGiven ? near.given[slot] : 0.0f,
                               toGiven ? near.given[slot + k] : 0.0f, halfPull, halfPull);
            }
            if (i < end) {
                const size_t slot = static_cast<size_t>(i) * k + s;
                pull_pair<Dims>(at + i * dims, at + static_cast<long>(near.partner[slot]) * dims,
                                dims, toGiven ? near.given[slot] : 0.0f, halfPull, halfPull);
            }
        }
    }
}

// The far bonds slot by slot, two points at a time, their partners in runs.
template <int Dims> void sweep_far(float* at, int dims, const FarBonds& far, float halfMu) {
    const long n = far.n;
    const float halfPull = kFarPullWeight * halfMu;
    for (int s = 0; s < far.slots; ++s) {
        const float* given = &far.given[static_cast<size_t>(s) * n];
        long i = 0;
        for (; i + 1 < n; i += 2) {
            pull_two<Dims>(at, dims, i, far.partner(s, i), far.partner(s, i + 1), given[i],
                           given[i + 1], halfPull, halfMu);
        }
        if (i < n) {
            pull_pair<Dims>(at + i * dims, at + static_cast<long>(far.partner(s, i)) * dims, dims,
                            given[i], halfPull, halfMu);
        }
    }
}

// The intruder bonds slot by slot, pulled as the far bonds are.
template <int Dims>
void sweep_intruders(float* at, int dims, const IntruderBonds& intruders, float halfMu) {
    const float halfPull = kFarPullWeight * halfMu;
    for (int s = 0; s < intruders.slots; ++s) {
        for (long i = 0; i < intruders.n; ++i) {
            const int partner = intruders.partner[static_cast<size_t>(i) * intruders.slots + s];
            if (partner >= 0) {
                pull_pair<Dims>(at + i * dims, at + static_cast<long>(partner) * dims, dims,
                                intruders.given[static_cast<size_t>(i) * intruders.slots + s],
                                halfPull, halfMu);
            }
        }
    }
}

template <int Dims>
void sweep_all(float* at, int dims, const BondSweeps& near, const FarBonds& far,
               const IntruderBonds* intruders, float halfMu) {
    sweep_near<Dims>(at, dims, near, halfMu);
    sweep_far<Dims>(at, dims, far, halfMu);
    if (intruders) {
        sweep_intruders<Dims>(at, dims, *intruders, halfMu);
    }
}

// Slot `slot` of every run gets a random shift other than none, and its bonds their lengths.
void redraw(const PointDistances& distances, FarBonds& far, int slot, MdsPairRandom& random) {
    const long n = far.n, length = 1L << far.runShift;
    long* shift = &far.shift[static_cast<size_t>(slot) * far.runs];
    float* given = &far.given[static_cast<size_t>(slot) * n];
    int partners[kBlock];
    for (long r = 0; r < far.runs; ++r) {
        shift[r] = 1 + random.below(n - 1);
        const long first = r * length, count = std::min(length, n - first);
        for (long c = 0; c < count; ++c) {
            partners[c] = far.partner(slot, first + c);
        }
        distances.toPartners(first, count, partners, given + first);
    }
}

} // namespace

bool near_lengths_pulled(long points, int slots) {
    return 2L * slots >= points - 1;
}

int near_bond_count(long n, int bonds) {
    return static_cast<int>(std::min<long>(std::max(1, bonds / 2), n - 1));
}

int near_bonds_of_all_pairs(const PointDistances& distances, BondSweeps& near) {
    const long n = near.n;
    const int capacity = near.slots;
    if (capacity < 1) {
        return 1;
    }
    // Point by point while the heaps fill; each heap's root once it is full, side by side:
    // most pairs are turned away by two compares against this array.
    MdsArray<double> heap_distances(static_cast<size_t>(n) * capacity), gate(n);
    MdsArray<int> heap_partners(static_cast<size_t>(n) * capacity), counts(n);
    if (!heap_distances.data() || !gate.data() || !heap_partners.data() || !counts.data()) {
        return 0;
    }
    auto heap_of = [&](long i) {
        return NearHeap{&heap_distances[i * capacity], &heap_partners[i * capacity], &counts[i],
                        capacity};
    };
    std::fill(gate.data(), gate.data() + n, INFINITY);
    std::fill(counts.data(), counts.data() + n, 0);
    for (long i = 1; i < n; ++i) {
        NearHeap own = heap_of(i);
        for (long j = 0; j < i; ++j) {
            const double d = distances.between(i, j);
            if (d < gate[i] || *own.count < capacity) {
                own.offer(d, static_cast<int>(j));
                if (*own.count == capacity) {
                    gate[i] = own.distances[0];
                }
            }
            if (d < gate[j] || counts[j] < capacity) {
                NearHeap other = heap_of(j);
                other.offer(d, static_cast<int>(i));
                if (*other.count == capacity) {
                    gate[j] = other.distances[0];
                }
            }
        }
    }
    for (long i = 0; i < n; ++i) {
        NearHeap heap = heap_of(i);
        heap.sort();
        for (int k = 0; k < capacity; ++k) {
            near.partner[i * capacity + k] = heap.partners[k];
            near.given[i * capacity + k] = static_cast<float>(heap.distances[k]);
        }
    }
    return 1;
}

int pair_spring_passes(const PointDistances& distances, const BondSweeps& near, int bonds,
                       long passes, int dims, double** positions, MdsPairRandom& random,
                       const MdsProgress& progress, double firstShare, Intruders intruders) {
    const long n = near.n;
    if (n < 2 || passes < 1) {
        return MDS_LAYOUT_OK;
    }
    const int far_slots = std::max(1, bonds - near.slots);
    const int refresh = std::max(1, far_slots / kRedrawnShare);
    // The positions side by side in one block of floats, so that a partner costs one cache
    // line and a million points' positions fit in the processor's cache.
    MdsArray<float> packed(static_cast<size_t>(n) * dims);
    // Far bonds; each pass redraws some of them.
    FarBonds far(n, far_slots);
    // Among a few dozen points the near bonds hold every neighbourhood already.
    const bool pushOut = intruders == Intruders::PushedOut && !near_lengths_pulled(n, near.slots);
    std::unique_ptr<IntruderBonds> intruderBonds;
    std::unique_ptr<WorkerPool> pool;
    if (pushOut) {
        intruderBonds = std::make_unique<IntruderBonds>(n, kIntruderSlots);
        pool = std::make_unique<WorkerPool>();
    }
    if (!packed.data() || !far.made() || (intruderBonds && !intruderBonds->made())) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    for (long i = 0; i < n; ++i) {
        for (int d = 0; d < dims; ++d) {
            packed[i * dims + d] = static_cast<float>(positions[i][d]);
        }
    }
    float* at = packed.data();
    for (int slot = 0; slot < far_slots; ++slot) {
        redraw(distances, far, slot, random);
    }
    for (long pass = 0; pass < passes; ++pass) {
        const double t = passes > 1 ? static_cast<double>(pass) / (passes - 1) : 1.0;
        const float halfMu =
            static_cast<float>(0.5 * firstShare * std::pow(kLastShare / firstShare, t));
        if (pass > 0) {
            for (int r = 0; r < refresh; ++r) {
                redraw(distances, far, static_cast<int>((pass * refresh + r) % far_slots), random);
            }
        }
        if (intruderBonds && pass % kIntrudersSoughtEvery == 0 &&
            !find_intruder_bonds(distances, near, at, dims, *intruderBonds, *pool)) {
            return MDS_LAYOUT_OUT_OF_MEMORY;
        }
        if (dims == 2) {
            sweep_all<2>(at, dims, near, far, intruderBonds.get(), halfMu);
        } else {
            sweep_all<0>(at, dims, near, far, intruderBonds.get(), halfMu);
        }
        if (progress && !progress(static_cast<double>(pass + 1) / passes)) {
            return MDS_LAYOUT_CANCELLED;
        }
    }
    for (long i = 0; i < n; ++i) {
        for (int d = 0; d < dims; ++d) {
            positions[i][d] = packed[i * dims + d];
        }
    }
    return MDS_LAYOUT_OK;
}

#include "layout/MdsPairSprings.h"

#include "layout/MdsDb.h"
#include "layout/MdsLayoutResult.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The share of its error that a pull removes falls geometrically from the first pass to
// the last: large steps settle the layout, small ones average out the random far bonds.
constexpr double kFirstShare = 1.0;
constexpr double kLastShare = 0.01;
// Each pass redraws one in this many far bonds of every point (at least one): drawing
// all of them anew costs a distance per bond, and the layout gains little from it.
constexpr int kRedrawnShare = 8;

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

// Moves both ends of one bond toward its given length by the share mu.
template <int Dims> inline void pull_pair(double* a, double* b, int dims, double given, double mu) {
    const int count = Dims > 0 ? Dims : dims;
    double delta[MDS_MAX_DISPLAY_DIMS];
    double squared = 0.0;
    for (int k = 0; k < count; ++k) {
        delta[k] = a[k] - b[k];
        squared += delta[k] * delta[k];
    }
    if (!(squared > 0.0)) {
        return; // coincident ends have no direction to move apart in
    }
    const double r = 0.5 * mu * (1.0 - given / std::sqrt(squared));
    for (int k = 0; k < count; ++k) {
        a[k] -= r * delta[k];
        b[k] += r * delta[k];
    }
}

template <int Dims> void sweep(double* at, int dims, const BondSweeps& bonds, double mu) {
    const long n = bonds.n;
    for (int k = 0; k < bonds.slots; ++k) {
        const int* partner = &bonds.partner[static_cast<size_t>(k) * n];
        const float* given = &bonds.given[static_cast<size_t>(k) * n];
        for (long i = 0; i < n; ++i) {
            pull_pair<Dims>(at + i * dims, at + static_cast<long>(partner[i]) * dims, dims,
                            given[i], mu);
        }
    }
}

#if defined(__SSE2__)
// The given lengths of two bonds side by side, as doubles.
inline __m128d two_lengths(const float* given) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(given))));
}

// Points i and i + 1 pulled by their bonds to p and q side by side when the four are
// different points: neither pull then moves a point of the other, so the positions come out
// bit for bit as from one pull after the other. False, with nothing moved, otherwise, and
// where an end meets its partner (which the pull leaves alone).
inline bool pull_two_pairs(double* at, long i, long p, long q, const float* given, __m128d halfMu) {
    if (p == i + 1 || q == i || p == q) {
        return false;
    }
    double *a0 = at + 2 * i, *a1 = a0 + 2, *b0 = at + 2 * p, *b1 = at + 2 * q;
    const __m128d d0 = _mm_sub_pd(_mm_loadu_pd(a0), _mm_loadu_pd(b0));
    const __m128d d1 = _mm_sub_pd(_mm_loadu_pd(a1), _mm_loadu_pd(b1));
    const __m128d s0 = _mm_mul_pd(d0, d0), s1 = _mm_mul_pd(d1, d1);
    const __m128d squared = _mm_add_pd(_mm_unpacklo_pd(s0, s1), _mm_unpackhi_pd(s0, s1));
    if (_mm_movemask_pd(_mm_cmpgt_pd(squared, _mm_setzero_pd())) != 3) {
        return false;
    }
    const __m128d r = _mm_mul_pd(
        halfMu, _mm_sub_pd(_mm_set1_pd(1.0), _mm_div_pd(two_lengths(given), _mm_sqrt_pd(squared))));
    const __m128d m0 = _mm_mul_pd(_mm_unpacklo_pd(r, r), d0);
    const __m128d m1 = _mm_mul_pd(_mm_unpackhi_pd(r, r), d1);
    _mm_storeu_pd(a0, _mm_sub_pd(_mm_loadu_pd(a0), m0));
    _mm_storeu_pd(b0, _mm_add_pd(_mm_loadu_pd(b0), m0));
    _mm_storeu_pd(a1, _mm_sub_pd(_mm_loadu_pd(a1), m1));
    _mm_storeu_pd(b1, _mm_add_pd(_mm_loadu_pd(b1), m1));
    return true;
}

constexpr long kPrefetchAhead = 16;

// The sweep of the plane, two bonds at a time where they share no point.
template <> void sweep<2>(double* at, int dims, const BondSweeps& bonds, double mu) {
    const long n = bonds.n;
    const __m128d halfMu = _mm_set1_pd(0.5 * mu);
    for (int k = 0; k < bonds.slots; ++k) {
        const int* partner = &bonds.partner[static_cast<size_t>(k) * n];
        const float* given = &bonds.given[static_cast<size_t>(k) * n];
        long i = 0;
        for (; i + 1 < n; i += 2) {
            // The partners come in no order: ask for theirs a few bonds ahead.
            if (i + kPrefetchAhead + 1 < n) {
                __builtin_prefetch(at + 2L * partner[i + kPrefetchAhead]);
                __builtin_prefetch(at + 2L * partner[i + kPrefetchAhead + 1]);
            }
            if (!pull_two_pairs(at, i, partner[i], partner[i + 1], given + i, halfMu)) {
                pull_pair<2>(at + 2 * i, at + 2L * partner[i], dims, given[i], mu);
                pull_pair<2>(at + 2 * i + 2, at + 2L * partner[i + 1], dims, given[i + 1], mu);
            }
        }
        if (i < n) {
            pull_pair<2>(at + 2 * i, at + 2L * partner[i], dims, given[i], mu);
        }
    }
}
#endif

// Slot `slot` of every point gets a random partner other than itself.
void redraw(const PointDistances& distances, BondSweeps& far, int slot, MdsPairRandom& random) {
    const long n = far.n;
    int* partner = &far.partner[static_cast<size_t>(slot) * n];
    float* given = &far.given[static_cast<size_t>(slot) * n];
    for (long i = 0; i < n; ++i) {
        long j = random.below(n - 1);
        j += j >= i;
        partner[i] = static_cast<int>(j);
    }
    distances.toPartners(n, partner, given);
}

} // namespace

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
            near.partner[k * n + i] = heap.partners[k];
            near.given[k * n + i] = static_cast<float>(heap.distances[k]);
        }
    }
    return 1;
}

int pair_spring_passes(const PointDistances& distances, const BondSweeps& near, int bonds,
                       long passes, int dims, double** positions, MdsPairRandom& random,
                       const MdsProgress& progress) {
    const long n = near.n;
    if (n < 2 || passes < 1) {
        return MDS_LAYOUT_OK;
    }
    const int far_slots = std::max(1, bonds - near.slots);
    const int refresh = std::max(1, far_slots / kRedrawnShare);
    // The positions side by side in one block, so that a partner costs one cache line.
    MdsArray<double> packed(static_cast<size_t>(n) * dims);
    // Far bonds; each pass redraws some of them.
    BondSweeps far(n, far_slots);
    if (!packed.data() || !far.made()) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    for (long i = 0; i < n; ++i) {
        std::copy(positions[i], positions[i] + dims, &packed[i * dims]);
    }
    double* at = packed.data();
    for (int slot = 0; slot < far_slots; ++slot) {
        redraw(distances, far, slot, random);
    }
    for (long pass = 0; pass < passes; ++pass) {
        const double t = passes > 1 ? static_cast<double>(pass) / (passes - 1) : 1.0;
        const double mu = kFirstShare * std::pow(kLastShare / kFirstShare, t);
        if (pass > 0) {
            for (int r = 0; r < refresh; ++r) {
                redraw(distances, far, static_cast<int>((pass * refresh + r) % far_slots), random);
            }
        }
        // Bond by bond across all points rather than point by point: neighbouring pulls
        // then rarely share a point and can run side by side.
        if (dims == 2) {
            sweep<2>(at, dims, near, mu);
            sweep<2>(at, dims, far, mu);
        } else {
            sweep<0>(at, dims, near, mu);
            sweep<0>(at, dims, far, mu);
        }
        if (progress && !progress(static_cast<double>(pass + 1) / passes)) {
            return MDS_LAYOUT_CANCELLED;
        }
    }
    for (long i = 0; i < n; ++i) {
        std::copy(&packed[i * dims], &packed[i * dims] + dims, positions[i]);
    }
    return MDS_LAYOUT_OK;
}

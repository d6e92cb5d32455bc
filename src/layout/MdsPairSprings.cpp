#include "layout/MdsPairSprings.h"

#include "layout/GivenDistance.h"
#include "layout/MdsMemory.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of its error that a pull removes falls geometrically from the first pass to
// the last: large steps settle the layout, small ones average out the random far bonds.
constexpr double kFirstShare = 1.0;
constexpr double kLastShare = 0.01;
// Each pass redraws one in this many far bonds of every point (at least one): drawing
// all of them anew costs a cache miss in the matrix per bond, and the layout gains
// little from it.
constexpr int kRedrawnShare = 8;

int near_count(const MdsDb* db) {
    const long others = db->num_points - 1;
    return static_cast<int>(std::min<long>(std::max(1, db->bonds_per_datum / 2), others));
}

// A bounded max-heap of (distance, partner) in one point's bond rows: its root is the
// farthest of the near bonds kept so far.
struct NearHeap {
    double* distances;
    long* partners;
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

    void offer(double d, long partner) {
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

NearHeap heap_of(MdsDb* db, long i, int capacity) {
    return {db->bond_distances->double_rows[i], db->bond_partners->long_rows[i],
            &db->points[i].bond_count, capacity};
}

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

} // namespace

int near_bonds_both_ends(MdsDb* db, double** dist) {
    const long n = db->num_points;
    const int capacity = near_count(db);
    for (long i = 0; i < n; ++i) {
        db->points[i].bond_count = 0;
    }
    if (capacity < 1) {
        return 1;
    }
    // Each heap's root once it is full, side by side: most pairs are turned away by two
    // compares against this array without touching the bond rows.
    MdsArray<double> gate(static_cast<size_t>(n));
    if (!gate.data()) {
        return 0;
    }
    std::fill(gate.data(), gate.data() + n, INFINITY);
    for (long i = 1; i < n; ++i) {
        const double* row = dist[i];
        NearHeap own = heap_of(db, i, capacity);
        for (long j = 0; j < i; ++j) {
            const double d = row[j];
            const bool to_i = d < gate[i] || *own.count < capacity;
            const bool to_j = d < gate[j] || db->points[j].bond_count < capacity;
            if (to_i) {
                own.offer(d, j);
                if (*own.count == capacity) {
                    gate[i] = own.distances[0];
                }
            }
            if (to_j) {
                NearHeap other = heap_of(db, j, capacity);
                other.offer(d, i);
                if (*other.count == capacity) {
                    gate[j] = other.distances[0];
                }
            }
        }
    }
    for (long i = 0; i < n; ++i) {
        heap_of(db, i, capacity).sort();
    }
    return 1;
}

namespace {

// The bonds of one layout bond by bond: slot k of point i at k * n + i, so that a sweep
// over all points reads them in order.
struct BondSweeps {
    explicit BondSweeps(size_t count) : partner(count), given(count) {}
    bool made() const { return partner.data() && given.data(); }
    MdsArray<int> partner;
    MdsArray<double> given;
};

template <int Dims>
void sweep(double* at, int dims, long n, int slots, const BondSweeps& bonds, double mu) {
    for (int k = 0; k < slots; ++k) {
        const int* partner = &bonds.partner[static_cast<size_t>(k) * n];
        const double* given = &bonds.given[static_cast<size_t>(k) * n];
        for (long i = 0; i < n; ++i) {
            pull_pair<Dims>(at + i * dims, at + static_cast<long>(partner[i]) * dims, dims,
                            given[i], mu);
        }
    }
}

} // namespace

int pair_spring_passes(MdsDb* db, double** dist, MdsPairRandom& random) {
    const long n = db->num_points;
    const long passes = db->max_iteration;
    if (n < 2 || passes < 1) {
        return 1;
    }
    const int dims = db->display_dimensions;
    const int near_slots = near_count(db);
    const int far = std::max(1, db->bonds_per_datum - near_slots);
    const int refresh = std::max(1, far / kRedrawnShare);
    // The positions side by side in one block, so that a partner costs one cache line.
    MdsArray<double> packed(static_cast<size_t>(n) * dims);
    BondSweeps near(static_cast<size_t>(near_slots) * n);
    // Far bonds; each pass redraws some of them.
    BondSweeps far_bonds(static_cast<size_t>(far) * n);
    if (!packed.data() || !near.made() || !far_bonds.made()) {
        return 0;
    }
    double** rows = db->positions->double_rows;
    for (long i = 0; i < n; ++i) {
        std::copy(rows[i], rows[i] + dims, &packed[i * dims]);
    }
    double* at = packed.data();
    for (long i = 0; i < n; ++i) {
        for (int k = 0; k < near_slots; ++k) {
            near.partner[k * n + i] = static_cast<int>(db->bond_partners->long_rows[i][k]);
            near.given[k * n + i] = db->bond_distances->double_rows[i][k];
        }
    }
    // Redraws slot of every point.
    auto redraw = [&](int slot) {
        int* partner = &far_bonds.partner[static_cast<size_t>(slot) * n];
        double* given = &far_bonds.given[static_cast<size_t>(slot) * n];
        for (long i = 0; i < n; ++i) {
            long j = random.below(n - 1);
            j += j >= i;
            partner[i] = static_cast<int>(j);
            given[i] = given_distance(dist, i, j);
        }
    };
    for (int slot = 0; slot < far; ++slot) {
        redraw(slot);
    }
    for (long pass = 0; pass < passes; ++pass) {
        const double t = passes > 1 ? static_cast<double>(pass) / (passes - 1) : 1.0;
        const double mu = kFirstShare * std::pow(kLastShare / kFirstShare, t);
        if (pass > 0) {
            for (int r = 0; r < refresh; ++r) {
                redraw(static_cast<int>((pass * refresh + r) % far));
            }
        }
        // Bond by bond across all points rather than point by point: neighbouring pulls
        // then rarely share a point and can run side by side.
        if (dims == 2) {
            sweep<2>(at, dims, n, near_slots, near, mu);
            sweep<2>(at, dims, n, far, far_bonds, mu);
        } else {
            sweep<0>(at, dims, n, near_slots, near, mu);
            sweep<0>(at, dims, n, far, far_bonds, mu);
        }
    }
    for (long i = 0; i < n; ++i) {
        std::copy(&packed[i * dims], &packed[i * dims] + dims, rows[i]);
    }
    return 1;
}

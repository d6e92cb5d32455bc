/*
 * Builds each point's near and far bonds and the statistics of the pair distances. The all-pairs
 * builder visits each pair j < i once and screens it with BondGates. It then offers the pair to
 * i's near half, i's far half, j's near half and j's far half, stopping at the first that takes
 * it; a bond pushed out gets one more offer. The matrix road inserts through the inlined sorted
 * insert, the data road through bond_insert_fn. The attractor road instead fills each row from its
 * nearest, farthest and random earlier points.
 */
#include "layout/MdsBonds.h"

#include "basic/UnitRandom.h"
#include "layout/MdsDistance.h"
#include "layout/MdsMeasures.h"
#include "layout/MdsMemory.h"

#include <algorithm>
#include <cfloat>
#include <limits>

// Only the data road calls through this pointer; bonds_from_matrix inlines the insert.
MdsBondInsertFn bond_insert_fn = insert_bond_sorted;

namespace {

struct Nearer {
    // True also when either value is NaN, so a NaN gate admits every distance.
    bool operator()(double x, double y) const { return !(x >= y); }
};
struct Farther {
    bool operator()(double x, double y) const { return x > y; }
};

// The bounded sorted insert, inlined into the matrix road where it runs for every pair.
template <typename Before>
inline int insert_sorted(double* distances, long* partners, int lo, int hi, long partner, double d,
                         int* count, double* evictedDistance, long* evictedPartner, Before before) {
    int filled = *count;
    // A shared count of exactly lo means the half is empty, so d goes to slot lo without a
    // comparison.
    if (filled == lo) {
        distances[lo] = d;
        partners[lo] = partner;
        *count = filled + 1;
        return 1;
    }
    // The scan starts at the last occupied slot, or at hi-1 once the half is full, and shifts up
    // one slot each bond that d comes before. An equal bond stops the scan, so d lands behind its
    // equals.
    int k = std::min(filled, hi);
    for (--k; k >= lo && before(d, distances[k]); --k) {
        // Only a full half can evict, since only then does the scan start at hi-1; that bond is
        // reported, not moved. Slots (1, 3) in [0, 2) with d = 2: 3 is evicted, the scan stops at
        // 1, and the slots become (1, 2).
        if (k + 1 == hi) {
            if (evictedDistance) {
                *evictedDistance = distances[k];
            }
            if (evictedPartner) {
                *evictedPartner = partners[k];
            }
        } else {
            distances[k + 1] = distances[k];
            partners[k + 1] = partners[k];
        }
    }
    ++k;
    // d did not come before the last bond of a full half, so it is dropped.
    if (k >= hi) {
        return 0;
    }
    distances[k] = d;
    partners[k] = partner;
    if (filled < hi) {
        *count = filled + 1;
    }
    return 1;
}

struct InlineInsert {
    int operator()(double* distances, long* partners, int lo, int hi, long partner, double d,
                   int* count, double* evictedDistance, long* evictedPartner, bool nearHalf) const {
        return nearHalf ? insert_sorted(distances, partners, lo, hi, partner, d, count,
                                        evictedDistance, evictedPartner, Nearer())
                        : insert_sorted(distances, partners, lo, hi, partner, d, count,
                                        evictedDistance, evictedPartner, Farther());
    }
};

struct PointerInsert {
    int operator()(double* distances, long* partners, int lo, int hi, long partner, double d,
                   int* count, double* evictedDistance, long* evictedPartner, bool nearHalf) const {
        // -1 marks no eviction, as the pointer interface passes partners as int.
        int evicted = -1;
        int placed = bond_insert_fn(distances, partners, lo, hi, static_cast<int>(partner), d,
                                    count, evictedDistance, evictedPartner ? &evicted : nullptr,
                                    nearHalf ? bond_nearer : bond_farther);
        if (evictedPartner && evicted >= 0) {
            *evictedPartner = evicted;
        }
        return placed;
    }
};

bool bond_tables_fit(const MdsDb* db, const MdsTable* bondDistances, const MdsTable* bondPartners,
                     int bonds) {
    return db && db->points && bondDistances && bondDistances->double_rows && bondPartners &&
           bondPartners->long_rows && bonds >= 1 && bondDistances->columns >= bonds &&
           bondPartners->columns >= bonds && bondDistances->rows == db->num_points &&
           bondPartners->rows == db->num_points;
}

void start_stats(MdsPairStats* stats) {
    *stats = MdsPairStats{};
    stats->minimum = DBL_MAX;
    stats->maximum = DBL_MIN;
}

void add_to_stats(MdsPairStats* stats, double d) {
    stats->sum += d;
    if (d < stats->minimum) {
        stats->minimum = d;
    }
    if (d > stats->maximum) {
        stats->maximum = d;
    }
}

double mean_or_zero(double sum, long count) {
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Per point, the thresholds that a distance must pass for an offer to its near or far
// half to have any chance: the last near (far) slot once that half is full, otherwise NaN,
// which lets every offer through. Almost every pair of a large matrix fails all four
// offers; testing them against two compact arrays instead of the bond rows keeps that
// failure cheap, and an offer that passes still goes through the full insert, so the
// bonds come out the same.
class BondGates {
public:
    BondGates(double** slots, const MdsPoint* points, long n, int bonds)
        : slots_(slots), points_(points), bonds_(bonds), half_(bonds / 2),
          gates_(static_cast<double*>(mmalloc(sizeof(double) * 2 * static_cast<size_t>(n)))) {
        // If the allocation failed, gates_ is null and every test passes: building is slower but
        // gives the same bonds.
        for (long k = 0; gates_ && k < 2 * n; ++k) {
            gates_[k] = kOpen;
        }
    }
    ~BondGates() { mfree(gates_); }
    BondGates(const BondGates&) = delete;
    BondGates& operator=(const BondGates&) = delete;

    inline bool may_take(long row, double d, bool nearHalf) const {
        if (!gates_) {
            return true;
        }
        // The same comparison the insert makes against slot hi-1 of a full half: near wants d <
        // gate, far wants d > gate, and a NaN gate passes all.
        return nearHalf ? Nearer()(d, gates_[2 * row]) : !(d <= gates_[2 * row + 1]);
    }
    void refresh(long row) {
        if (!gates_) {
            return;
        }
        int filled = points_[row].bond_count;
        // The count covers both halves, so the near gate closes once it reaches half, just when
        // the insert starts comparing with slot half-1.
        gates_[2 * row] = half_ > 0 && filled >= half_ ? slots_[row][half_ - 1] : kOpen;
        gates_[2 * row + 1] = filled >= bonds_ ? slots_[row][bonds_ - 1] : kOpen;
    }

private:
    static constexpr double kOpen = std::numeric_limits<double>::quiet_NaN();
    double** slots_;
    const MdsPoint* points_;
    int bonds_;
    int half_;
    double* gates_; // near and far threshold of each point, side by side
};

// The near/far bond building over all pairs j < i; distance (i, j) gives a pair's distance.
template <typename Distance, typename Insert>
void near_far_bonds(MdsDb* db, MdsTable* bondDistances, MdsTable* bondPartners, int bonds,
                    MdsPairStats* stats, Distance distance, Insert insert) {
    double** slots = bondDistances->double_rows;
    long** partners = bondPartners->long_rows;
    MdsPoint* points = db->points;
    const int half = bonds / 2;
    const long n = db->num_points;
    BondGates gates(slots, points, n, bonds);
    auto offer = [&](long row, long partner, double d, bool nearHalf, double* evictedDistance,
                     long* evictedPartner) {
        if (!gates.may_take(row, d, nearHalf)) {
            return 0;
        }
        int placed =
            insert(slots[row], partners[row], nearHalf ? 0 : half, nearHalf ? half : bonds, partner,
                   d, &points[row].bond_count, evictedDistance, evictedPartner, nearHalf);
        // A placement can change the row's last slots, so its gates are re-read.
        if (placed) {
            gates.refresh(row);
        }
        return placed;
    };
    start_stats(stats);
    for (long i = 0; i < n; ++i) {
        // Row i receives offers only from this step on, and any partner evicted from it lies below
        // i, so this reset precedes every offer to it.
        points[i].bond_count = 0;
        gates.refresh(i);
        for (long j = 0; j < i; ++j) {
            const double d = distance(i, j);
            add_to_stats(stats, d);
            // When all four gates refuse, all four offers would fail, so the pair is counted
            // unplaced without calling them.
            if (!gates.may_take(i, d, true) && !gates.may_take(i, d, false) &&
                !gates.may_take(j, d, true) && !gates.may_take(j, d, false)) {
                ++stats->unplaced_count; // the common case, kept free of calls
                continue;
            }
            long evicted = -1;
            double evictedDistance = 0.0;
            // An eviction gets a single further offer with no eviction outputs, so whatever that
            // offer pushes out is dropped. From either half of i, the pair goes to the same half
            // of the evicted partner's row with i as partner; from j's near half, the bond moves
            // to j's own far half.
            if (offer(i, j, d, true, &evictedDistance, &evicted)) {
                if (evicted >= 0) {
                    offer(evicted, i, evictedDistance, true, nullptr, nullptr);
                }
            } else if (offer(i, j, d, false, &evictedDistance, &evicted)) {
                if (evicted >= 0) {
                    offer(evicted, i, evictedDistance, false, nullptr, nullptr);
                }
            } else if (offer(j, i, d, true, &evictedDistance, &evicted)) {
                if (evicted >= 0) {
                    offer(j, evicted, evictedDistance, false, nullptr, nullptr);
                }
            } else if (!offer(j, i, d, false, nullptr, nullptr)) {
                // Counts a pair that no half took; bonds placed and later pushed out are not
                // counted.
                ++stats->unplaced_count;
            }
        }
    }
    // Each pair j < i was visited once: 5 points give 10 pairs, and the mean covers all of them,
    // placed or not.
    stats->pair_count = n * (n - 1) / 2;
    stats->mean = mean_or_zero(stats->sum, stats->pair_count);
}

} // namespace

int insert_bond_sorted(double* distances, long* partners, int lo, int hi, int partner, double d,
                       int* count, double* evictedDistance, int* evictedPartner,
                       MdsBondOrder before) {
    long evicted = -1;
    // The partner is widened to long and the int order is turned into a bool predicate for the
    // shared template.
    int placed =
        insert_sorted(distances, partners, lo, hi, partner, d, count, evictedDistance, &evicted,
                      [before](double x, double y) { return before(x, y) != 0; });
    if (evictedPartner && evicted >= 0) {
        *evictedPartner = static_cast<int>(evicted);
    }
    return placed;
}

int bond_nearer(double x, double y) {
    return Nearer()(x, y) ? 1 : 0;
}

int bond_farther(double x, double y) {
    return Farther()(x, y) ? 1 : 0;
}

void bonds_from_matrix(MdsDb* db, double** dist) {
    if (!dist || !db ||
        !bond_tables_fit(db, db->bond_distances, db->bond_partners, db->bonds_per_datum)) {
        return;
    }
    near_far_bonds(
        db, db->bond_distances, db->bond_partners, db->bonds_per_datum, &db->stats,
        [dist](long i, long j) { return dist[i][j]; }, InlineInsert());
}

void near_far_bonds_from_data(MdsDb* db, MdsTable* data, MdsTable* bondDistances,
                              MdsTable* bondPartners, int bonds, const int* mask,
                              int /*selectMode*/, MdsPairStats* stats) {
    if (!bond_tables_fit(db, bondDistances, bondPartners, bonds) || !data || !data->double_rows ||
        data->rows != db->num_points || !mask || !stats) {
        return;
    }
    double** rows = data->double_rows;
    near_far_bonds(
        db, bondDistances, bondPartners, bonds, stats,
        [rows, mask, data](long i, long j) {
            return distance_fn(rows[i], rows[j], mask, data->columns);
        },
        PointerInsert());
}

void attractor_bonds(MdsDb* db, MdsTable* data, MdsTable* bondDistances, MdsTable* bondPartners,
                     int bonds, const int* mask, MdsPairStats* stats) {
    if (!bond_tables_fit(db, bondDistances, bondPartners, bonds) || !data || !data->double_rows ||
        data->rows != db->num_points || !mask || !stats) {
        return;
    }
    start_stats(stats);
    long made = 0;
    for (int i = 0; i < data->rows; ++i) {
        // Row i has i earlier points to bond with: bonds 2 over four rows gives counts 0, 1, 2, 2,
        // five in all.
        int filled = std::min(bonds, i);
        for (int k = 0; k < filled; ++k) {
            int partner = 0;
            double d;
            if (k == 0) {
                d = nearest_earlier_point(data, mask, i, &partner);
            } else if (k == 1) {
                d = farthest_earlier_point(data, mask, i, &partner);
            } else {
                // Any index from 0 to i, with the min keeping it in range; i itself can come up.
                partner = std::min(i, static_cast<int>(UnitRandom() * (i + 1)));
                d = distance_fn(data->double_rows[i], data->double_rows[partner], mask,
                                data->columns);
            }
            // Slots fill in order, nearest in 0 and farthest in 1, not in the near/far halves
            // layout.
            bondDistances->double_rows[i][k] = d;
            bondPartners->long_rows[i][k] = partner;
            add_to_stats(stats, d);
        }
        db->points[i].bond_count = filled;
        made += filled;
    }
    long n = data->rows;
    stats->pair_count = n * (n - 1) / 2;
    // The mean is over the bonds made, while pair_count still reports n(n - 1) / 2 and
    // unplaced_count stays zero.
    stats->mean = mean_or_zero(stats->sum, made);
}

void bonds_from_data(MdsDb* db) {
    if (!db) {
        return;
    }
    select_distance_function(db->distance_function);
    // Mode 0 builds near/far bonds over all pairs and any other value builds attractor bonds,
    // after the distance function has been chosen.
    if (db->attractor_select_mode == 0) {
        near_far_bonds_from_data(db, db->data, db->bond_distances, db->bond_partners,
                                 db->bonds_per_datum, db->dimension_mask, db->attractor_select_mode,
                                 &db->stats);
    } else {
        attractor_bonds(db, db->data, db->bond_distances, db->bond_partners, db->bonds_per_datum,
                        db->dimension_mask, &db->stats);
    }
}

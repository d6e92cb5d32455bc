/*
 * Runs the spring iteration on the record's tables. Each mds_step measures every bond in the
 * layout, turns data and layout distances into per-bond stress terms, snapshots positions into
 * previous_positions, and moves each point from that snapshot along its bonds. mds_iterate repeats
 * steps up to max_iteration and, when interpolation is on, rotates frame tables so
 * interpolate_frames can blend the last four. The other functions seed start positions and move
 * coordinates between the position table and dimension-major arrays. Every entry checks table
 * shapes against num_points and display_dimensions and returns silently on a mismatch.
 */
#include "layout/MdsIterate.h"

#include "basic/UnitRandom.h"
#include "layout/Matrix4.h"
#include "layout/MdsDistance.h"
#include "layout/MdsSmall.h"
#include "layout/MdsStress.h"
#include "layout/MdsVector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kMargin = 0.01;

bool is_position_table(const MdsDb* db, const MdsTable* table) {
    return has_doubles(table) && table->rows == db->num_points &&
           table->columns == db->display_dimensions;
}

// A bond table matches when it has one row per point and as many slots per row as like. Partners
// are stored as longs and lengths and terms as doubles, so either storage is accepted.
bool fits_bonds(const MdsDb* db, const MdsTable* table, const MdsTable* like) {
    return table && table->rows == db->num_points && table->columns == like->columns &&
           (table->double_rows || table->long_rows);
}

bool display_mask_all_ones(int dims) {
    if (!display_mask || display_mask_count < dims) {
        return false;
    }
    return std::all_of(display_mask, display_mask + dims, [](int flag) { return flag != 0; });
}

// The Euclidean distance of the default strategy without the indirect call and the mask
// test; the sum runs in the same order, so the value is the same to the last bit.
double euclidean(const double* a, const double* b, int dims) {
    double sum = 0.0;
    for (int k = 0; k < dims; ++k) {
        double d = a[k] - b[k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Stores the length of each filled slot 0 to bond_count-1 of every point and returns the sum over
// all of them. Slots past bond_count are left untouched.
template <typename Distance>
double bond_lengths(const MdsDb* db, double** positions, long** partners, double** lengths,
                    Distance distance) {
    double sum = 0.0;
    for (long i = 0; i < db->num_points; ++i) {
        const double* own = positions[i];
        for (int k = 0; k < db->points[i].bond_count; ++k) {
            double length = distance(positions[partners[i][k]], own);
            lengths[i][k] = length;
            sum += length;
        }
    }
    return sum;
}

// weight (hd) gives a bond's weight in the stress; each point's terms are divided by the
// mean weight of its bonds (null: all weights are 1), so that its move is the weighted
// mean of its bonds' corrections, as with equal weights.
template <typename Term>
void stress_terms(MdsDb* db, double** distances, double** lengths, double** terms, Term term,
                  MdsBondWeightFn weight) {
    double max_term = 0.0, max_point = 0.0;
    for (long i = 0; i < db->num_points; ++i) {
        double point_sum = 0.0;
        const int count = db->points[i].bond_count;
        double weights = 0.0;
        for (int k = 0; weight && k < count; ++k) {
            weights += weight(distances[i][k]);
        }
        // scale = count / sum of weights. For example, two bonds weighing 1 and 3 give 2/4 = 0.5.
        // With no weight function, or when the weights sum to zero or less, scale stays 1.
        const double scale = weight && weights > 0.0 ? count / weights : 1.0;
        for (int k = 0; k < db->points[i].bond_count; ++k) {
            double value = scale * term(distances[i][k], lengths[i][k]);
            terms[i][k] = value;
            point_sum += std::fabs(value);
            max_term = std::max(max_term, std::fabs(value));
        }
        db->points[i].stress = point_sum;
        max_point = std::max(max_point, point_sum);
    }
    // Both maxima are non-negative, and a value at or below kSmall is raised to kSmall, so neither
    // stored maximum is ever zero.
    db->max_stress_term = std::fabs(max_term) <= kSmall ? kSmall : max_term;
    db->max_point_stress = std::fabs(max_point) <= kSmall ? kSmall : max_point;
}

// Maps one coordinate of a dimension spanning [lo, hi] onto [0.01, 0.99].
double to_display(double x, double lo, double hi) {
    // The test is negated so that an empty span, a constant span and a NaN span all map to the
    // centre, 0.5.
    if (!(hi - lo > 0.0)) {
        return 0.5;
    }
    // Example: lo 2, hi 6 and x 4 give 2*0.98/4 + 0.01 = 0.5, while x 6 gives 0.99. The clamp only
    // acts on x outside [lo, hi].
    double mapped = (x - lo) * (1 - 2 * kMargin) / (hi - lo) + kMargin;
    return std::clamp(mapped, kMargin, 1 - kMargin);
}

} // namespace

void mds_iterate(MdsDb* db) {
    if (!db || !db->points) {
        return;
    }
    db->history_count = 0;
    for (db->iteration = 0; db->iteration < db->max_iteration; ++db->iteration) {
        if (db->interpolate) {
            // Rotated before the step, so the step's copy of positions lands in the table just
            // freed from the oldest history slot.
            rotate_history(db);
        }
        mds_step(db);
        // The first step's maxima become the reference stress levels of this run.
        if (db->iteration == 0) {
            db->ref_stress_term = db->max_stress_term;
            db->ref_point_stress = db->max_point_stress;
        }
    }
}

void mds_step(MdsDb* db) {
    if (!db) {
        return;
    }
    // The order matters. Stress terms read layout_distance_sum, which bond_low_distances sets.
    // update_positions reads only previous_positions, so every point moves from the same snapshot,
    // not from partners already moved in this step.
    select_stress_function(db);
    bond_low_distances(db, db->positions, db->bond_partners, db->bond_layout_distances);
    bond_stress_terms(db, db->bond_distances, db->bond_layout_distances, db->bond_terms);
    table_copy(db->previous_positions, db->positions);
    update_positions(db, db->previous_positions, db->positions, db->bond_terms, db->bond_partners,
                     db->step_factor, db->noise_factor);
}

void bond_low_distances(MdsDb* db, MdsTable* positions, MdsTable* partners,
                        MdsTable* layoutDistances) {
    if (!db || !db->points || !is_position_table(db, positions) || !partners ||
        !partners->long_rows || !has_doubles(layoutDistances) ||
        !fits_bonds(db, partners, layoutDistances) || !display_mask ||
        display_mask_count < positions->columns) {
        return;
    }
    const int dims = positions->columns;
    double** rows = positions->double_rows;
    // Fast path: with Euclidean distance and an all-ones mask, the lambda skips the indirect call
    // and the mask test and gives the same sums.
    if (distance_fn == distance_euclidean && display_mask_all_ones(dims)) {
        db->layout_distance_sum = bond_lengths(
            db, rows, partners->long_rows, layoutDistances->double_rows,
            [dims](const double* a, const double* b) { return euclidean(a, b, dims); });
    } else {
        db->layout_distance_sum =
            bond_lengths(db, rows, partners->long_rows, layoutDistances->double_rows,
                         [dims](const double* a, const double* b) {
                             return distance_fn(a, b, display_mask, dims);
                         });
    }
}

void bond_stress_terms(MdsDb* db, MdsTable* distances, MdsTable* layoutDistances, MdsTable* terms) {
    if (!db || !db->points || !has_doubles(distances) || !has_doubles(layoutDistances) ||
        !has_doubles(terms) || distances->rows != layoutDistances->rows ||
        distances->columns != layoutDistances->columns ||
        !fits_bonds(db, distances, layoutDistances) || !fits_bonds(db, terms, distances)) {
        return;
    }
    const double pair_sum = db->stats.sum;
    const double layout_sum = db->layout_distance_sum;
    // Relative stress: term = (ld - hd) / ld, or 0 when ld is at or below kSmall. For example,
    // data distance 2 and layout length 4 give 0.5. A positive term pulls the point toward its
    // partner, shortening a bond that is too long. This path uses no bond weights.
    if (stress_term_fn == stress_term_relative) {
        stress_terms(
            db, distances->double_rows, layoutDistances->double_rows, terms->double_rows,
            [](double hd, double ld) { return std::fabs(ld) <= kSmall ? 0.0 : (ld - hd) / ld; },
            nullptr);
    } else {
        stress_terms(
            db, distances->double_rows, layoutDistances->double_rows, terms->double_rows,
            [pair_sum, layout_sum](double hd, double ld) {
                return stress_term_fn(hd, ld, pair_sum, layout_sum);
            },
            bond_weight_fn == bond_weight_one ? nullptr : bond_weight_fn);
    }
}

void update_positions(MdsDb* db, MdsTable* previous, MdsTable* current, MdsTable* terms,
                      MdsTable* partners, double step, double noise) {
    if (!db || !db->points || !is_position_table(db, previous) || !is_position_table(db, current) ||
        !has_doubles(terms) || !partners || !partners->long_rows ||
        !fits_bonds(db, terms, partners) || previous->columns > MDS_MAX_DISPLAY_DIMS) {
        return;
    }
    const int dims = previous->columns;
    double** before = previous->double_rows;
    for (long i = 0; i < db->num_points; ++i) {
        const int count = db->points[i].bond_count;
        // A point with no bonds keeps its current row, which mds_step has just copied into
        // previous.
        if (count <= 0) {
            continue;
        }
        double pull[MDS_MAX_DISPLAY_DIMS] = {};
        for (int k = 0; k < count; ++k) {
            const double term = terms->double_rows[i][k];
            const double* partner = before[partners->long_rows[i][k]];
            for (int d = 0; d < dims; ++d) {
                pull[d] += term * (partner[d] - before[i][d]);
            }
        }
        double jitter[MDS_MAX_DISPLAY_DIMS];
        vector_random(jitter, dims);
        // new = old + (step / count) * sum of term * (partner - old) + noise * jitter. Example:
        // one bond, term 0.5, step 1, point at 0 and partner at 2 give pull 1, so the point moves
        // to 1 plus noise.
        const double scale = step / count;
        for (int d = 0; d < dims; ++d) {
            current->double_rows[i][d] = before[i][d] + scale * pull[d] + noise * jitter[d];
        }
    }
}

void init_coordinates(MdsDb* db) {
    if (!db || !is_position_table(db, db->positions) ||
        !is_position_table(db, db->previous_positions)) {
        return;
    }
    double** current = db->positions->double_rows;
    double** previous = db->previous_positions->double_rows;
    const int dims = db->display_dimensions;
    // Mode 0 writes each random coordinate to both tables. Any mode other than 0 and 2 leaves the
    // positions as they are.
    if (db->coord_init_mode == 0) {
        for (long i = 0; i < db->num_points; ++i) {
            for (int d = 0; d < dims; ++d) {
                current[i][d] = previous[i][d] = UnitRandom() - 0.5;
            }
        }
    } else if (db->coord_init_mode == 2 && has_doubles(db->data) && db->dimension_mask &&
               db->data->rows == db->num_points) {
        // The data columns whose mask flag is set become display dimensions 0, 1, ... in order. If
        // fewer columns are set than there are display dimensions, the remaining dimensions keep
        // their old values.
        int d = 0;
        for (int column = 0; column < db->data->columns && d < dims; ++column) {
            if (!db->dimension_mask[column]) {
                continue;
            }
            for (long i = 0; i < db->num_points; ++i) {
                current[i][d] = previous[i][d] = db->data->double_rows[i][column];
            }
            ++d;
        }
    }
}

void copy_coordinates_in(MdsDb* db, double** out) {
    if (!db || !out || !is_position_table(db, db->positions)) {
        return;
    }
    // out is dimension-major (out[d] holds one coordinate of every point) while the table is
    // point-major, so this loop transposes.
    for (int d = 0; d < db->display_dimensions; ++d) {
        for (long i = 0; i < db->num_points; ++i) {
            db->positions->double_rows[i][d] = out[d][i];
        }
    }
}

void copy_coordinates_out(MdsDb* db, double** out) {
    if (db && out && is_position_table(db, db->positions)) {
        table_coordinates_out(db->positions, out);
    }
}

void table_coordinates_out(const MdsTable* positions, double** out) {
    const long n = positions->rows;
    // Two passes per dimension: the first copies the raw coordinates and finds their range, and
    // the second maps them in place with to_display.
    for (int d = 0; d < positions->columns; ++d) {
        double lo = DBL_MAX, hi = -DBL_MAX;
        for (long i = 0; i < n; ++i) {
            double x = positions->double_rows[i][d];
            out[d][i] = x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        for (long i = 0; i < n; ++i) {
            out[d][i] = to_display(out[d][i], lo, hi);
        }
    }
}

int table_finite(const MdsTable* table) {
    for (int i = 0; i < table->rows; ++i) {
        for (int d = 0; d < table->columns; ++d) {
            if (!std::isfinite(table->double_rows[i][d])) {
                return 0;
            }
        }
    }
    return 1;
}

void rotate_history(MdsDb* db) {
    if (!db) {
        return;
    }
    // Three-way rotation: the oldest frame table becomes previous_positions, to be overwritten by
    // the next step's copy, and the other two shift back one slot. The count saturates at 4, the
    // number of frames interpolate_frames needs.
    MdsTable* reused = db->history2;
    db->history2 = db->history1;
    db->history1 = db->previous_positions;
    db->previous_positions = reused;
    db->history_count = std::min(db->history_count + 1, 4);
}

void interpolate_frames(MdsDb* db) {
    // A 4x4 matrix holds at most four coordinates per frame, so more than 4 display dimensions are
    // refused. At least two steps keep t = s / (steps - 1) from dividing by zero.
    if (!db || db->history_count < 4 || db->num_interpolate_steps < 2 ||
        db->display_dimensions > 4) {
        return;
    }
    // Frames run from oldest to newest.
    const MdsTable* frames[] = {db->history2, db->history1, db->previous_positions, db->positions};
    for (const MdsTable* frame : frames) {
        if (!is_position_table(db, frame)) {
            return;
        }
    }
    if (!is_position_table(db, db->interpolated)) {
        return;
    }
    // Catmull-Rom basis; row k weighs frame k by (t^3, t^2, t, 1).
    const double basis[16] = {-1, 2, -1, 0, 3, -5, 0, 2, -3, 4, 1, 0, 1, -1, 0, 0};
    const int steps = db->num_interpolate_steps;
    for (int s = 0; s < steps; ++s) {
        // t runs from 0 to 1; for example, 3 steps give t = 0, 0.5 and 1. At t = 0 the halved
        // weights are (0, 1, 0, 0), and at t = 1 they are (0, 0, 1, 0), so the blend runs from
        // history1 to previous_positions.
        const double t = static_cast<double>(s) / (steps - 1);
        const double powers[4] = {t * t * t, t * t, t, 1.0};
        double weights[4];
        matrix4_transform(powers, basis, weights);
        for (double& weight : weights) {
            weight *= 0.5;
        }
        for (long i = 0; i < db->num_points; ++i) {
            double coordinates[16];
            // Zeroed first, because matrix4_from_columns receives only display_dimensions
            // coordinates per frame.
            matrix4_zero(coordinates);
            matrix4_from_columns(coordinates, frames[0]->double_rows[i], frames[1]->double_rows[i],
                                 frames[2]->double_rows[i], frames[3]->double_rows[i],
                                 db->display_dimensions);
            double blended[4];
            matrix4_transform(weights, coordinates, blended);
            std::copy(blended, blended + db->display_dimensions, db->interpolated->double_rows[i]);
        }
    }
}

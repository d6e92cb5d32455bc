#include "layout/MdsLayout.h"

#include "basic/UnitRandom.h"
#include "layout/MdsBonds.h"
#include "layout/MdsClassicalStart.h"
#include "layout/MdsIterate.h"
#include "layout/MdsMemory.h"
#include "layout/MdsPairSprings.h"

#include <cmath>

namespace {

bool arguments_valid(int n, int dataDims, double** dist, int displayDims, double** out, int bonds,
                     int maxIter) {
    if (n < 1 || dataDims < 1 || displayDims < 1 || displayDims > MDS_MAX_DISPLAY_DIMS ||
        bonds < 1 || maxIter < 0 || !dist || !out) {
        return false;
    }
    for (int i = 1; i < n; ++i) {
        if (!dist[i]) {
            return false;
        }
    }
    for (int d = 0; d < displayDims; ++d) {
        if (!out[d]) {
            return false;
        }
    }
    return true;
}

// A distance that is not a number would reach every point bonded to it within a few steps.
bool lower_triangle_finite(int n, double** dist) {
    for (int i = 1; i < n; ++i) {
        const double* row = dist[i];
        for (int j = 0; j < i; ++j) {
            if (!std::isfinite(row[j])) {
                return false;
            }
        }
    }
    return true;
}

bool coordinates_finite(int n, int displayDims, double** out) {
    for (int d = 0; d < displayDims; ++d) {
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(out[d][i])) {
                return false;
            }
        }
    }
    return true;
}

// The record with its settings and tables, or null when memory runs out.
MdsDb* new_layout_record(int n, int dataDims, int displayDims, int bonds, int maxIter) {
    MdsDb* db = mds_db_new();
    if (!db) {
        return nullptr;
    }
    db->num_points = n;
    db->num_data_dims = dataDims;
    db->display_dimensions = displayDims;
    db->bonds_per_datum = bonds;
    db->max_iteration = maxIter;
    set_db_name(&db->name, "MDS");
    if (!mds_db_alloc(db)) {
        return nullptr; // the record is already released
    }
    return db;
}

} // namespace

MdsDb* mds_layout_prepare(int n, int dataDims, double** dist, int displayDims, int bonds,
                          int maxIter) {
    MdsDb* db = new_layout_record(n, dataDims, displayDims, bonds, maxIter);
    if (db) {
        bonds_from_matrix(db, dist);
    }
    return db;
}

int mds_layout(int n, int dataDims, double** dist, int displayDims, double** out, int bonds,
               int maxIter, int useGiven) {
    if (!arguments_valid(n, dataDims, dist, displayDims, out, bonds, maxIter) ||
        !lower_triangle_finite(n, dist) || (useGiven && !coordinates_finite(n, displayDims, out))) {
        return MDS_LAYOUT_INVALID_INPUT;
    }
    MdsDb* db = new_layout_record(n, dataDims, displayDims, bonds, maxIter);
    if (!db) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    // One draw from the library's generator seeds all of this layout's draws.
    MdsPairRandom random(static_cast<uint64_t>(UnitRandom() * 4294967296.0));
    bool made = true;
    if (useGiven) {
        copy_coordinates_in(db, out);
    } else {
        made = classical_start(n, dist, displayDims, db->positions->double_rows, random) != 0;
    }
    made = made && near_bonds_both_ends(db, dist) && pair_spring_passes(db, dist, random);
    int result = !made                  ? MDS_LAYOUT_OUT_OF_MEMORY
                 : positions_finite(db) ? MDS_LAYOUT_OK
                                        : MDS_LAYOUT_DIVERGED;
    if (result == MDS_LAYOUT_OK) {
        copy_coordinates_out(db, out);
    }
    mds_db_delete(db);
    return result;
}

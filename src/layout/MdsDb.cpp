/*
 * Creates, sizes and releases the MdsDb record. mds_db_new allocates it and fills in defaults, the
 * alloc functions size its tables from the record's counts, and the free and delete functions
 * release them. Each group of tables is built through make_all, so a group is either whole or
 * entirely null, and every table release sets its pointer null. mds_db_alloc_tables must run after
 * num_points, num_data_dims, display_dimensions and bonds_per_datum are set, since everything is
 * sized from them.
 */
#include "layout/MdsDb.h"

#include "layout/MdsDistance.h"
#include "layout/MdsMemory.h"
#include "layout/MdsStress.h"
#include "layout/MdsVector.h"

#include <cfloat>
#include <climits>
#include <ctime>
#include <type_traits>

static_assert(std::is_trivial_v<MdsDb>, "the record is made and released as plain memory");

namespace {

// Counts are long in the record but tables take int sizes; a negative count fails as well.
bool fits_int(long count) {
    return count >= 0 && count <= INT_MAX;
}

// Nulls the field so it never points at a freed table.
void release(MdsTable** table) {
    table_free(*table);
    *table = nullptr;
}

void release_all(MdsTable** const* tables, int count) {
    for (int k = 0; k < count; ++k) {
        release(tables[k]);
    }
}

// Makes every table of the list with the same shape and kind, or none of them.
int make_all(MdsTable** const* tables, int count, int columns, int rows, int kind) {
    // Releases the old tables first, so after a failure the whole group is null rather than left
    // holding old tables.
    release_all(tables, count);
    for (int k = 0; k < count; ++k) {
        *tables[k] = table_new(columns, rows, kind);
        if (!*tables[k]) {
            release_all(tables, count);
            return 0;
        }
    }
    return 1;
}

void release_columns(MdsDb* db) {
    if (db->columns) {
        // Frees names up to allocated_columns, which is set only once the array exists.
        for (long k = 0; k < db->allocated_columns; ++k) {
            mfree(db->columns[k].name);
        }
        mfree(db->columns);
        db->columns = nullptr;
    }
    db->allocated_columns = 0;
}

void release_point(MdsPoint* point) {
    mfree(point->label);
    for (MdsNominalValue* value = point->nominal_head; value;) {
        // Saves next before the node is freed.
        MdsNominalValue* next = value->next;
        mfree(value->text);
        mfree(value);
        value = next;
    }
}

void release_points(MdsDb* db) {
    if (db->points) {
        for (long i = 0; i < db->allocated_points; ++i) {
            release_point(&db->points[i]);
        }
        mfree(db->points);
        db->points = nullptr;
    }
    db->allocated_points = 0;
}

} // namespace

MdsDb* mds_db_new() {
    // When mcalloc fails, mds_db_defaults does nothing and null is returned.
    MdsDb* db = static_cast<MdsDb*>(mcalloc(1, sizeof(MdsDb)));
    mds_db_defaults(db);
    return db;
}

void mds_db_defaults(MdsDb* db) {
    if (!db) {
        return;
    }
    db->interact_mode = 0;
    db->output_mode = MDS_OUTPUT_TEXT;
    db->draw_mode = 16;
    db->plot_mode = 0;
    set_db_name(&db->data_filename, "data\\teapot.dat");
    set_db_name(&db->output_filename, "out.mds");
    db->data_source = 1;
    db->num_points = 20;
    // 20 points give 20 * 19 / 2 = 190 pairs.
    db->num_pairs = db->num_points * (db->num_points - 1) / 2;
    db->num_data_dims = 10;
    db->display_dimensions = 2;
    db->num_clusters = 20;
    db->cluster_probability = 1.0;
    db->history_count = 0;
    // The seed comes from the clock, so two records made in the same second get the same seed.
    db->seed = static_cast<long>(std::time(nullptr));
    db->attractor_select_mode = 0;
    db->distance_function = 0;
    db->step_factor = 1.0;
    db->noise_factor = 0.0;
    db->coord_init_mode = 0;
    db->stats = MdsPairStats{};
    db->max_stress_term = 1.0;
    db->max_point_stress = 1.0;
    db->ref_stress_term = 1.0;
    db->ref_point_stress = 1.0;
    db->max_iteration = 10;
    db->save_frames = 0;
    db->interpolate = 0;
    db->num_interpolate_steps = 4;
    db->first_frame_saved = 0;
    db->last_frame_saved = 10;
    db->skip_frames = 1;
    set_db_name(&db->frame_base_filename, "frame");
    db->stress_function = 2;
    // Called after stress_function is set, since it is given the record.
    select_stress_function(db);
    db->normalize_function = 3;
    select_normalize_function(db->normalize_function);
    db->bonds_per_datum = 2;
    // Sets the global message hook rather than a record field, so every new record resets message
    // output for the whole program.
    message_fn = print_message;
}

int mds_db_alloc(MdsDb* db) {
    // On failure the whole record is deleted, so the caller must not use db after a 0.
    if (!mds_db_alloc_tables(db)) {
        mds_db_delete(db);
        return 0;
    }
    return 1;
}

int mds_db_alloc_tables(MdsDb* db) {
    if (!db) {
        return 0;
    }
    // Runs data, positions, then bonds; any failure frees every table of the record, including
    // those made by earlier steps.
    if (mds_db_alloc_data(db) && mds_db_alloc_positions(db) && mds_db_alloc_bonds(db)) {
        return 1;
    }
    mds_db_free_tables(db);
    return 0;
}

int mds_db_alloc_data(MdsDb* db) {
    if (!db || !fits_int(db->num_points) || !fits_int(db->num_data_dims)) {
        return 0;
    }
    int rows = static_cast<int>(db->num_points);
    int columns = static_cast<int>(db->num_data_dims);
    // Recomputed from the current point count, e.g. 5 points give 10 pairs.
    db->num_pairs = db->num_points * (db->num_points - 1) / 2;
    MdsTable** const tables[] = {&db->raw_data, &db->data};
    if (!make_all(tables, 2, columns, rows, MDS_TABLE_DOUBLE)) {
        return 0;
    }
    release_points(db);
    db->points = static_cast<MdsPoint*>(mcalloc(static_cast<size_t>(rows), sizeof(MdsPoint)));
    if (!db->points || !mds_db_alloc_mask(db, db->num_data_dims)) {
        return 0;
    }
    db->allocated_points = rows;
    release_columns(db);
    // Cleared, so that a column without a name can be released.
    db->columns = static_cast<MdsColumn*>(mcalloc(static_cast<size_t>(columns), sizeof(MdsColumn)));
    if (!db->columns) {
        return 0;
    }
    db->allocated_columns = columns;
    return 1;
}

int* mds_db_alloc_mask(MdsDb* db, long count) {
    if (!db) {
        return nullptr;
    }
    mfree(db->dimension_mask);
    // The old mask is always freed; the new one is null when count lies outside the int range.
    db->dimension_mask = fits_int(count) ? mask_new(static_cast<int>(count)) : nullptr;
    return db->dimension_mask;
}

int mds_db_alloc_positions(MdsDb* db) {
    if (!db || !fits_int(db->num_points)) {
        return 0;
    }
    MdsTable** const tables[] = {&db->positions, &db->previous_positions, &db->history1,
                                 &db->history2, &db->interpolated};
    // Five tables of display_dimensions columns by num_points rows.
    if (!make_all(tables, 5, db->display_dimensions, static_cast<int>(db->num_points),
                  MDS_TABLE_DOUBLE)) {
        return 0;
    }
    display_mask_new(db->display_dimensions);
    return 1;
}

int mds_db_alloc_bonds(MdsDb* db) {
    if (!db || !fits_int(db->num_points)) {
        return 0;
    }
    int rows = static_cast<int>(db->num_points);
    MdsTable** const doubles[] = {&db->bond_distances, &db->bond_layout_distances, &db->bond_terms};
    MdsTable** const longs[] = {&db->bond_partners};
    // Each point gets bonds_per_datum columns in all four tables.
    if (make_all(doubles, 3, db->bonds_per_datum, rows, MDS_TABLE_DOUBLE) &&
        make_all(longs, 1, db->bonds_per_datum, rows, MDS_TABLE_LONG)) {
        return 1;
    }
    // A failed long group has already released itself in make_all; only the doubles remain to
    // release here.
    release_all(doubles, 3);
    return 0;
}

void mds_db_free_tables(MdsDb* db) {
    if (!db) {
        return;
    }
    // Releases the points and all eleven tables, while columns, mask, texts and log stay, so
    // load_data_file can refill the same record.
    release_points(db);
    MdsTable** const tables[] = {
        &db->raw_data,           &db->data,           &db->positions,
        &db->previous_positions, &db->history1,       &db->history2,
        &db->interpolated,       &db->bond_distances, &db->bond_layout_distances,
        &db->bond_terms,         &db->bond_partners};
    release_all(tables, static_cast<int>(sizeof tables / sizeof tables[0]));
}

void mds_db_delete(MdsDb* db) {
    if (!db) {
        return;
    }
    mds_db_free_tables(db);
    if (db->log) {
        std::fclose(db->log);
    }
    char* const texts[] = {db->name,
                           db->data_filename,
                           db->output_filename,
                           db->spare_name,
                           db->distance_expression,
                           db->stress_expression,
                           db->frame_base_filename};
    for (char* text : texts) {
        mfree(text);
    }
    mfree(db->dimension_mask);
    // Columns are released here because mds_db_free_tables does not cover them.
    release_columns(db);
    mfree(db);
}

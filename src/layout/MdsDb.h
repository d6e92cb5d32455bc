#pragma once

#include "layout/MdsTable.h"

#include <cstdio>

// The record of one scaling computation: its settings and all its working tables.

struct MdsNominalValue {
    char* text;
    int column;
    MdsNominalValue* next;
};

constexpr int MDS_MAX_LINKS = 11;

struct MdsPoint {
    char* label;
    int bond_count; // filled bond slots, both halves together
    double stress;  // sum of the absolute stress terms of its bonds in the last step
    MdsNominalValue* nominal_head;
    MdsNominalValue* nominal_tail;
    int link_count;
    int links[MDS_MAX_LINKS];
};

enum MdsColumnKind { MDS_COLUMN_LABEL = 0, MDS_COLUMN_NOMINAL = 1, MDS_COLUMN_NUMERIC = 2 };

struct MdsColumn {
    int kind;
    char* name;
    double minimum;
    double maximum;
};

struct MdsPairStats {
    long pair_count;
    long unplaced_count; // pairs for which no bond slot was found
    double sum;
    double minimum;
    double maximum;
    double mean;
};

// Flags of the output mode.
enum { MDS_OUTPUT_TEXT = 1, MDS_OUTPUT_GRAPHICS = 2 };

// Largest number of display dimensions the position update works in.
constexpr int MDS_MAX_DISPLAY_DIMS = 8;

struct MdsDb {
    char* name;
    int interact_mode;
    int output_mode;
    int draw_mode;
    int plot_mode;
    char* data_filename;
    char* output_filename;
    char* spare_name;
    FILE* log;
    int data_source;
    long num_points;
    long num_pairs;
    long num_data_dims;
    MdsColumn* columns;
    int* dimension_mask;
    int display_dimensions;
    long num_clusters;
    long max_children;
    double cluster_probability;
    int history_count;
    MdsTable* raw_data;
    MdsTable* data;
    MdsTable* positions;
    MdsTable* previous_positions;
    MdsTable* history1;
    MdsTable* history2;
    MdsTable* interpolated;
    MdsTable* bond_distances;
    MdsTable* bond_layout_distances;
    MdsTable* bond_terms;
    MdsTable* bond_partners;
    MdsPoint* points;
    long seed;
    int attractor_select_mode;
    int bonds_per_datum;
    int normalize_function;
    int distance_function;
    int stress_function;
    double step_factor;
    double noise_factor;
    int coord_init_mode;
    char* distance_expression;
    char* stress_expression;
    MdsPairStats stats;
    double layout_distance_sum;
    double max_stress_term;
    double max_point_stress;
    double ref_stress_term;
    double ref_point_stress;
    long max_iteration;
    long iteration;
    unsigned char save_frames;
    unsigned char interpolate;
    int num_interpolate_steps;
    long first_frame_saved;
    long last_frame_saved;
    int skip_frames;
    char* frame_base_filename;
    // Entries of the point and column arrays as made, for their release.
    long allocated_points;
    long allocated_columns;
};

// A record with every default applied; null when memory runs out.
MdsDb* mds_db_new();
void mds_db_defaults(MdsDb* db);
void mds_db_delete(MdsDb* db);

// Makes the data, position and bond tables for the record's counts. On failure the
// record is released (mds_db_alloc) or keeps no tables (mds_db_alloc_tables); 0 then.
int mds_db_alloc(MdsDb* db);
int mds_db_alloc_tables(MdsDb* db);
int mds_db_alloc_data(MdsDb* db);
int* mds_db_alloc_mask(MdsDb* db, long count);
int mds_db_alloc_positions(MdsDb* db);
int mds_db_alloc_bonds(MdsDb* db);
// Releases the points with their labels and nominal values, and every table.
void mds_db_free_tables(MdsDb* db);

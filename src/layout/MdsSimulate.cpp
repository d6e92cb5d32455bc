/*
 * Builds small test data sets into a record: fixed shapes (a triangle, a unit cube and a unit-edge
 * tetrahedron) from tables, the corners of a four-dimensional hypercube, or random clusters.
 * simulate_data frees any old tables and picks the maker by the record's data source. Each maker
 * sizes the record through allocate before writing coordinates, labels and links. The result then
 * goes through the same steps as loaded data: a raw copy, column normalization, bonds and starting
 * coordinates.
 */
#include "layout/MdsSimulate.h"

#include "basic/UnitRandom.h"
#include "layout/MdsBonds.h"
#include "layout/MdsDb.h"
#include "layout/MdsIterate.h"
#include "layout/MdsMemory.h"

#include <cmath>
#include <string>

namespace {

struct Shape {
    const char* name;
    int points;
    int dims;
    const double* coordinates; // points x dims, row by row
    // Each row begins with its link count, so the cube's {2, 1, 4} links point 0 to points 1 and
    // 4.
    const int* const* links;   // per point: count, then ids
    const char* const* labels; // null: the point numbers
    int draw_mode;             // 0: unchanged
    long max_iteration;        // 0: unchanged
};

const double kTriangle[] = {0, 0, 1, 0, 0.5, 0.875};
const char* const kTriangleLabels[] = {"A", "B", "C"};

// The rows are the eight corners of the unit cube. Links go around the y = 0 face (0 to 3), up
// from each of those corners to its twin i + 4, and around the y = 1 face (4 to 7), so each of the
// 12 edges appears once.
const double kCube[] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1};
const int kCube0[] = {2, 1, 4}, kCube1[] = {2, 2, 5}, kCube2[] = {2, 3, 6}, kCube3[] = {2, 0, 7};
const int kCube4[] = {1, 5}, kCube5[] = {1, 6}, kCube6[] = {1, 7}, kCube7[] = {1, 4};
const int* const kCubeLinks[] = {kCube0, kCube1, kCube2, kCube3, kCube4, kCube5, kCube6, kCube7};

// The rows are (0,0,0), (0,1,0), (√3/2, 0.5, 0) and (√3/6, 0.5, √(2/3)), so every pair lies 1
// apart: corners 0 and 3 give 1/12 + 1/4 + 2/3 = 1. Each corner links the other three, so every
// edge appears from both ends.
const double kTetrahedron[] = {0,
                               0,
                               0,
                               0,
                               1,
                               0,
                               std::sqrt(3.0) / 2,
                               0.5,
                               0,
                               std::sqrt(3.0) / 6,
                               0.5,
                               std::sqrt(0.6666666666666666)};
const int kTetra0[] = {3, 1, 2, 3}, kTetra1[] = {3, 0, 2, 3}, kTetra2[] = {3, 0, 1, 3},
          kTetra3[] = {3, 0, 1, 2};
const int* const kTetraLinks[] = {kTetra0, kTetra1, kTetra2, kTetra3};

const Shape kShapes[] = {
    {"Triangle", 3, 2, kTriangle, nullptr, kTriangleLabels, 24, 0},
    {"Cube", 8, 3, kCube, kCubeLinks, nullptr, 40, 10},
    {"Tetrahedron", 4, 3, kTetrahedron, kTetraLinks, nullptr, 0, 0},
};

// Covers the data source codes of the table shapes only. Code 4 (the hypercube) and every other
// code get null, and simulate_data handles them.
const Shape* shape_of(int code) {
    switch (code) {
    case 2:
        return &kShapes[0];
    case 3:
        return &kShapes[1];
    case 6:
        return &kShapes[2];
    default:
        return nullptr;
    }
}

constexpr int kHypercubeDims = 4;
constexpr int kHypercubePoints = 1 << kHypercubeDims;

void label_by_number(MdsDb* db) {
    for (long i = 0; i < db->num_points; ++i) {
        set_db_name(&db->points[i].label, std::to_string(i).c_str());
    }
}

// Sets the name and counts before allocating, since mds_db_alloc_tables gets only the record.
// Returns 0 when allocation fails.
int allocate(MdsDb* db, const char* name, long points, long dims) {
    set_db_name(&db->name, name);
    db->num_points = points;
    db->num_data_dims = dims;
    return mds_db_alloc_tables(db);
}

// Coordinates are copied row by row. Shapes without labels get their numbers after the loop,
// because label_by_number labels all points at once.
int make_shape(MdsDb* db, const Shape& shape) {
    if (!allocate(db, shape.name, shape.points, shape.dims)) {
        return 0;
    }
    if (shape.draw_mode) {
        db->draw_mode = shape.draw_mode;
    }
    if (shape.max_iteration) {
        db->max_iteration = shape.max_iteration;
    }
    for (int i = 0; i < shape.points; ++i) {
        for (int k = 0; k < shape.dims; ++k) {
            db->data->double_rows[i][k] = shape.coordinates[i * shape.dims + k];
        }
        if (shape.labels) {
            set_db_name(&db->points[i].label, shape.labels[i]);
        }
        if (shape.links) {
            MdsPoint& point = db->points[i];
            point.link_count = shape.links[i][0];
            for (int l = 0; l < point.link_count; ++l) {
                point.links[l] = shape.links[i][l + 1];
            }
        }
    }
    if (!shape.labels) {
        label_by_number(db);
    }
    return 1;
}

// The corners of the unit hypercube, corner i at the bits of i, each edge linked once
// from its lower corner.
int make_hypercube(MdsDb* db) {
    if (!allocate(db, "Hypercube", kHypercubePoints, kHypercubeDims)) {
        return 0;
    }
    for (int i = 0; i < kHypercubePoints; ++i) {
        MdsPoint& point = db->points[i];
        for (int k = 0; k < kHypercubeDims; ++k) {
            db->data->double_rows[i][k] = (i >> k) & 1;
            // Flipping bit k gives the corner across edge k, and linking only the higher corner
            // keeps each of the 32 edges once. Corner 5 (0101) links 7 and 13 but not 4 or 1.
            int neighbour = i ^ (1 << k);
            if (neighbour > i) {
                point.links[point.link_count++] = neighbour;
            }
        }
    }
    label_by_number(db);
    return 1;
}

// Point i belongs to cluster i mod c, whose values lie in [(i mod c) / c, (i mod c + 1) / c);
// with the cluster probability below 1 some values are drawn from all of [0, 1) instead.
int make_clusters(MdsDb* db, int dimensions, int points, int clusters) {
    // The counts are checked before allocate runs, so a bad count leaves the record with no new
    // tables.
    if (dimensions < 1 || points < 1 || clusters < 1 ||
        !allocate(db, "Random Cluster", points, dimensions)) {
        return 0;
    }
    db->num_clusters = clusters;
    for (int i = 0; i < points; ++i) {
        for (int k = 0; k < dimensions; ++k) {
            double u = UnitRandom();
            // Each value draws u first, then one more number for its place. With 4 clusters, point
            // 6 falls in cluster 2, and a clustered value lies in [0.5, 0.75).
            db->data->double_rows[i][k] =
                u < db->cluster_probability
                    ? UnitRandom() / clusters + static_cast<double>(i % clusters) / clusters
                    : UnitRandom();
        }
    }
    return 1;
}

} // namespace

void load_simulated_data(MdsDb* db, int dimensions, int points, int clusters) {
    if (!simulate_data(db, dimensions, points, clusters)) {
        send_message("Error generating simulated data");
    }
}

int simulate_data(MdsDb* db, int dimensions, int points, int clusters) {
    if (!db) {
        return 0;
    }
    // Existing tables are freed first, since every maker allocates them anew.
    if (db->points) {
        mds_db_free_tables(db);
    }
    const Shape* shape = shape_of(db->data_source);
    int made = shape                  ? make_shape(db, *shape)
               : db->data_source == 4 ? make_hypercube(db)
                                      : make_clusters(db, dimensions, points, clusters);
    if (!made) {
        return 0;
    }
    // raw_data keeps the values from before table_normalize_columns rescales data. bonds_from_data
    // and init_coordinates run after the normalization.
    table_copy(db->raw_data, db->data);
    table_normalize_columns(db->data);
    bonds_from_data(db);
    init_coordinates(db);
    return 1;
}

/*
 * Builds test fixtures: records whose counts are set before mds_db_alloc sizes their tables (null
 * if that fails), records bonded from a full distance matrix, and temporary folders. TempFolder
 * draws random names until create_directory succeeds, tries at most 100 times, and throws if none
 * works. Its destructor removes the folder and its contents, ignoring errors.
 */
#include "MdsTestSupport.h"

#include "layout/MdsBonds.h"

#include <fstream>
#include <random>
#include <stdexcept>

MdsDb* allocated_db(long points, long dataDims, int displayDims, int bonds) {
    MdsDb* db = mds_db_new();
    db->num_points = points;
    db->num_data_dims = dataDims;
    db->display_dimensions = displayDims;
    db->bonds_per_datum = bonds;
    return mds_db_alloc(db) ? db : nullptr;
}

MdsDb* matrix_bonded_db(DistanceMatrix& matrix, int bonds, long iterations) {
    // The record gets one data dimension and two display dimensions, with the matrix supplying the
    // distances through bonds_from_matrix.
    MdsDb* db = allocated_db(matrix.size(), 1, 2, bonds);
    if (db) {
        db->max_iteration = iterations;
        bonds_from_matrix(db, matrix.rows());
    }
    return db;
}

TempFolder::TempFolder() {
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() / ("mds-test-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name, const std::string& contents) const {
    std::string full = (path_ / name).string();
    // The stream is closed at the end of this statement, so the contents are on disk before the
    // path is returned.
    std::ofstream(full, std::ios::binary) << contents;
    return full;
}

#pragma once

// Helpers of the database benchmarks: timings and a dataset opened from its .db description.

#include "basic/DimensionSet.h"
#include "basic/OkcHeader.h"
#include "database/DatabaseDataSource.h"
#include "database/DatasetImporter.h"

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall and processor time of a piece of work; on a busy machine the latter is the fairer.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <class Work> Timing Time(int who, Work work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds(who);
    work();
    return {SecondsSince(start), CpuSeconds(who) - cpuStart};
}

// A dataset as the data manager opens its description.
struct OpenDataset {
    OkcHeader header;
    DimensionSet dimensions;
    std::unique_ptr<DatabaseDataSource> source;
    ~OpenDataset() {
        source.reset();
        dimensions.deleteDimensions();
    }
};

inline std::unique_ptr<OpenDataset> Open(DatabaseFacade& db, const std::string& path) {
    auto dataset = std::make_unique<OpenDataset>();
    std::ifstream in(DatasetImporter::descriptionPathFor(path));
    ReadOkcHeader(in, dataset->header);
    dataset->dimensions.read(in, dataset->header.dimensionCount);
    dataset->source = std::make_unique<DatabaseDataSource>(db);
    dataset->source->load(in, &dataset->dimensions, dataset->header.itemCount, true);
    return dataset;
}

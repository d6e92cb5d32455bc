// Opens a generated flat dataset of 100,000 items x 50 dimensions through the data manager and
// prints how long the open takes and how long each layer type's source takes to make and to
// walk to its end.

#include "basic/DimensionSet.h"
#include "manager/DataManager.h"
#include "manager/LayerRequest.h"
#include "manager/LayerType.h"
#include "support/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

const int kItems = 100000;
const int kDimensions = 50;

struct LayerCase {
    LayerType type;
    const char* name;
    double goalMs; // 0: no goal
};

const LayerCase kLayers[] = {
    {LayerType::ItemRows, "item rows", 20},
    {LayerType::ItemRowsVariant, "item rows (variant)", 0},
    {LayerType::ClusterRowsVariant, "cluster rows (variant)", 0},
    {LayerType::ClusterRows, "cluster rows", 0},
    {LayerType::Layout, "layout record", 0},
    {LayerType::DimensionLabels, "dimension labels", 0},
    {LayerType::TickLabels, "tick labels", 0},
    {LayerType::TickMarks, "tick marks", 0},
    {LayerType::Bins, "bins", 0},
    {LayerType::ClassHistograms, "class histograms", 0},
    {LayerType::DimensionMasks, "mask columns", 0},
    {LayerType::DimensionGlyphs, "glyph columns", 20},
};

// Seconds to make the source and walk it; the element count goes to `elements`, -1 when the
// data manager gives no source (a layer whose data the dataset lacks, such as cluster rows
// without a cluster file).
double sourcePass(DataManager& manager, LayerType type, LayerRequest& request, long& elements) {
    const auto start = bench::Clock::now();
    auto source = manager.createSource(type, &request);
    long count = 0;
    while (source && !source->isDone()) {
        source->next();
        ++count;
    }
    const double seconds = bench::secondsSince(start);
    elements = source ? count : -1;
    return seconds;
}

// Prints the first and the best of five passes over the layer's source, each asking for the
// first `dimensions` dimensions in a list of its own (the histogram source appends its class
// dimension to the list).
void timeLayer(DataManager& manager, const LayerCase& layer, int dimensions) {
    double first = 0.0, best = 1e9;
    long elements = 0;
    for (int pass = 0; pass < 5; ++pass) {
        DimensionSet wanted;
        for (int i = 0; i < dimensions; ++i)
            wanted.add(manager.dimensions()->at(i));
        LayerRequest request;
        request.dimensions = &wanted;
        request.positions = LayoutPositions::Dimensions;
        const double seconds = sourcePass(manager, layer.type, request, elements);
        if (pass == 0)
            first = seconds;
        best = std::min(best, seconds);
    }
    if (elements < 0) {
        std::printf("  %3d %-24s no source for this dataset\n", static_cast<int>(layer.type),
                    layer.name);
        return;
    }
    std::printf("  %3d %-24s %7ld elements: first %8.3f ms, best %8.3f ms",
                static_cast<int>(layer.type), layer.name, elements, first * 1e3, best * 1e3);
    if (layer.goalMs > 0)
        std::printf(" (goal < %.0f ms)", layer.goalMs);
    std::printf("\n");
}

} // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("nurk-manager-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = bench::writeFlatDataset(folder / "bench.okc", kItems, kDimensions);
    std::printf("dataset: %d items x %d dimensions, %.1f MB\n", kItems, kDimensions,
                std::filesystem::file_size(path) / 1e6);

    DataManager manager;
    const auto start = bench::Clock::now();
    const bool opened = manager.openDataset(path);
    const double openSeconds = bench::secondsSince(start);
    if (!opened) {
        std::printf("open failed\n");
        return 1;
    }
    std::printf("DataManager::openDataset: %.3f s (goal < 0.6 s)\n", openSeconds);

    // Column and histogram layers ask for every dimension, as a full VaR frame does; the bins
    // are those of the current list, all fifty (more cells than are stacked) and then six.
    std::printf("createSource + full walk, first and best of 5:\n");
    for (const LayerCase& layer : kLayers)
        timeLayer(manager, layer, kDimensions);
    DimensionSet six; // of 5 bins each: 15,625 cells
    for (int i = 1; i < 12; i += 2)
        six.add(manager.dimensions()->at(i));
    manager.setCurrentDimensions(&six);
    timeLayer(manager, {LayerType::Bins, "bins, 6 dimensions", 0}, kDimensions);
    // A VaR frame whose class histograms are all cached asks for none.
    timeLayer(manager, {LayerType::ClassHistograms, "class histograms, none", 0}, 0);
    manager.setCurrentDimensions(manager.dimensions());

    std::filesystem::remove_all(folder);
    return 0;
}

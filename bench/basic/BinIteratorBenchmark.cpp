// Times the two aggregating iterators over in-memory flat datasets of 100,000 items, the way
// the data manager builds them: an item iterator in bin-index mode, read to its end while the
// iterator is built, then a full walk of the result.

#include "basic/BinIterator.h"
#include "basic/ClassHistogramIterator.h"
#include "basic/DataSourceBase.h"
#include "basic/DimensionSet.h"
#include "basic/FileDataSource.h"
#include "basic/OkcHeader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each dataset holds this many items, and the per-dataset text below has one row for each of them.
const int kItems = 100000;
const int kPasses = 5;

using Clock = std::chrono::steady_clock;

// A dataset of named items over numeric dimensions in [0, 1), each cut into `bins` bins.
struct Dataset {
    Dataset(int dimensionCount, int bins) {
        // A fixed seed makes every run generate the same values, so the checksums can be compared
        // from run to run.
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> value(0.0, 1.0);
        // The text is laid out in the order the loading chain below reads it: a count line, one
        // name line per dimension, one "0 1 bins" range line per dimension, then one named row per
        // item.
        std::string text =
            std::to_string(dimensionCount) + " " + std::to_string(kItems) + " images\n";
        for (int c = 0; c < dimensionCount; ++c)
            text += "dim" + std::to_string(c) + "\n";
        for (int c = 0; c < dimensionCount; ++c)
            text += "0 1 " + std::to_string(bins) + "\n";
        char cell[32];
        for (int i = 0; i < kItems; ++i) {
            text += "item" + std::to_string(i);
            for (int c = 0; c < dimensionCount; ++c) {
                // Each cell is a space and a value of the form 0.xxxx, seven characters, which
                // fits the 32-byte buffer.
                std::snprintf(cell, sizeof cell, " %.4f", value(random));
                text += cell;
            }
            text += '\n';
        }
        std::istringstream in(text);
        OkcHeader header;
        // The && chain stops at the first failing step, so loaded stays false and the later steps
        // never read a failed stream.
        loaded = ReadOkcHeader(in, header) && dims.read(in, header.dimensionCount) &&
                 source.load(in, &dims, header.itemCount, header.hasNames);
    }
    ~Dataset() { dims.deleteDimensions(); }

    // The item iterator runs in bin-index mode over the given set; the header comment says it is
    // read to its end while an aggregating iterator is built.
    std::unique_ptr<RecordIterator<ItemRecord>> binnedItems(DimensionSet* over) {
        return source.createItemIterator(over, nullptr, false, false, DataSourceBase::BinIndices,
                                         true, false);
    }

    DimensionSet dims;
    FileDataSource source;
    bool loaded = false;
};

// Best and median of kPasses runs, in milliseconds.
void report(const char* what, const char* goal, const std::function<long()>& pass) {
    // The times are sorted, so front() is the best and index kPasses / 2 (2 of 5) is the median.
    std::vector<double> ms;
    long checksum = 0;
    for (int i = 0; i < kPasses; ++i) {
        const auto start = Clock::now();
        // Each pass's result is added into a printed checksum, so the work of the pass stays in
        // use.
        checksum += pass();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s best %6.1f ms, median %6.1f ms%s  [checksum %ld]\n", what, ms.front(),
                ms[kPasses / 2], goal, checksum);
}

long walkItems(ItemIterator& items) {
    long n = 0;
    while (items.next())
        ++n;
    return n;
}

} // namespace

int main() {
    // With 5 dimensions of 10 bins there are 10^5 = 100,000 cells, one for each item on average.
    Dataset stacked(5, 10);
    Dataset wide(50, 10);
    if (!stacked.loaded || !wide.loaded) {
        std::printf("dataset generation failed\n");
        return 1;
    }
    std::printf("%d items; bins: 5 dimensions x 10 bins (100,000 cells); class histograms: 49 "
                "dimensions x 10 bins by a class dimension of 10 bins\n",
                kItems);

    // This baseline times the item iterator on its own, so the next line's extra time is the build
    // and the walk.
    report("item iterator alone, 5 dimensions", "", [&] {
        auto items = stacked.binnedItems(&stacked.dims);
        return walkItems(*items);
    });
    report("BinIterator: item iterator + build + full walk", " (goal < 50 ms)", [&] {
        auto items = stacked.binnedItems(&stacked.dims);
        BinIterator bins(*items, &stacked.dims);
        // The item iterator is freed right after the build, so its release is also timed in this
        // pass.
        items.reset();
        long nonEmpty = 0;
        while (const BinRecord* bin = bins.next())
            nonEmpty += bin->itemsInBin > 0;
        return nonEmpty;
    });

    report("item iterator alone, 50 dimensions", "", [&] {
        auto items = wide.binnedItems(&wide.dims);
        return walkItems(*items);
    });
    report("ClassHistogramIterator: item iterator + build + full walk", "", [&] {
        auto items = wide.binnedItems(&wide.dims);
        // The last of the 50 dimensions (index 49) is passed as the class dimension, and the other
        // 49 are binned by it.
        ClassHistogramIterator histograms(*items, &wide.dims, wide.dims.at(49));
        items.reset();
        long counted = 0;
        while (const HistogramRecord* histogram = histograms.next())
            counted += histogram->largestCount() + static_cast<long>(histogram->labels()->size());
        return counted;
    });
    return 0;
}

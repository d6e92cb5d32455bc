// Loads a generated flat dataset of 100,000 items x 50 dimensions and prints how long the
// load and single-column passes take and how much memory the load needs.

#include "basic/DateDimension.h"
#include "basic/DimensionSet.h"
#include "basic/FileDataSource.h"
#include "basic/ItemBlock.h"
#include "basic/OkcHeader.h"
#include "support/BenchSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kItems = 100000;
const int kDimensions = 50;

using bench::Clock;
using bench::secondsSince;

// Seconds for one FileColumnIterator pass (construction included) over one dimension.
double columnPass(FileDataSource& source, Dimension* dimension, double& checksum) {
    DimensionSet one;
    one.add(dimension);
    const auto start = Clock::now();
    auto columns = source.createColumnIterator(&one, nullptr);
    // Only the first block is fetched and timed.
    auto* block = columns->next();
    const double seconds = secondsSince(start);
    // The values are summed after the clock stops, so the summing is not part of the timing.
    for (int i = 0; i < block->count(); ++i)
        checksum += block->values()[i];
    return seconds;
}

void reportColumn(const char* what, FileDataSource& source, Dimension* dimension) {
    // best starts at 1e9 so that the first pass always replaces it; the first pass is also
    // reported on its own.
    double checksum = 0.0, best = 1e9, first = 0.0;
    for (int pass = 0; pass < 5; ++pass) {
        const double seconds = columnPass(source, dimension, checksum);
        if (pass == 0)
            first = seconds;
        best = std::min(best, seconds);
    }
    std::printf("column pass, %-8s: first %.2f ms, best of 5 %.2f ms (goal < 10 ms)  [checksum "
                "%.1f]\n",
                what, first * 1e3, best * 1e3, checksum);
}

} // namespace

int main() {
    // The process id in the folder name keeps runs that happen at the same time apart.
    const auto folder =
        std::filesystem::temp_directory_path() / ("nurk-load-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = bench::writeFlatDataset(folder / "bench.okc", kItems, kDimensions);
    const double megabytes = std::filesystem::file_size(path) / 1e6;
    // kinds is indexed by columnKind, and slots 1 to 3 are printed as numeric, nominal and date;
    // slot 0 is not printed.
    int kinds[4] = {0, 0, 0, 0};
    for (int c = 0; c < kDimensions; ++c)
        ++kinds[bench::columnKind(c)];
    std::printf("dataset: %d items x %d dimensions (%d numeric, %d nominal, %d date), %.1f MB\n",
                kItems, kDimensions, kinds[1], kinds[2], kinds[3], megabytes);

    const long rssBefore = bench::statusKb("VmRSS");
    // If the reset fails, VmHWM is the peak of the whole process, and the message below says so.
    const bool peakReset = bench::resetPeakMemory();

    DimensionSet dims;
    FileDataSource source;
    const auto start = Clock::now();
    std::ifstream in(path, std::ios::binary);
    OkcHeader header;
    bool ok = ReadOkcHeader(in, header) && dims.read(in, header.dimensionCount) &&
              source.load(in, &dims, header.itemCount, header.hasNames);
    const double loadSeconds = secondsSince(start);
    // The peak is read right after the load, before ok is checked.
    const long peak = bench::statusKb("VmHWM");
    if (!ok) {
        std::printf("load failed\n");
        return 1;
    }
    // The table size is estimated at 8 bytes a cell.
    const double tableMb = source.table()->cellCount() * 8.0 / 1e6;
    std::printf("load (header + DimensionSet::read + FileDataSource::load): %.3f s, %.0f MB/s "
                "(goal < 0.5 s, >= 100 MB/s)\n",
                loadSeconds, megabytes / loadSeconds);
    // The goal is twice the table size above the RSS before the load.
    std::printf("memory: item table %.1f MB; RSS before load %.1f MB; peak RSS %s %.1f MB, "
                "that is %.1f MB above the RSS before (goal < %.1f MB)\n",
                tableMb, rssBefore / 1e3, peakReset ? "during load" : "of the process", peak / 1e3,
                (peak - rssBefore) / 1e3, 2 * tableMb);

    // Indexes 21 and 17 are used as the date and nominal columns, matching the labels printed for
    // them.
    Dimension* date = dims.at(21);
    Dimension* nominal = dims.at(17);
    reportColumn("date", source, date);
    reportColumn("nominal", source, nominal);

    // For comparison: normalizing the date column from its texts, parsing each cell.
    std::vector<std::string> texts;
    // The texts are copied out before the clock starts, so only normalizeText is timed.
    for (int i = 0; i < kItems; ++i)
        texts.push_back(source.table()->row(i)[21].date->text);
    double checksum = 0.0;
    const auto parseStart = Clock::now();
    for (const std::string& text : texts)
        checksum += date->normalizeText(text);
    const double parseSeconds = secondsSince(parseStart);
    std::printf("for comparison, the date column re-parsed from its texts: %.1f ms (%.2f us a "
                "cell)  [checksum %.1f]\n",
                parseSeconds * 1e3, parseSeconds * 1e6 / kItems, checksum);

    // The Dimension objects are released here, and then the temporary folder is removed.
    dims.deleteDimensions();
    std::filesystem::remove_all(folder);
    return 0;
}

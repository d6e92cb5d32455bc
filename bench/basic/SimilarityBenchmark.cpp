// Builds co-occurrence and histogram similarity tables over 10,000 items x 200 dimensions
// and prints how long addRow (all items) and finish take and how much memory each needs.

#include "support/BenchSupport.h"

#include "basic/CooccurrenceSimilarity.h"
#include "basic/HistogramSimilarity.h"

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kItems = 10000;
const int kDimensions = 200;
const int kHistogramBins = 20;
// Rows are drawn from a pool so that making them costs neither time nor memory in the loop.
const int kPoolRows = 512;

using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::vector<double>>;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Normalized values; the share present of them at 0.5 or above.
Rows makePool(double present) {
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Rows pool(kPoolRows, std::vector<double>(kDimensions));
    for (auto& row : pool) {
        for (double& v : row)
            v = unit(random) < present ? 0.5 + 0.5 * unit(random) : 0.5 * unit(random);
    }
    return pool;
}

void run(const char* name, std::unique_ptr<DimensionSimilarity> table, double present) {
    const Rows pool = makePool(present);
    const bool peakReset = bench::resetPeakMemory();
    const long before = bench::statusKb("VmRSS");

    auto start = Clock::now();
    table->init(kDimensions, kHistogramBins);
    for (int item = 0; item < kItems; ++item)
        table->addRow(pool[item % kPoolRows]);
    const double addSeconds = secondsSince(start);

    start = Clock::now();
    table->finish();
    const double finishSeconds = secondsSince(start);

    const long peak = bench::statusKb("VmHWM");
    std::printf("%-28s addRow %7.3f s (%6.2f us/row)  finish %7.3f s  peak memory %s%ld kB"
                "  centre %d\n",
                name, addSeconds, addSeconds * 1e6 / kItems, finishSeconds,
                peakReset ? "+" : "(process) ", peakReset ? peak - before : peak,
                table->centreDimension());
}

} // namespace

int main() {
    // Large blocks always come from and go back to the system, so that a table cannot reuse
    // the memory of the one before and hide from the peak.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    std::printf("%d items x %d dimensions, %d bins\n", kItems, kDimensions, kHistogramBins);
    run("co-occurrence, 50% present", std::make_unique<CooccurrenceSimilarity>(), 0.5);
    run("co-occurrence, 5% present", std::make_unique<CooccurrenceSimilarity>(), 0.05);
    run("co-occurrence, all present", std::make_unique<CooccurrenceSimilarity>(), 1.0);
    run("histogram", std::make_unique<HistogramSimilarity>(), 0.5);
    return 0;
}

// Times the data manager's layouts end to end, side files included: the dimension layouts of
// 50 and 500 dimensions from a generated .cov, and the scaling of every item of 2,000, 10,000
// and 100,000 items (item distances, scaling and the side files written), with the peak memory
// it takes, the bytes it writes and the time of the scaling's stages, then the second open that
// reads them, the sample item's distances with the similar items, and the rainfall. Item counts
// given on the command line run the item layouts of those counts alone.

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/Feedback.h"
#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/NumberText.h"
#include "basic/ReplacingFile.h"
#include "layout/TextFile.h"
#include "manager/DataManager.h"
#include "manager/ItemPresence.h"
#include "manager/ScaledPositions.h"
#include "manager/SideFiles.h"
#include "support/BenchSupport.h"
#include "support/LayoutMeasures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Distances of n random points in five dimensions, scaled into [0, 1], as a .cov file.
void writeDistanceFile(const std::string& path, int n) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::array<double, 5>> points(static_cast<size_t>(n));
    for (auto& point : points)
        for (double& coordinate : point)
            coordinate = unit(random);
    std::string text = std::to_string(n) + " 0\n";
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            double squares = 0.0;
            for (int k = 0; k < 5; ++k)
                squares += std::pow(points[i][k] - points[j][k], 2);
            text += FormatNumber(std::sqrt(squares / 5.0)) + " ";
        }
        text += "\n";
    }
    std::ofstream(path, std::ios::binary) << text;
}

double fileMb(const fs::path& path) {
    return fs::exists(path) ? fs::file_size(path) / 1e6 : 0.0;
}

// Processor time of this process so far, which a loaded machine does not stretch as it does
// the clock on the wall.
double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Hears the layout's progress in percents and notes when each stage is over, on the wall and
// in processor time. Up to 32,768 items: the start by 2%, the near bonds by 55%, the spring
// passes at 100% (up to 8,192 items, where all pairs are compared, the near bonds end at 2% and
// their figure holds part of the passes). Beyond: the sample's layout and the placing of every
// item beside it by 40%, the near bonds of all items by 80%, the passes over all of them at
// 100%.
class StageClock : public Feedback {
public:
    explicit StageClock(int items)
        : fromSample_(items > 32768), firstEnd_(fromSample_ ? 40 : 2),
          secondEnd_(fromSample_ ? 80 : 55) {}
    void startProgress(const std::string&, const std::string&, int) override {}
    bool updateProgress(int value, const std::string&) override {
        const double now = bench::secondsSince(start_), processor = processorSeconds() - cpu_;
        if (value >= firstEnd_ && started_.wall < 0.0)
            started_ = {now, processor};
        if (value >= secondEnd_ && near_.wall < 0.0)
            near_ = {now, processor};
        passes_ = {now, processor};
        return true;
    }
    void endProgress() override {}
    void showMessage(const std::string&, const std::string&) override {}
    void print() const {
        const char* first = fromSample_ ? "sample's layout + placing" : "item distances + start";
        std::printf("                              stages: %s %7.1f s | near bonds %7.1f s | "
                    "spring passes %7.1f s\n",
                    first, started_.wall, near_.wall - started_.wall, passes_.wall - near_.wall);
        std::printf("                    processor time: %s %7.1f s | near bonds %7.1f s | "
                    "spring passes %7.1f s\n",
                    first, started_.cpu, near_.cpu - started_.cpu, passes_.cpu - near_.cpu);
    }

private:
    struct Moment {
        double wall, cpu;
    };
    bench::Clock::time_point start_ = bench::Clock::now();
    double cpu_ = processorSeconds();
    bool fromSample_;
    int firstEnd_, secondEnd_;
    Moment started_{-1.0, -1.0}, near_{-1.0, -1.0}, passes_{0.0, 0.0};
};

// Stress-1 and trustworthiness at 10 of the item layout on a subsample of 5,000 items, by the
// presence distances that the layout was given.
bench::SubsampleQuality itemLayoutQuality(DataManager& manager) {
    std::unique_ptr<RecordIterator<ItemBlock>> columns =
        manager.createColumnIterator(manager.dimensions());
    const PresenceSets presence = ReadItemPresence(*columns, manager.dimensions()->count());
    bench::PlaneLayout layout;
    for (long item = 0; item < presence.count(); ++item) {
        const auto placed = manager.itemPositions().find(static_cast<int>(item));
        const Point2d at = placed == manager.itemPositions().end() ? Point2d() : placed->second;
        layout.x.push_back(at.x);
        layout.y.push_back(at.y);
    }
    return bench::MeasureSubsample(PresenceDistances(presence, 1.0), layout);
}

template <class Step> double timed(Step step) {
    const auto start = bench::Clock::now();
    step();
    return bench::secondsSince(start) * 1e3;
}

void dimensionLayouts(const fs::path& folder, int n) {
    const fs::path okc = folder / ("dims" + std::to_string(n) + ".okc");
    bench::writeFlatDataset(okc, 20, n);
    const std::string base = (folder / ("dims" + std::to_string(n))).string();
    writeDistanceFile(base + ".cov", n);

    DataManager manager;
    manager.openDataset(okc.string());
    const double read = timed([&] { manager.readDimensionDistances(); });
    // The database road of layout 0: scaling of every dimension, written to .pos.
    std::vector<Point2d> points;
    const double scaled = timed([&] {
        DimensionDistances distances;
        std::string text;
        ReadTextFile(base + ".cov", text);
        distances.read(text, n);
        std::vector<double*> rows = distances.rows();
        ScalePoints(n, rows.data(), 40, 40, points);
        WriteFileReplacing(base + ".pos", PositionsText(points, distances.centre()));
    });
    const double posRead = timed([&] { manager.setDimensionLayout(DimensionLayout::All); });
    manager.setSelectionMode(SelectionMode::Manual);
    int index = -1;
    for (int d = 0; d < n; ++d)
        manager.setSampleDimensionByName(manager.dimensions()->at(d)->name(), index);
    const double selected =
        timed([&] { manager.setDimensionLayout(DimensionLayout::SelectedReMds); });
    const size_t selectedPlaced = manager.dimensionPositions().size();
    const double tree = timed([&] { manager.setDimensionLayout(DimensionLayout::Treemap); });
    const size_t treePlaced = manager.dimensionPositions().size();
    DataManager again;
    again.openDataset(okc.string());
    const double treeRead = timed([&] { again.setDimensionLayout(DimensionLayout::Treemap); });

    std::printf("%4d dimensions: read .cov %7.2f ms | scale all (40 bonds, 40 steps) + write "
                ".pos %8.2f ms | layout 0 from .pos %6.2f ms\n",
                n, read, scaled, posRead);
    std::printf("                layout 3, all selected (20, 20) %8.2f ms (%zu placed) | layout 2 "
                "treemap .cov -> .dims.cg -> .tre %8.2f ms (%zu placed) | from .tre %6.2f ms\n",
                selected, selectedPlaced, tree, treePlaced, treeRead);
}

void itemLayouts(const fs::path& folder, int items) {
    const std::string name = "items" + std::to_string(items);
    const fs::path okc = folder / (name + ".okc");
    bench::writeFlatDataset(okc, items, 30);
    const std::string base = (folder / name).string();

    DataManager manager;
    manager.openDataset(okc.string());
    bench::resetPeakMemory();
    const long before = bench::statusKb("VmRSS");
    StageClock stages(items);
    StartProgress("Layout", "", 100);
    double computed = 0.0;
    {
        ScopedFeedback listening(stages);
        computed = timed([&] { manager.setItemLayout(ItemLayout::All); });
        EndProgress();
    }
    const long peak = bench::statusKb("VmHWM");
    const size_t placed = manager.itemPositions().size();
    const bench::SubsampleQuality quality = itemLayoutQuality(manager);
    double sideBytes = 0.0;
    for (const char* extension : {".iov", ".ios"})
        sideBytes += fileMb(base + extension);

    DataManager again;
    again.openDataset(okc.string());
    const double reread = timed([&] { again.setItemLayout(ItemLayout::All); });
    int index = -1;
    again.setSampleImageByName("item" + std::to_string(items - 1), index);
    const double similar = timed([&] { again.selectSimilarItems(0.3f); });
    const size_t selected = again.itemSelection()->size();
    const double rainfall = timed([&] { again.setItemLayout(ItemLayout::Rainfall); });

    std::printf("%6d items x 30 dimensions: item layout 0 (50 bonds, 200 steps) + side files "
                "%9.1f ms, %zu placed, peak memory %+.1f MB, side files %.2f MB (.iov %.2f, "
                ".ios %.2f)\n",
                items, computed, placed, (peak - before) / 1024.0, sideBytes, fileMb(base + ".iov"),
                fileMb(base + ".ios"));
    std::printf("                              second open from .ios %7.1f ms | last item's "
                "distances + similar items %7.1f ms (%zu selected) | rainfall %6.1f ms\n",
                reread, similar, selected, rainfall);
    stages.print();
    std::printf("                              layout quality on %ld items: stress-1 %.3f | "
                "trustworthiness at 10 %.3f\n",
                quality.points, quality.stress, quality.trust);
    std::fflush(stdout);
    for (const char* extension : {".okc", ".iov", ".ios"})
        fs::remove(base + extension);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder =
        fs::temp_directory_path() / ("nurk-layout-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<int> itemCounts;
    for (int a = 1; a < argc; ++a)
        itemCounts.push_back(std::atoi(argv[a]));
    if (itemCounts.empty()) {
        for (int n : {50, 500})
            dimensionLayouts(folder, n);
        itemCounts = {2000, 10000, 100000};
    }
    for (int items : itemCounts)
        itemLayouts(folder, items);
    fs::remove_all(folder);
    return 0;
}

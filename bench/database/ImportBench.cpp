// The dataset importer and the database data source on generated data, into SQLite (a
// temporary file) and, when NURK_PG_CONNECT is set, into PostgreSQL:
// - import of a 100,000 x 20 numeric dataset (goal: 100,000 rows/s into SQLite, 15,000 into
//   PostgreSQL);
// - a sampled read of about 500 items from a 1,000,000-row table through the item and the
//   column iterator (goal: under 100 ms), and the same read once without the table's index.
// Prints its figures; asserts nothing.

#include "basic/DimensionSet.h"
#include "basic/OkcHeader.h"
#include "basic/QuerySettings.h"
#include "basic/UnitRandom.h"
#include "database/DatabaseDataSource.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetImporter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A numeric dataset with known ranges (the importer's one-scan road).
void WriteDataset(const std::string& path, int rows, int dimensions) {
    std::ofstream out(path);
    out << dimensions << " " << rows << "\n";
    for (int d = 0; d < dimensions; ++d)
        out << "d" << d << "\n";
    for (int d = 0; d < dimensions; ++d)
        out << "0 1000 5\n";
    char value[32];
    for (int r = 0; r < rows; ++r) {
        for (int d = 0; d < dimensions; ++d) {
            std::snprintf(value, sizeof value, "%.3f", UnitRandom() * 1000.0);
            out << value << (d + 1 < dimensions ? ' ' : '\n');
        }
    }
}

bool Import(DatabaseFacade& db, const std::string& path, int rows, const char* what) {
    auto start = std::chrono::steady_clock::now();
    bool imported = DatasetImporter().import(db, path, true);
    double seconds = SecondsSince(start);
    std::printf("  import %s: %s in %6.2f s = %8.0f rows/s\n", what, imported ? "ok" : "FAILED",
                seconds, rows / seconds);
    return imported;
}

struct OpenDataset {
    OkcHeader header;
    DimensionSet dimensions;
    std::unique_ptr<DatabaseDataSource> source;
    ~OpenDataset() {
        source.reset();
        dimensions.deleteDimensions();
    }
};

std::unique_ptr<OpenDataset> Open(DatabaseFacade& db, const std::string& path) {
    auto dataset = std::make_unique<OpenDataset>();
    std::ifstream in(DatasetImporter::descriptionPathFor(path));
    ReadOkcHeader(in, dataset->header);
    dataset->dimensions.read(in, dataset->header.dimensionCount);
    dataset->source = std::make_unique<DatabaseDataSource>(db);
    dataset->source->load(in, &dataset->dimensions, dataset->header.itemCount, true);
    return dataset;
}

// Median milliseconds of sampled reads of fresh windows; the items of the last one.
template <class Read> double MedianMilliseconds(QuerySettings& settings, int runs, Read read) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        settings.redrawWindow();
        auto start = std::chrono::steady_clock::now();
        read();
        times.push_back(SecondsSince(start) * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void SampledReads(OpenDataset& dataset, int runs, const char* what) {
    QuerySettings settings;
    settings.setSamplingEnabled(true);
    settings.setTotalCount(dataset.header.itemCount);
    settings.setSampleSize(500);
    int items = 0;
    double byRow = MedianMilliseconds(settings, runs, [&] {
        items = 0;
        auto rows = dataset.source->createItemIterator(&dataset.dimensions, &settings, false, false,
                                                       0, false, false);
        while (rows->next())
            ++items;
    });
    int blocks = 0;
    double byColumn = MedianMilliseconds(settings, runs, [&] {
        blocks = 0;
        auto columns = dataset.source->createColumnIterator(&dataset.dimensions, &settings);
        while (columns->next())
            ++blocks;
    });
    std::printf("  sampled read of ~500 of %d rows %s: item iterator %7.2f ms (%d items), "
                "column iterator %7.2f ms (%d blocks), median of %d\n",
                dataset.header.itemCount, what, byRow, items, byColumn, blocks, runs);
}

void Run(const char* name, const std::string& connectionText, const std::string& folder) {
    std::printf("%s\n", name);
    DatabaseFacade db(connectionText, "", "");
    if (!db.isConnected())
        return;
    const std::string tag = std::to_string(getpid());
    const std::string wide = folder + "/wide" + tag + ".okc";
    const std::string tall = folder + "/tall" + tag + ".okc";
    if (Import(db, wide, 100000, "of 100,000 x 20     "))
        SampledReads(*Open(db, wide), 21, "(indexed)");
    if (Import(db, tall, 1000000, "of 1,000,000 x 5    ")) {
        std::unique_ptr<OpenDataset> dataset = Open(db, tall);
        SampledReads(*dataset, 21, "(indexed)");
        db.execute("drop index ix_" + dataset->source->tableName());
        db.commit();
        SampledReads(*dataset, 3, "(no index)");
    }
    for (const std::string& path : {wide, tall}) {
        db.execute("drop table " + DatasetImporter::tableNameFor(path));
        db.commit();
        std::remove(DatasetImporter::descriptionPathFor(path).c_str());
        std::remove(DatasetImporter::distancePathFor(path).c_str());
    }
}

} // namespace

int main() {
    SeedUnitRandom(1);
    char pattern[] = "/tmp/nurk-import-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string folder = pattern;
    const std::string tag = std::to_string(getpid());
    auto start = std::chrono::steady_clock::now();
    WriteDataset(folder + "/wide" + tag + ".okc", 100000, 20);
    WriteDataset(folder + "/tall" + tag + ".okc", 1000000, 5);
    std::printf("data files written in %.2f s\n", SecondsSince(start));

    Run("SQLite (temporary file)", "DRIVER=SQLite3;Database=" + folder + "/bench.db", folder);
    if (const char* pg = std::getenv("NURK_PG_CONNECT"))
        Run("PostgreSQL", pg, folder);
    else
        std::printf("PostgreSQL: skipped, NURK_PG_CONNECT is not set\n");
    std::filesystem::remove_all(folder);
    return 0;
}

// Reads every column of a table of 1,000,000 items x 20 dimensions (17 numbers, 3 nominal)
// back, as the VaR display's first frame of a dataset does, on SQLite (a temporary file) and,
// when NURK_PG_CONNECT is set, on PostgreSQL:
// - through the column iterator of the database data source (on SQLite through the SQLite
//   library on the file, elsewhere through the connection in blocks of rows);
// - its select read through the connection in blocks of rows;
// - its select read through the connection a row at a time, a value per call (how every
//   read went before).
// Each the best of three, wall and processor time. The optional argument sets the item count.
// Prints its figures; asserts nothing.

#include "DatabaseBench.h"

#include "basic/Dimension.h"
#include "basic/ItemBlock.h"
#include "basic/QuerySettings.h"
#include "database/DatabaseColumnIterator.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"
#include "database/TableRows.h"
#include "support/BenchSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kDimensions = 20;
const int kRuns = 3;

// The best of the runs; `read` returns the values it read.
void Report(const char* what, const std::function<long()>& read) {
    Timing best{1e9, 1e9};
    long values = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Timing time = Time(RUSAGE_SELF, [&] { values = read(); });
        best.wall = std::min(best.wall, time.wall);
        best.cpu = std::min(best.cpu, time.cpu);
    }
    std::printf("  %-58s %7.3f s (processor %7.3f s), %ld values\n", what, best.wall, best.cpu,
                values);
}

void Run(const char* name, const std::string& connectionText, const std::string& path) {
    std::printf("%s\n", name);
    DatabaseFacade db(connectionText, "", "");
    if (!db.isConnected())
        return;
    const auto start = std::chrono::steady_clock::now();
    if (!DatasetImporter().import(db, path, true)) {
        std::printf("  the import failed\n");
        return;
    }
    std::printf("  imported in %.2f s\n", SecondsSince(start));
    {
        std::unique_ptr<OpenDataset> dataset = Open(db, path);
        DimensionSet& dimensions = dataset->dimensions;
        QuerySettings settings;
        Report("column iterator of the data source", [&] {
            long values = 0;
            auto columns = dataset->source->createColumnIterator(&dimensions, &settings);
            while (const ItemBlock* block = columns->next())
                values += block->count();
            return values;
        });
        std::vector<const Dimension*> columns;
        for (int i = 0; i < dimensions.count(); ++i)
            columns.push_back(dimensions.at(i));
        const std::string sql =
            DatabaseColumnIterator::select(columns, dataset->source->tableName(), false, settings)
                .sql();
        Report("its select in blocks through the connection", [&] {
            long values = 0;
            std::unique_ptr<TableRows> rows = db.selectRows(sql);
            while (rows && rows->next()) {
                for (int i = 0; i < dimensions.count(); ++i) {
                    Dimension& dimension = *dimensions.at(i);
                    IsNumberColumn(dimension) ? dimension.normalize(rows->number(i))
                                              : dimension.normalizeText(rows->text(i));
                }
                values += dimensions.count();
            }
            return values;
        });
        Report("its select a row at a time through the connection", [&] {
            long values = 0;
            std::unique_ptr<ResultSet> rows(db.query(sql));
            while (rows && !rows->eof()) {
                rows->next();
                for (int i = 0; i < dimensions.count(); ++i) {
                    Dimension& dimension = *dimensions.at(i);
                    IsNumberColumn(dimension) ? dimension.normalize(rows->getDouble(i))
                                              : dimension.normalizeText(rows->getString(i));
                }
                values += dimensions.count();
            }
            return values;
        });
        db.execute("drop table " + dataset->source->tableName());
        db.commit();
    }
    std::remove(DatasetImporter::descriptionPathFor(path).c_str());
    std::remove(DatasetImporter::distancePathFor(path).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    char pattern[] = "/tmp/nurk-column-read-bench.XXXXXX";
    if (items < 1 || mkdtemp(pattern) == nullptr)
        return 1;
    const std::string folder = pattern;
    const std::string path = folder + "/items" + std::to_string(getpid()) + ".okc";
    bench::writeFlatDataset(path, items, kDimensions);
    std::printf("%d items x %d dimensions\n", items, kDimensions);
    Run("SQLite (temporary file)", "DRIVER=SQLite3;Database=" + folder + "/bench.db", path);
    if (const char* pg = std::getenv("NURK_PG_CONNECT"))
        Run("PostgreSQL", pg, path);
    else
        std::printf("PostgreSQL: skipped, NURK_PG_CONNECT is not set\n");
    std::filesystem::remove_all(folder);
    return 0;
}

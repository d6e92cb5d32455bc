// The dataset importer and the database data source on generated data, into SQLite (a
// temporary file) and, when NURK_PG_CONNECT is set, into PostgreSQL:
// - import of a 100,000 x 20 numeric dataset (goal: the sqlite3 shell's `.import` of the
//   same rows into the same table shape with its index, measured alongside when the shell
//   is installed; 50,000 rows/s into PostgreSQL), with the number of statements SQLite
//   compiled (the benchmark preloads a counter of sqlite3_prepare_v2);
// - into PostgreSQL, import of 1,000,000 x 20 (goal: within 1.5 times psql's \copy of the
//   same rows into the same table shape with its index, in one transaction, measured
//   alongside when psql is installed);
// - a sampled read of about 500 items from a 1,000,000-row table through the item and the
//   column iterator (goal: under 100 ms), and the same read once without the table's index.
// Prints its figures; asserts nothing.

#include "DatabaseBench.h"

#include "basic/QuerySettings.h"
#include "basic/UnitRandom.h"
#include "database/ConnectionText.h"
#include "database/DatabaseDataSource.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetImporter.h"

#include <dlfcn.h>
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

void PrintRate(const char* what, bool ok, const Timing& time, int rows, const std::string& more) {
    std::printf("  %s: %s in %6.2f s = %8.0f rows/s (processor %6.2f s = %8.0f rows/s)%s\n", what,
                ok ? "ok" : "FAILED", time.wall, rows / time.wall, time.cpu, rows / time.cpu,
                more.c_str());
}

// The preloaded counter of statements SQLite compiled, -1 without it.
long SqlitePrepares() {
    auto count = reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, "nurk_sqlite_prepare_count"));
    return count ? count() : -1;
}

// A numeric dataset with known ranges (the importer's one-scan road) and, when a CSV path is
// given, the rows the import makes of it (values, randomColumn, itemID, an empty
// description) for the sqlite3 shell.
void WriteDataset(const std::string& path, int rows, int dimensions, const std::string& csvPath) {
    std::ofstream out(path);
    std::ofstream csv;
    if (!csvPath.empty())
        csv.open(csvPath);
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
            if (csv.is_open())
                csv << value << ',';
        }
        if (csv.is_open())
            csv << UnitRandom() << ',' << r << ",\n";
    }
}

bool Import(DatabaseFacade& db, const std::string& path, int rows, const char* what) {
    bool imported = false;
    const long preparesBefore = SqlitePrepares();
    const Timing time =
        Time(RUSAGE_SELF, [&] { imported = DatasetImporter().import(db, path, true); });
    const long prepares = SqlitePrepares() - preparesBefore;
    PrintRate(what, imported, time, rows,
              prepares > 0 ? ", " + std::to_string(prepares) + " SQLite prepares" : "");
    return imported;
}

bool Installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The sqlite3 shell's .import of the CSV rows into a table of the importer's shape, then its
// index, all in the shell's one transaction.
void ShellImport(const std::string& folder, const std::string& csvPath, int rows, int columns) {
    const std::string script = folder + "/shell.sql";
    std::string create = "create table wxshell(";
    for (int i = 0; i < columns; ++i)
        create += "t" + std::to_string(i) + " double precision,";
    std::ofstream(script) << create
                          << "randomColumn double precision, itemID integer, description "
                             "varchar(299));\n.mode csv\n.import "
                          << csvPath
                          << " wxshell\ncreate index ix_wxshell on wxshell(randomColumn);\n";
    int status = -1;
    const std::string command = "env -u LD_PRELOAD sqlite3 " + folder + "/shell.db < " + script +
                                " > " + folder + "/shell.log 2>&1";
    const Timing time = Time(RUSAGE_CHILDREN, [&] { status = std::system(command.c_str()); });
    PrintRate("sqlite3 shell .import of the same rows", status == 0, time, rows, "");
}

// psql's \copy of the CSV rows into a table of the importer's shape, then its index, in one
// transaction, logged on as the connection text says (a password as libpq finds one).
void PsqlCopy(const std::string& connectionText, const std::string& folder,
              const std::string& csvPath, int rows, int columns) {
    const std::string script = folder + "/psql.sql";
    std::string create = "create table wxpsql(";
    for (int i = 0; i < columns; ++i)
        create += "t" + std::to_string(i) + " double precision,";
    std::ofstream(script) << create
                          << "randomColumn double precision, itemID integer, description text);\n"
                             "\\copy wxpsql from '"
                          << csvPath
                          << "' with (format csv)\n"
                             "create index ix_wxpsql on wxpsql(randomColumn);\n";
    const std::string logOn = "host=" + AttributeValue(connectionText, "Server") +
                              " port=" + AttributeValue(connectionText, "Port") +
                              " dbname=" + AttributeValue(connectionText, "Database") +
                              " user=" + AttributeValue(connectionText, "Uid");
    const std::string psql = "psql -X -q -v ON_ERROR_STOP=1 '" + logOn + "' ";
    int status = -1;
    const Timing time = Time(RUSAGE_CHILDREN, [&] {
        status =
            std::system((psql + "-1 -f " + script + " > " + folder + "/psql.log 2>&1").c_str());
    });
    PrintRate("psql \\copy of the same rows              ", status == 0, time, rows, "");
    if (std::system((psql + "-c 'drop table wxpsql' >> " + folder + "/psql.log 2>&1").c_str()) != 0)
        std::printf("  psql: the table wxpsql could not be dropped\n");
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

void Remove(DatabaseFacade& db, const std::string& path) {
    if (std::ifstream(DatasetImporter::descriptionPathFor(path))) {
        db.execute("drop table " + Open(db, path)->source->tableName());
        db.commit();
    }
    std::remove(DatasetImporter::descriptionPathFor(path).c_str());
    std::remove(DatasetImporter::distancePathFor(path).c_str());
}

void Run(const char* name, const std::string& connectionText, const std::string& folder,
         bool withShell) {
    std::printf("%s\n", name);
    DatabaseFacade db(connectionText, "", "");
    if (!db.isConnected())
        return;
    const std::string tag = std::to_string(getpid());
    const std::string wide = folder + "/wide" + tag + ".okc";
    const std::string tall = folder + "/tall" + tag + ".okc";
    if (Import(db, wide, 100000, "import of 100,000 x 20              "))
        SampledReads(*Open(db, wide), 21, "(indexed)");
    if (withShell) {
        if (Installed("sqlite3"))
            ShellImport(folder, folder + "/wide.csv", 100000, 20);
        else
            std::printf("  sqlite3 shell .import: skipped, no sqlite3 on the PATH\n");
    }
    if (Import(db, tall, 1000000, "import of 1,000,000 x 5             ")) {
        std::unique_ptr<OpenDataset> dataset = Open(db, tall);
        SampledReads(*dataset, 21, "(indexed)");
        db.execute("drop index ix_" + dataset->source->tableName());
        db.commit();
        SampledReads(*dataset, 3, "(no index)");
    }
    for (const std::string& path : {wide, tall})
        Remove(db, path);
}

// On PostgreSQL, the import of a million rows of twenty numbers beside psql's \copy of them.
void PostgresMillion(const std::string& connectionText, const std::string& folder) {
    std::printf("PostgreSQL, 1,000,000 x 20\n");
    DatabaseFacade db(connectionText, "", "");
    if (!db.isConnected())
        return;
    const std::string path = folder + "/million" + std::to_string(getpid()) + ".okc";
    const std::string csv = folder + "/million.csv";
    WriteDataset(path, 1000000, 20, csv);
    Import(db, path, 1000000, "import of 1,000,000 x 20            ");
    Remove(db, path);
    if (Installed("psql"))
        PsqlCopy(connectionText, folder, csv, 1000000, 20);
    else
        std::printf("  psql \\copy: skipped, no psql on the PATH\n");
    std::remove(path.c_str());
    std::remove(csv.c_str());
}

// Runs the benchmark again with the prepare counter preloaded, when it was built and is not
// loaded yet.
void PreloadPrepareCounter(char** argv) {
    if (std::getenv("NURK_PREPARE_COUNTER_LOADED") || !std::ifstream(NURK_PREPARE_COUNTER))
        return;
    setenv("NURK_PREPARE_COUNTER_LOADED", "1", 1);
    setenv("LD_PRELOAD", NURK_PREPARE_COUNTER, 1);
    execv("/proc/self/exe", argv);
}

} // namespace

int main(int, char** argv) {
    PreloadPrepareCounter(argv);
    SeedUnitRandom(1);
    char pattern[] = "/tmp/nurk-import-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string folder = pattern;
    const std::string tag = std::to_string(getpid());
    auto start = std::chrono::steady_clock::now();
    WriteDataset(folder + "/wide" + tag + ".okc", 100000, 20, folder + "/wide.csv");
    WriteDataset(folder + "/tall" + tag + ".okc", 1000000, 5, "");
    std::printf("data files written in %.2f s\n", SecondsSince(start));

    Run("SQLite (temporary file)", "DRIVER=SQLite3;Database=" + folder + "/bench.db", folder, true);
    if (const char* pg = std::getenv("NURK_PG_CONNECT")) {
        Run("PostgreSQL", pg, folder, false);
        PostgresMillion(pg, folder);
    } else
        std::printf("PostgreSQL: skipped, NURK_PG_CONNECT is not set\n");
    std::filesystem::remove_all(folder);
    return 0;
}

// Times what a user waits for when opening a large dataset in the running program, on the
// embedded SQLite database (a temporary file) or, with --postgres, on a PostgreSQL server:
// File > Open's own code (MainFrame::openFile) on a generated dataset of 100,000 items x 20
// dimensions (a date, a nominal of 2,000 categories, 18 numbers, a name per item) with both
// control frames made, stage by stage as the progress dialog names them, with the dimension
// layouts, the column read and the textures of the first VaR frame each a stage of its own;
// VaR repaints; a second open of the imported dataset; the switch to the image view and back.
// On SQLite the peers are timed in the same run: beside the first open the sqlite3 shell's
// .import of the same rows (when the shell is installed), beside the second the database's own
// scan of every column the open reads (the numbers summed, the texts' lengths summed) by the
// shell and through the library's C API.
// Goals at 100,000 items: the first open, import included, within 10 s; the second within
// 4 s. At 1,000,000 on SQLite: the first within 8 s, the second within 2.5 times the shell's
// scan, at most 600 MB of memory; on PostgreSQL the second within twice the SQLite figure. A
// VaR repaint within 50 ms. Needs a display: run it under xvfb-run -a -s "-screen 0
// 1280x1024x24"; the first argument sets the item count, --no-image-view leaves out the
// switch to the image view.

#include "basic/Feedback.h"
#include "basic/ItemIterator.h"
#include "database/ConnectionText.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetImporter.h"
#include "database/gui/SavedConnection.h"
#include "display/DisplayMode.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "manager/LayerRequest.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kNumbers = 18;
constexpr int kCategories = 2000;
constexpr int kRepaints = 10;

// The dataset of the benchmark, with known ranges: dimension 0 a date, 1 a nominal, then the
// numbers; each row starts with the item's name. With a CSV path, the rows the import makes of
// it too (the values, randomColumn, itemID, the name), for the sqlite3 shell.
void WriteDataset(const std::string& path, int items, const std::string& csvPath) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> number(0.0, 1000.0);
    std::uniform_int_distribution<int> category(0, kCategories - 1);
    std::uniform_int_distribution<int> year(2000, 2019), month(1, 12), day(1, 28);
    // The CSV's random values come from a generator of their own: the dataset stays the same.
    std::mt19937 csvRandom(1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    std::string text = std::to_string(kNumbers + 2) + " " + std::to_string(items) + " images\n";
    text += "T: day\nN: kind\n";
    for (int d = 0; d < kNumbers; ++d)
        text += "n" + std::to_string(d) + "\n";
    text += "01/01/2000 12/31/2019 5\n";
    for (int c = 0; c < kCategories; ++c)
        text += "k" + std::to_string(c) + " (" + std::to_string(c) + ") ";
    text += "\n";
    for (int d = 0; d < kNumbers; ++d)
        text += "0 1000 10\n";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::FILE* csvFile = csvPath.empty() ? nullptr : std::fopen(csvPath.c_str(), "wb");
    std::string csv;
    char cell[64], name[32];
    for (int i = 0; i < items; ++i) {
        std::snprintf(name, sizeof name, "photo-%06d.jpg", i);
        const int m = month(random), d = day(random), y = year(random), k = category(random);
        std::snprintf(cell, sizeof cell, "%s %02d/%02d/%04d k%d", name, m, d, y, k);
        text += cell;
        if (csvFile) {
            std::snprintf(cell, sizeof cell, "%02d/%02d/%04d,k%d", m, d, y, k);
            csv += cell;
        }
        for (int n = 0; n < kNumbers; ++n) {
            std::snprintf(cell, sizeof cell, " %.4f", number(random));
            text += cell;
            if (csvFile)
                (csv += ',') += cell + 1;
        }
        text += '\n';
        if (csvFile) {
            std::snprintf(cell, sizeof cell, ",%.6f,%d,%s\n", unit(csvRandom), i, name);
            csv += cell;
        }
        if (text.size() > (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), file);
            text.clear();
            if (csvFile)
                std::fwrite(csv.data(), 1, csv.size(), csvFile);
            csv.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    if (csvFile) {
        std::fwrite(csv.data(), 1, csv.size(), csvFile);
        std::fclose(csvFile);
    }
}

bool ShellInstalled() {
    return std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
}

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Times every progress step of the open and passes it on to the dialogs; messages are printed
// instead of shown, so that no modal box waits for a click. What the dialog's update sets off
// (the windows under it repainted, the canvas with the new dataset among them) is a stage of
// its own, and so is what the first VaR frame reads before it draws, done where that frame
// would do it: once the dataset is open, as the control frames are about to be refreshed.
class StageClock : public Feedback {
public:
    StageClock(Feedback* dialogs, DataManager& data) : dialogs_(dialogs), data_(data) {}

    void begin() {
        totals_.clear();
        current_.clear();
        start_ = bench::Clock::now();
        startCpu_ = ProcessorSeconds();
    }
    // Each stage with its time in all, in the order of the stages' first steps: wall time and,
    // fairer on a busy machine, the processor time of this process (a database server's own
    // work is not in it).
    void print() const {
        for (const Total& total : totals_)
            std::printf("    %-64.64s %7.3f s (processor %6.3f s)\n", total.stage.c_str(),
                        total.seconds, total.processorSeconds);
    }

    void startProgress(const std::string& title, const std::string& message, int maximum) override {
        stamp(message);
        if (dialogs_)
            dialogs_->startProgress(title, message, maximum);
    }
    bool updateProgress(int value, const std::string& message) override {
        if (message == "Update control frames")
            readForFirstFrame();
        stamp("windows repainted under the progress dialog");
        const bool going = dialogs_ ? dialogs_->updateProgress(value, message) : true;
        stamp(message);
        return going;
    }
    void endProgress() override {
        stamp("");
        if (dialogs_)
            dialogs_->endProgress();
    }
    void showMessage(const std::string& caption, const std::string& message) override {
        std::printf("    message \"%s\": %s\n", caption.c_str(), message.c_str());
    }

private:
    // What the VaR display's first frame of a dataset asks of the data manager before it
    // makes its textures: the dimension layout and every current dimension's column.
    void readForFirstFrame() {
        stamp("dimension layouts");
        data_.createLayoutIterator(LayoutPositions::Dimensions);
        stamp("column read (every current dimension)");
        if (std::unique_ptr<ItemIterator> columns =
                data_.createColumnIterator(data_.currentDimensions()))
            while (columns->next())
                ;
    }
    // Ends the stage under way; a stage met again (the import moves its bar every thousand
    // rows) adds to its time.
    void stamp(const std::string& stage) {
        const auto now = bench::Clock::now();
        const double cpu = ProcessorSeconds();
        if (!current_.empty()) {
            auto known = std::find_if(totals_.begin(), totals_.end(), [this](const Total& total) {
                return total.stage == current_;
            });
            if (known == totals_.end())
                known = totals_.insert(known, {current_, 0.0, 0.0});
            known->seconds += std::chrono::duration<double>(now - start_).count();
            known->processorSeconds += cpu - startCpu_;
        }
        current_ = stage;
        start_ = now;
        startCpu_ = cpu;
    }

    struct Total {
        std::string stage;
        double seconds;
        double processorSeconds;
    };

    Feedback* dialogs_;
    DataManager& data_;
    std::string current_;
    bench::Clock::time_point start_ = bench::Clock::now();
    double startCpu_ = 0.0;
    std::vector<Total> totals_;
};

double ChildrenProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The columns every open reads: the dimensions (a date and a nominal as texts, then the
// numbers), itemID and the names.
bool IsTextColumn(int column) {
    return column < 2 || column == kNumbers + 3;
}

std::vector<std::string> ColumnsTheOpenReads() {
    std::vector<std::string> columns;
    for (int d = 0; d < kNumbers + 2; ++d)
        columns.push_back("t" + std::to_string(d));
    columns.push_back("itemID");
    columns.push_back("description");
    return columns;
}

// The database's own scan of those columns, as the peer of the open's read: the sqlite3 shell
// summing the numbers and the texts' lengths, and a C API loop fetching each value as its
// type.
void TimeDatabaseScans(const std::string& file, const std::string& table) {
    const std::vector<std::string> columns = ColumnsTheOpenReads();
    std::string sums, list;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool text = IsTextColumn(static_cast<int>(c));
        sums += std::string(c ? ", " : "") + "sum(" + (text ? "length(" : "") + columns[c] +
                (text ? "))" : ")");
        list += std::string(c ? ", " : "") + columns[c];
    }
    if (ShellInstalled()) {
        const std::string command =
            "sqlite3 -readonly " + file + " 'select " + sums + " from " + table + "' > /dev/null";
        const auto start = bench::Clock::now();
        const double cpu = ChildrenProcessorSeconds();
        const int status = std::system(command.c_str());
        std::printf("    %-64s %7.3f s (processor %6.3f s)%s\n",
                    "peer: sqlite3 shell scan of the columns the open reads",
                    bench::secondsSince(start), ChildrenProcessorSeconds() - cpu,
                    status == 0 ? "" : " FAILED");
    } else {
        std::printf("    peer: sqlite3 shell scan skipped, no sqlite3 on the PATH\n");
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    const auto start = bench::Clock::now();
    const double cpu = ProcessorSeconds();
    double sum = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, ("select " + list + " from " + table).c_str(), -1, &statement,
                           nullptr) == SQLITE_OK) {
        const int count = static_cast<int>(columns.size());
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < count; ++c) {
                if (IsTextColumn(c)) {
                    sqlite3_column_text(statement, c);
                    sum += sqlite3_column_bytes(statement, c);
                } else {
                    sum += sqlite3_column_double(statement, c);
                }
            }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::printf("    %-64s %7.3f s (processor %6.3f s)%s\n",
                "peer: C API scan of the columns the open reads", bench::secondsSince(start),
                ProcessorSeconds() - cpu, sum > 0 ? "" : " FAILED");
}

// The import's peer: the sqlite3 shell's .import of the same rows as CSV into a table of the
// importer's shape, then its index, in the shell's one transaction, into a database of its own.
void TimeShellImport(const std::filesystem::path& folder) {
    const std::string script = (folder / "shell.sql").string();
    std::string create = "create table wxshell(t0 text, t1 text, ";
    for (int d = 0; d < kNumbers; ++d)
        create += "t" + std::to_string(d + 2) + " double precision, ";
    std::ofstream(script) << create
                          << "randomColumn double precision, itemID integer, description text);\n"
                             ".mode csv\n.import "
                          << (folder / "items.csv").string()
                          << " wxshell\ncreate index ix_wxshell on wxshell(randomColumn);\n";
    const std::string command = "sqlite3 " + (folder / "shell.sqlite").string() + " < " + script +
                                " > " + (folder / "shell.log").string() + " 2>&1";
    const auto start = bench::Clock::now();
    const double cpu = ChildrenProcessorSeconds();
    const int status = std::system(command.c_str());
    std::printf("    %-64s %7.3f s (processor %6.3f s)%s\n",
                "peer: sqlite3 shell .import of the same rows", bench::secondsSince(start),
                ChildrenProcessorSeconds() - cpu, status == 0 ? "" : " FAILED");
    std::filesystem::remove(folder / "shell.sqlite");
}

void LetToolkitRun() {
    for (int i = 0; i < 5; ++i)
        wxYield();
}

double TimeRender(GlCanvas& canvas) {
    const auto start = bench::Clock::now();
    canvas.render();
    return bench::secondsSince(start);
}

// Repaints with nothing changed.
void TimeRepaints(const char* view, GlCanvas& canvas) {
    double total = 0, longest = 0;
    for (int i = 0; i < kRepaints; ++i) {
        const double seconds = TimeRender(canvas);
        total += seconds;
        longest = std::max(longest, seconds);
    }
    std::printf("%s repaint: %.1f ms on average, %.1f ms at most (%d repaints)\n", view,
                1000 * total / kRepaints, 1000 * longest, kRepaints);
}

// One open as File > Open does it, then the first VaR frame of the open dataset.
bool TimeOpen(const char* what, MainFrame& frame, StageClock& clock, const std::string& path) {
    std::printf("%s\n", what);
    clock.begin();
    const auto start = bench::Clock::now();
    const bool opened = frame.openFile(path);
    const double seconds = bench::secondsSince(start);
    clock.print();
    if (!opened) {
        std::printf("    the open failed\n");
        return false;
    }
    std::printf("    %-64s %7.3f s\n", "MainFrame::openFile in all", seconds);
    std::printf("    %-64s %7.3f s\n", "VaR frame after the open", TimeRender(*frame.canvas()));
    std::printf("    peak memory so far: %ld kB\n", bench::statusKb("VmHWM"));
    LetToolkitRun();
    return true;
}

int Measure(int items, const std::string& server, bool imageView) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nurk-open-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string dataset = (folder / "items.okc").string();
    auto stage = bench::Clock::now();
    const bool withShell = server.empty() && ShellInstalled();
    WriteDataset(dataset, items, withShell ? (folder / "items.csv").string() : "");
    std::printf("dataset of %d items x %d dimensions written in %.3f s\n", items, kNumbers + 2,
                bench::secondsSince(stage));

    // The session makes the settings file of the user's configuration folder its own at its
    // start: that folder is the temporary one, where the run's saved connection names the
    // SQLite file, so that the user's own settings stay untouched.
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    DatabaseSettings settings;
    settings.dataSourceName =
        server.empty() ? "DRIVER=SQLite3;Database=" + (folder / "database.sqlite").string()
                       : server;
    {
        wxFileConfig config(
            "", "", wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE),
            "", wxCONFIG_USE_LOCAL_FILE);
        SaveConnection(config, settings);
    }

    int result = 1;
    {
        AppSession session;
        session.start();
        MainFrame& frame = *session.mainFrame();
        DataManager& data = *session.dataManager();
        StageClock clock(InstallFeedback(nullptr), data);
        InstallFeedback(&clock);
        if (!data.usesDatabase()) {
            std::printf("no connection to %s\n", WithoutPassword(settings.dataSourceName).c_str());
        } else if (bench::WaitUntilShown(frame.canvas())) {
            std::printf("on %s\n", data.databaseFacade()->productName().c_str());
            frame.showImageControlFrame();
            frame.setDisplayMode(DisplayMode::Var);
            LetToolkitRun();
            if (TimeOpen("first open (import included)", frame, clock, dataset)) {
                if (withShell)
                    TimeShellImport(folder);
                TimeRepaints("VaR", *frame.canvas());
                if (TimeOpen("second open (imported before)", frame, clock, dataset)) {
                    if (server.empty())
                        TimeDatabaseScans((folder / "database.sqlite").string(),
                                          DatasetImporter::tableNameFor(dataset));
                    result = 0;
                }
                if (result == 0 && imageView) {
                    std::printf("switch to the image view\n");
                    clock.begin();
                    stage = bench::Clock::now();
                    frame.setDisplayMode(DisplayMode::Image);
                    const double switched = bench::secondsSince(stage);
                    const double firstFrame = TimeRender(*frame.canvas());
                    LetToolkitRun();
                    clock.print();
                    std::printf("    %-64s %7.3f s\n", "MainFrame::setDisplayMode", switched);
                    std::printf("    %-64s %7.3f s\n", "first image frame", firstFrame);
                    TimeRepaints("image", *frame.canvas());
                    std::printf("peak memory through the image view: %ld kB\n",
                                bench::statusKb("VmHWM"));
                    // The VaR view makes its glyphs again when the canvas turns back to it.
                    stage = bench::Clock::now();
                    frame.setDisplayMode(DisplayMode::Var);
                    TimeRender(*frame.canvas());
                    std::printf("    %-64s %7.3f s\n", "back to the VaR view: its first frame",
                                bench::secondsSince(stage));
                }
            }
        }
        std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
        session.dataManager()->reset(); // while the canvas is still there
        if (!server.empty() && data.usesDatabase())
            data.databaseFacade()->execute(
                DatasetImporter::dropTableSql(DatasetImporter::tableNameFor(dataset))) &&
                data.databaseFacade()->commit();
        delete session.mainFrame();
        LetToolkitRun();
        session.stop();
    }
    delete wxConfigBase::Set(nullptr); // written into the folder before it goes
    std::filesystem::remove_all(folder);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 100000;
    bool onServer = false, imageView = true, known = true;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        onServer = onServer || option == "--postgres";
        imageView = imageView && option != "--no-image-view";
        known = known && (option == "--postgres" || option == "--no-image-view");
    }
    const char* server = onServer ? std::getenv("NURK_PG_CONNECT") : "";
    if (items < 1 || !known || !server) {
        std::fprintf(stderr,
                     "usage: %s [item count] [--postgres] [--no-image-view]\n"
                     "--postgres opens on the server NURK_PG_CONNECT names (nurk_pg_start of "
                     "scripts/pg-cluster.sh sets it) instead of an embedded SQLite database\n"
                     "--no-image-view ends after the second open\n",
                     argv[0]);
        return 1;
    }
    return bench::RunWithToolkit(
        1, argv, [items, server, imageView] { return Measure(items, server, imageView); });
}

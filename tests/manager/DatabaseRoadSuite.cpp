#include "DatabaseRoadSuite.h"
#include "MemoryLimitedChild.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"
#include "basic/FileDataSource.h"
#include "basic/ItemBlock.h"
#include "basic/ItemRecord.h"
#include "basic/NominalDimension.h"
#include "basic/ReplacingFile.h"
#include "basic/SideFilePlace.h"
#include "basic/SourceStamp.h"
#include "database/ConnectionPrompt.h"
#include "database/DatabaseDataSource.h"
#include "database/DatasetImporter.h"
#include "database/ResultSet.h"
#include "database/TestDatabases.h"
#include "manager/LayerRequest.h"
#include "manager/LayerType.h"
#include "support/UnwritableFolder.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

void PrintTo(const ManagerBackend& backend, std::ostream* out) {
    *out << backend.name;
}

std::string StderrOf(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

void DatabaseRoadTest::SetUp() {
    SetLockWaitLimits(TestLockWaits());
    connectionText_ = GetParam().connectionText(folder.path("test.sqlite"));
    if (connectionText_.empty())
        GTEST_SKIP() << GetParam().skipReason;
    db_ = std::make_unique<DatabaseFacade>(connectionText_, "", "");
    ASSERT_TRUE(db_->isConnected()) << "cannot connect to " << connectionText_;
    SetDatabaseSettingsLoader([text = connectionText_] { return DatabaseSettings{text, "", ""}; });
}

void DatabaseRoadTest::TearDown() {
    manager.setUseDatabase(false);
    if (db_ && db_->isConnected()) {
        StderrOf([&] {
            db_->rollback();
            for (const std::string& table : tables_)
                db_->execute("drop table if exists " + table);
            db_->commit();
        });
    }
    SetDatabaseSettingsLoader({});
    SetConnectionPrompt({});
    SetLockWaitLimits({});
}

std::string DatabaseRoadTest::newDataPath(const std::string& suffix) {
    static int counter = 0;
    const std::string path = folder.path("m" + std::to_string(getpid()) + "_" +
                                         std::to_string(++counter) + "_" + suffix);
    tables_.push_back(DatasetImporter::tableNameFor(path));
    return path;
}

std::string DatabaseRoadTest::copySample(const std::string& sample) {
    const std::string path = newDataPath(sample);
    std::filesystem::copy_file(SampleDataset(sample.c_str()), path);
    return path;
}

std::string DatabaseRoadTest::moveInto(const std::string& subfolder, const std::string& path) {
    const std::string moved =
        folder.path(subfolder + "/" + std::filesystem::path(path).filename().string());
    std::filesystem::rename(path, moved);
    tables_.push_back(DatasetImporter::tableNameFor(moved));
    return moved;
}

std::string DatabaseRoadTest::dataFile(const std::string& content) {
    const std::string path = newDataPath("file.okc");
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

bool DatabaseRoadTest::tableExists(const std::string& table) {
    bool exists = false;
    StderrOf([&] {
        exists = std::unique_ptr<ResultSet>(db_->query("select 1 from " + table)) != nullptr;
    });
    return exists;
}

long DatabaseRoadTest::countRows(const std::string& table) {
    std::unique_ptr<ResultSet> rows(db_->query("select count(*) from " + table));
    if (!rows || rows->eof())
        return -1;
    rows->next();
    return rows->getLong(0);
}

bool DatabaseRoadTest::execute(const std::string& sql) {
    return db_->execute(sql) && db_->commit();
}

namespace {

// The normalized values of every item that the manager's source yields, by item id.
std::map<int, std::vector<double>> ItemsOf(DataManager& manager) {
    std::map<int, std::vector<double>> items;
    std::unique_ptr<RecordIterator<ItemRecord>> rows = manager.createItemIterator(
        manager.dimensions(), ValueColumns::One, ItemValues::Normalized, ItemDescriptions::Without);
    while (auto* record = rows->next()) {
        std::vector<double>& values = items[record->itemId()];
        for (int i = 0; i < record->dimensionCount(); ++i)
            values.push_back(record->value(0, 0, i));
    }
    return items;
}

struct ValueCounts {
    std::vector<std::string> values;
    std::vector<int> counts;
};

ValueCounts CountsOf(const DataManager& manager, const std::string& dimension) {
    ValueCounts counts;
    if (Dimension* found = manager.dimensions()->findByName(dimension))
        found->valueCounts(counts.values, counts.counts);
    return counts;
}

void ExpectSameItems(const std::map<int, std::vector<double>>& read,
                     const std::map<int, std::vector<double>>& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (const auto& [id, values] : expected) {
        ASSERT_EQ(read.count(id), 1u) << "item " << id;
        ASSERT_EQ(read.at(id).size(), values.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(read.at(id)[i], values[i], 1e-12) << "item " << id << " dimension " << i;
    }
}

const DatabaseDataSource* DatabaseSource(const DataManager& manager) {
    return dynamic_cast<const DatabaseDataSource*>(manager.reader());
}

// What an open gave: the items (values by item id, and names), each nominal dimension's
// categories with their codes and bins, or the reasons of the refusal.
struct OpenedItems {
    bool opened = false;
    std::string reasons;
    std::map<int, std::vector<double>> values;
    std::map<int, std::string> names;
    std::vector<std::string> categories;
};

OpenedItems OpenItems(DataManager& manager, const std::string& path) {
    OpenedItems items;
    FailureCollector why;
    StderrOf([&] { items.opened = manager.openDataset(path); });
    items.reasons = why.text();
    if (!items.opened)
        return items;
    items.values = ItemsOf(manager);
    std::unique_ptr<RecordIterator<ItemRecord>> rows = manager.createItemIterator(
        manager.dimensions(), ValueColumns::One, ItemValues::Normalized, ItemDescriptions::With);
    while (auto* record = rows->next())
        items.names[record->itemId()] = record->name();
    for (int i = 0; i < manager.dimensions()->count(); ++i) {
        const Dimension* dimension = manager.dimensions()->at(i);
        if (dimension->type() != Dimension::NominalType)
            continue;
        for (const CategoryEntry& entry :
             static_cast<const NominalDimension*>(dimension)->categories())
            items.categories.push_back(entry.text + " (" + std::to_string(entry.code) + ")");
        items.categories.push_back(std::to_string(dimension->binCount()) + " bins");
    }
    return items;
}

} // namespace

// A flat file gives the same items read from the file and imported, or the same refusal:
// no row is stored with a value moved or dropped.
TEST_P(DatabaseRoadTest, AFlatFileGivesTheSameItemsOrTheSameRefusalOnBothRoads) {
    const std::string known = "3 2 pics\nx N: kind y\n0 10 5\na (0) b (1)\n0 10 5\n";
    const std::string open = "3 2 pics\nx N: kind y\n0 10 5\na (0) b (1)\n*\n";
    const struct {
        const char* what;
        std::string text;
        bool opens;
        const char* said = ""; // among the reasons of both roads
    } cases[] = {
        {"blanks", known + "p 1 a 3\nq 2 b 4\n", true},
        {"commas alone", known + "p,1,a,3\r\nq,2,b,4\r\n", true},
        {"a missing number", known + "p nan a 3\nq 2 b 4\n", false,
         "line 6: \"nan\" is not a finite number (x)"},
        {"an infinite number", known + "p 1 a 3\nq -inf b 4\n", false,
         "line 7: \"-inf\" is not a finite number (x)"},
        {"a range wider than the largest number", "1 4\nx\n*\n1e308\n-1e308\n0\n5\n", true},
        {"rows beyond the item count", known + "p 1 a 3\nq 2 b 4\nr 3 a 5\n\ns 4 b 6\n", true,
         "line 8: 2 rows after the 2 items that the header counts are not read"},
        {"an item count that is no number",
         "3 0x10 pics\nx N: kind y\n0 10 5\na (0)\n0 10 5\np 1 a 3\n", false,
         "line 1: the item count \"0x10\" is not a whole number"},
        {"new categories, one with a comma", known + "p 1 a,b 3\nq 2 c 4\n", true},
        {"the same, ranges learnt", open + "p 1 a,b 3\nq 2 c 4\n", true},
        {"a comma in a number", known + "p 1,5 a 3\nq 2 b 4\n", false},
        {"commas after blanks", known + "p, 1, a, 3\nq 2 b 4\n", false},
        {"a value too few", known + "p 1 a\nq 2 b 4\n", false},
        {"a value too many", open + "p 1 a 3 9\nq 2 b 4\n", false},
        {"a row broken over two lines", known + "p 1 a\n3\nq 2 b 4\n", false},
        {"an empty value", known + "p,1,,a,3\nq 2 b 4\n", false},
        {"an item too few", open + "p 1 a 3\n", false},
        {"not a number", known + "p 1 a x\nq 2 b 4\n", false},
        {"a negative item count", "3 -5 pics\nx N: kind y\n0 10 5\na (0)\n0 10 5\n", false},
        {"no dimension count", "x 2\nx\n0 10 5\n1\n2\n", false},
        {"a short range line", "1 2\nx\n0 10\n1\n2\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dataFile(c.text);
        DataManager fileManager;
        const OpenedItems fromFile = OpenItems(fileManager, path);
        ASSERT_TRUE(manager.setUseDatabase(true));
        const OpenedItems imported = OpenItems(manager, path);
        manager.reset();
        EXPECT_EQ(fromFile.opened, c.opens) << fromFile.reasons;
        EXPECT_EQ(imported.opened, fromFile.opened) << imported.reasons;
        EXPECT_EQ(imported.reasons, fromFile.reasons);
        EXPECT_THAT(fromFile.reasons, HasSubstr(c.said));
        EXPECT_EQ(imported.names, fromFile.names);
        EXPECT_EQ(imported.categories, fromFile.categories);
        ASSERT_EQ(imported.values.size(), fromFile.values.size());
        for (const auto& [id, values] : fromFile.values) {
            ASSERT_EQ(imported.values.count(id), 1u) << "item " << id;
            ASSERT_EQ(imported.values.at(id).size(), values.size());
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR(imported.values.at(id)[i], values[i], 1e-12)
                    << "item " << id << " dimension " << i;
        }
        if (!c.opens) {
            EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 3) + "db"));
            EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
        }
    }
}

TEST_P(DatabaseRoadTest, FlatFileIsImportedOnceThenOpenedFromItsDescription) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = copySample("cars.okc");
    const std::string table = DatasetImporter::tableNameFor(path);
    ASSERT_TRUE(manager.openDataset(path));
    EXPECT_TRUE(folder.has(std::filesystem::path(path).stem().string() + ".db"));
    EXPECT_TRUE(folder.has(std::filesystem::path(path).stem().string() + ".cov"));
    EXPECT_EQ(countRows(table), 392);
    EXPECT_EQ(manager.basePath(), path.substr(0, path.size() - 4));
    ASSERT_NE(DatabaseSource(manager), nullptr) << "the items are read from the table";
    EXPECT_EQ(DatabaseSource(manager)->tableName(), table);
    EXPECT_EQ(manager.itemCount(), 392);
    EXPECT_EQ(manager.querySettings()->timeDimension(), 6);

    // Origin's rows counted in the table, fewest first.
    const ValueCounts origin = CountsOf(manager, "Origin");
    EXPECT_THAT(origin.values, ElementsAre("Europe", "Japan", "USA"));
    EXPECT_THAT(origin.counts, ElementsAre(68, 79, 245));
    EXPECT_THAT(CountsOf(manager, "Cylinders").values, IsEmpty()) << "numbers are not counted";

    // The table holds the items as the flat file does.
    DataManager fileManager;
    ASSERT_TRUE(fileManager.openDataset(SampleDataset("cars.okc")));
    ExpectSameItems(ItemsOf(manager), ItemsOf(fileManager));

    // Opened again, unchanged, the description is used as it is: the table is not made again
    // (a value changed in it stays changed), and nothing is said.
    ASSERT_TRUE(execute("update " + table + " set t7 = 'Mars' where itemID = 0"));
    FailureCollector why;
    ASSERT_TRUE(manager.openDataset(path));
    EXPECT_EQ(manager.itemCount(), 392);
    ASSERT_NE(DatabaseSource(manager), nullptr);
    EXPECT_EQ(DatabaseSource(manager)->tableName(), table);
    EXPECT_THAT(CountsOf(manager, "Origin").values, ElementsAre("Mars", "Europe", "Japan", "USA"));
    EXPECT_TRUE(why.empty()) << why.text();
}

// The columns of the dimensions by id, as the manager's column source gives them, in their
// order and with the item ids of their rows.
using Columns = std::map<int, std::vector<std::pair<int, float>>>;

Columns ColumnsOf(DataManager& manager) {
    Columns columns;
    std::unique_ptr<RecordIterator<ItemBlock>> blocks =
        manager.createColumnIterator(manager.dimensions());
    while (ItemBlock* block = blocks->next())
        for (int r = 0; r < block->count(); ++r)
            columns[block->dimensionId()].emplace_back(block->itemIds()[r], block->values()[r]);
    return columns;
}

// The open right after an import reads nothing of what the import held back from the table:
// the value counts, the names and every column are there with the table gone, and are those
// that the table gives a later open and the file gives.
TEST_P(DatabaseRoadTest, TheOpenAfterAnImportTakesWhatTheImportHeld) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    // Named items; a category that no category line names, which takes a second scan; and a
    // category that is not UTF-8, which the table holds converted: its column is read from the
    // table, its count is the converted text's.
    struct Case {
        const char* content;
        bool columnsHeld;
    };
    for (const auto& [content, columnsHeld] :
         {Case{kNamedItems, true},
          Case{"3 2\nN: kind\nx\nT: day\na (0) \n0 1 5\n01/01/2000 12/31/2000 5\n"
               "b 0.5 02/01/2000\na 0.25 03/01/2000\n",
               true},
          Case{"2 3\nN: kind\nx\na (0) \n0 1 5\ncaf\xe9 0.5\na 0.25\ncaf\xe9 1\n", false}}) {
        SCOPED_TRACE(content);
        const std::string path = dataFile(content);
        ASSERT_TRUE(manager.openDataset(path));
        ASSERT_NE(DatabaseSource(manager), nullptr);
        ASSERT_TRUE(db_->execute("drop table " + DatabaseSource(manager)->tableName()));
        ASSERT_TRUE(db_->commit());
        std::vector<ValueCounts> counts;
        for (int i = 0; i < manager.dimensions()->count(); ++i)
            counts.push_back(CountsOf(manager, manager.dimensions()->at(i)->name()));
        std::vector<std::pair<int, std::string>> names;
        const ItemNames& held = manager.itemNames();
        for (std::size_t row = 0; row < held.size(); ++row)
            names.emplace_back(held.id(row), std::string(held.name(row)));
        Columns columns;
        if (columnsHeld) {
            columns = ColumnsOf(manager);
            ASSERT_EQ(columns.size(), static_cast<size_t>(manager.dimensions()->count()));
            EXPECT_EQ(columns.begin()->second.size(), static_cast<size_t>(manager.itemCount()));
        }
        EXPECT_EQ(names.size(), static_cast<size_t>(manager.itemCount()));

        // Imported again for its missing table, then opened from the table.
        FailureCollector why;
        StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
        ASSERT_TRUE(manager.openDataset(path));
        for (int i = 0; i < manager.dimensions()->count(); ++i) {
            const ValueCounts again = CountsOf(manager, manager.dimensions()->at(i)->name());
            EXPECT_EQ(again.values, counts[static_cast<size_t>(i)].values);
            EXPECT_EQ(again.counts, counts[static_cast<size_t>(i)].counts);
        }
        const ItemNames& again = manager.itemNames();
        ASSERT_EQ(again.size(), names.size());
        for (std::size_t row = 0; row < again.size(); ++row) {
            EXPECT_EQ(again.id(row), names[row].first);
            EXPECT_EQ(again.name(row), names[row].second);
        }
        if (!columnsHeld) {
            EXPECT_THAT(CountsOf(manager, "kind").values, ElementsAre("a", "caf\xc3\xa9"));
            manager.reset();
            continue;
        }
        EXPECT_EQ(ColumnsOf(manager), columns);
        // The file's rows come in another order.
        DataManager fileManager;
        ASSERT_TRUE(fileManager.openDataset(path));
        for (auto [id, column] : ColumnsOf(fileManager)) {
            std::vector<std::pair<int, float>> read = columns.at(id);
            std::sort(column.begin(), column.end());
            std::sort(read.begin(), read.end());
            EXPECT_EQ(read, column) << "dimension " << id;
        }
        manager.reset();
    }
}

// A flat file changed since its import, or replaced by another at its path (with the same
// size and time, as another disc's copy may have), is imported again at the next open, in
// place of its table, and the user is told why; the layouts made from the old items are
// made again.
TEST_P(DatabaseRoadTest, AFlatFileChangedSinceItsImportIsImportedAgain) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string other = "2 4\nx\ny\n0 10 5\n0 10 5\n7 8\n9 1\n2 2\n4 4\n";
    struct Case {
        std::string what;
        std::function<void(const std::string& path)> change;
        int items;
    };
    const Case cases[] = {
        {"another dataset",
         [&](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::trunc) << other;
         },
         4},
        {"a value changed, the size and time kept",
         [&](const std::string& path) {
             std::ifstream in(path, std::ios::binary);
             std::string text((std::istreambuf_iterator<char>(in)), {});
             in.close();
             const std::optional<std::int64_t> time = ModifiedNs(path);
             text[text.find("\n1 2\n") + 1] = '9';
             std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
             const timespec times[2] = {{0, UTIME_OMIT}, {*time / 1000000000, *time % 1000000000}};
             utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dataFile("2 3\nx\ny\n0 10 5\n0 10 5\n1 2\n3 4\n5 6\n");
        const std::string table = DatasetImporter::tableNameFor(path);
        ASSERT_TRUE(manager.openDataset(path));
        manager.setDimensionLayout(DimensionLayout::All);
        const std::string positions = path.substr(0, path.size() - 3) + "pos";
        ASSERT_TRUE(std::filesystem::exists(positions));
        c.change(path);

        FailureCollector why;
        StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
        EXPECT_EQ(why.text(), path + " changed since it was imported: " + path +
                                  " is imported again, in place of its table.");
        ASSERT_NE(DatabaseSource(manager), nullptr);
        EXPECT_EQ(DatabaseSource(manager)->tableName(), table);
        EXPECT_EQ(countRows(table), c.items);
        DataManager fileManager;
        ASSERT_TRUE(fileManager.openDataset(path));
        ExpectSameItems(ItemsOf(manager), ItemsOf(fileManager));
        EXPECT_FALSE(std::filesystem::exists(positions)) << "made from the old items";
        manager.setDimensionLayout(DimensionLayout::All);
        EXPECT_TRUE(std::filesystem::exists(positions));
    }
}

// What the VaR display asks for after an open in the database: the dimension positions, by
// scaling the distances the import wrote, cached beside the dataset and read back next time.
TEST_P(DatabaseRoadTest, DimensionPositionsComeFromTheImportedDistances) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(manager.openDataset(path));
    LayerRequest request;
    request.positions = LayoutPositions::Dimensions;
    ASSERT_NE(manager.createSource(LayerType::Layout, &request), nullptr);
    ASSERT_EQ(manager.dimensionPositions().size(), 8u);
    for (const auto& [id, point] : manager.dimensionPositions()) {
        EXPECT_GE(point.x, 0.01) << id;
        EXPECT_LE(point.x, 0.99) << id;
        EXPECT_GE(point.y, 0.01) << id;
        EXPECT_LE(point.y, 0.99) << id;
    }
    EXPECT_TRUE(folder.has(std::filesystem::path(path).stem().string() + ".pos"));

    const auto first = manager.dimensionPositions();
    ASSERT_TRUE(manager.openDataset(path));
    manager.createSource(LayerType::Layout, &request);
    ASSERT_EQ(manager.dimensionPositions().size(), 8u);
    for (const auto& [id, point] : first) // six digits in the file
        EXPECT_NEAR(manager.dimensionPositions().at(id).x, point.x, 1e-5) << id;
}

// The names that the image display and the image control frame show come from the table's
// descriptions, read once per sample whoever asks, and name each item's own image file.
TEST_P(DatabaseRoadTest, ItemNamesComeFromTheTableOncePerSample) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = dataFile(kNamedItems);
    ASSERT_TRUE(manager.openDataset(path));
    ASSERT_NE(DatabaseSource(manager), nullptr);
    const std::string pictures = folder.path("pictures/cars/");
    const std::map<int, std::string> expected = {
        {0, "first.jpg"}, {1, "second.jpg"}, {2, "third.jpg"}};

    const ItemNames& names = manager.itemNames();
    ASSERT_EQ(names.size(), 3u);
    for (std::size_t row = 0; row < names.size(); ++row)
        EXPECT_EQ(names.name(row), expected.at(names.id(row)));
    EXPECT_EQ(manager.itemName(1), "second.jpg");
    EXPECT_EQ(manager.imagePath(2), pictures + "third.jpg");
    EXPECT_EQ(manager.itemIdByName("first.jpg"), 0);
    EXPECT_EQ(manager.itemIdByName("fourth.jpg"), -1);

    // Neither those calls nor settings other than the sample's read the names again.
    const unsigned reading = manager.itemNamesRevision();
    manager.setMaskValue("van");
    manager.setSortDimension(0);
    manager.itemNames();
    EXPECT_EQ(manager.itemNamesRevision(), reading);

    // A sample of about one item: read again, the items of the window only.
    QuerySettings& settings = *manager.querySettings();
    settings.setSampleSize(1);
    manager.setSampling(true);
    const ItemNames& sample = manager.itemNames();
    EXPECT_GT(manager.itemNamesRevision(), reading);
    EXPECT_LT(sample.size(), 3u);
    for (std::size_t row = 0; row < sample.size(); ++row)
        EXPECT_EQ(manager.imagePath(sample.id(row)), pictures + expected.at(sample.id(row)));
}

// Where the program reads the SQLite file itself, the open's scan for the value counts brings
// every item's name with it: once the dataset is open the names need no read of the table.
TEST_P(DatabaseRoadTest, ItemNamesComeWithTheOpenOnTheSqliteFile) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = dataFile(kNamedItems);
    ASSERT_TRUE(manager.openDataset(path));
    if (manager.databaseFacade()->product().kind != DatabaseProduct::Sqlite)
        GTEST_SKIP() << "the names are read from the file of an SQLite database only";
    manager.reset();
    ASSERT_TRUE(manager.openDataset(path));
    const unsigned opened = manager.itemNamesRevision();
    ASSERT_TRUE(db_->execute("drop table " + DatabaseSource(manager)->tableName()));
    ASSERT_TRUE(db_->commit());

    const ItemNames& names = manager.itemNames();
    EXPECT_EQ(manager.itemNamesRevision(), opened);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.id(0), 0);
    EXPECT_EQ(names.name(0), "first.jpg");
    EXPECT_EQ(names.name(2), "third.jpg");
    EXPECT_EQ(manager.itemIdByName("second.jpg"), 1);
}

TEST_P(DatabaseRoadTest, DescriptionOpensInTheDatabaseAndOutsideItAsItsFlatTwin) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(manager.openDataset(path));
    const std::string description = path.substr(0, path.size() - 3) + "db";

    manager.reset();
    ASSERT_TRUE(manager.openDataset(description));
    ASSERT_NE(DatabaseSource(manager), nullptr);
    EXPECT_EQ(DatabaseSource(manager)->tableName(), DatasetImporter::tableNameFor(path));
    EXPECT_EQ(manager.basePath(), path.substr(0, path.size() - 4));
    EXPECT_THAT(CountsOf(manager, "Origin").counts, ElementsAre(68, 79, 245));

    ASSERT_TRUE(manager.setUseDatabase(false));
    EXPECT_TRUE(manager.isEmpty()) << "leaving the database closes the dataset";
    ASSERT_TRUE(manager.openDataset(description));
    EXPECT_NE(dynamic_cast<const FileDataSource*>(manager.reader()), nullptr);
    EXPECT_EQ(manager.itemCount(), 392);
    // The file counts the values as the database does, so that they can be listed for masking.
    EXPECT_THAT(CountsOf(manager, "Origin").values, ElementsAre("Europe", "Japan", "USA"));
    EXPECT_THAT(CountsOf(manager, "Origin").counts, ElementsAre(68, 79, 245));
}

// A cluster file opens with its flat twin's items as that file opens: from its table.
TEST_P(DatabaseRoadTest, AClusterFileOpensWithTheItemsOfItsFlatTwinFromTheDatabase) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string flat = dataFile(kTwinOfClusters);
    const std::string clusters = flat.substr(0, flat.size() - 3) + "cg";
    std::ofstream(clusters, std::ios::binary) << kClusters;
    ASSERT_TRUE(manager.openDataset(clusters));
    ASSERT_NE(DatabaseSource(manager), nullptr);
    EXPECT_EQ(DatabaseSource(manager)->tableName(), DatasetImporter::tableNameFor(flat));
    EXPECT_EQ(manager.itemCount(), 2);
    EXPECT_NE(manager.hierarchy(), nullptr);
}

TEST_P(DatabaseRoadTest, FailedImportLeavesNoDescriptionAndFailsTheOpen) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    // One item line fewer than the header counts.
    const std::string path = dataFile("1 3\nx\n0 1 5\n0.5\n0.7\n\n");
    FailureCollector why;
    std::string report = StderrOf([&] { EXPECT_FALSE(manager.openDataset(path)); });
    const std::string reason = std::filesystem::path(path).filename().string() +
                               ": line 6: the file ends after 2 of 3 items";
    EXPECT_THAT(report, HasSubstr(reason));
    EXPECT_EQ(why.text(), reason);
    EXPECT_TRUE(manager.isEmpty());
    EXPECT_EQ(manager.dimensions(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 3) + "db"));
    EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 3) + "cov"));
    EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
    EXPECT_TRUE(manager.usesDatabase());
}

// The counts come from the table that the description names, whatever the file is called.
TEST_P(DatabaseRoadTest, ValueCountsComeFromTheDescribedTable) {
    const std::string table = DatasetImporter::tableNameFor(dataFile(""));
    ASSERT_TRUE(execute("create table " + table +
                        " (t0 varchar(20), t1 varchar(20), randomColumn double precision, " +
                        "itemID integer)"));
    ASSERT_TRUE(execute("insert into " + table + " values ('c', 'x', 0.1, 0), " +
                        "('b', 'x', 0.2, 1), ('a', 'x', 0.3, 2), ('b', 'x', 0.4, 3)"));
    const std::string description =
        file("elsewhere.db",
             "2 4\nN: first\nN: second\na (0) b (1) \nx (0) \n" + table + " elsewhere.cov");
    ASSERT_TRUE(manager.setUseDatabase(true));
    ASSERT_TRUE(manager.openDataset(description));
    // Fewest first; equal counts in the order of the values.
    const ValueCounts first = CountsOf(manager, "first");
    EXPECT_THAT(first.values, ElementsAre("a", "c", "b"));
    EXPECT_THAT(first.counts, ElementsAre(1, 1, 2));
    EXPECT_THAT(CountsOf(manager, "second").counts, ElementsAre(4));
}

// A description whose table the database says is missing or not as described, or that cannot
// be read, has its flat file imported again in place of the dataset's table, and the user is
// told why. Without the flat file the open fails, saying why.
TEST_P(DatabaseRoadTest, DescriptionWithoutItsTableOrUnreadableIsImportedAgainOrRefused) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    // Changes the text before the record, which stays.
    const auto rewrite = [](const std::string& description,
                            const std::function<std::string(const std::string&)>& change) {
        std::ifstream in(description, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const std::optional<SourceStamp> record = TakeSourceRecord(text);
        std::ofstream(description, std::ios::binary | std::ios::trunc)
            << change(text.substr(0, text.size() - 1)) << "\n"
            << (record ? record->recordLine() : "");
    };
    const std::string unreadable = " cannot be read as a dataset description that names its table";
    struct Case {
        std::string name;
        std::function<void(const std::string& table, const std::string& description)> spoil;
        std::string problem; // of the table, said when the flat file is missing; empty when
                             // the description cannot be read
    };
    const Case cases[] = {
        {"dropped", [&](const std::string& table, auto&) { execute("drop table " + table); },
         "is missing"},
        {"a row more",
         [&](const std::string& table, auto&) {
             execute("insert into " + table + " (itemID, randomColumn) values (392, 0.5)");
         },
         "holds 393 rows instead of 392"},
        {"a column less",
         [&](const std::string& table, auto&) {
             execute("drop table " + table);
             execute("create table " + table + " (t0 double precision, itemID integer)");
         },
         "lacks columns of the description"},
        {"cut short",
         [&](auto&, const std::string& description) {
             rewrite(description, [](const std::string& text) { return text.substr(0, 100); });
         },
         ""},
        {"empty",
         [&](auto&, const std::string& description) {
             rewrite(description, [](const std::string&) { return std::string(); });
         },
         ""},
        {"a table that is not a name",
         [&](auto&, const std::string& description) {
             rewrite(description, [](const std::string& text) {
                 const size_t cov = text.rfind('\n');
                 const size_t table = text.rfind('\n', cov - 1);
                 return text.substr(0, table + 1) + "wx-cars;drop" + text.substr(cov);
             });
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = copySample("cars.okc");
        const std::string description = path.substr(0, path.size() - 3) + "db";
        ASSERT_TRUE(manager.openDataset(path));
        const std::string table = DatabaseSource(manager)->tableName();
        manager.reset();
        c.spoil(table, description);

        {
            FailureCollector why;
            StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
            const std::string reason =
                c.problem.empty() ? description + unreadable
                                  : description + ": the table " + table + " " + c.problem +
                                        " in the data source " + connectionText_;
            EXPECT_THAT(why.text(), HasSubstr(reason + ": " + path +
                                              " is imported again, in place of its table."));
        }
        ASSERT_NE(DatabaseSource(manager), nullptr);
        const std::string newTable = DatabaseSource(manager)->tableName();
        EXPECT_EQ(newTable, table) << "replaced";
        EXPECT_EQ(countRows(newTable), 392);
        EXPECT_EQ(manager.itemCount(), 392);
        EXPECT_THAT(CountsOf(manager, "Origin").counts, ElementsAre(68, 79, 245));

        // Without the flat file there is nothing to import from.
        manager.reset();
        c.spoil(newTable, description);
        std::filesystem::remove(path);
        FailureCollector why;
        StderrOf([&] { EXPECT_FALSE(manager.openDataset(description)); });
        EXPECT_TRUE(manager.isEmpty());
        if (c.problem.empty()) {
            EXPECT_THAT(why.text(), HasSubstr(description + unreadable + ", and there is no " +
                                              path + " to import again."));
        } else {
            EXPECT_THAT(why.text(), HasSubstr("the table " + newTable + " " + c.problem));
            EXPECT_THAT(why.text(), HasSubstr("in the data source " + connectionText_));
        }
    }
}

// A description that cannot be read at all (the user may not read it, or a folder has its
// name) is no reason to make a second table: the flat file is imported again in place of the
// dataset's table, saying why.
TEST_P(DatabaseRoadTest, ADescriptionThatCannotBeReadIsImportedAgainInPlaceOfItsTable) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    struct Case {
        std::string what;
        std::function<void(const std::string& description)> spoil;
        std::string problem;
    };
    std::vector<Case> cases = {
        {"a folder of its name",
         [](const std::string& description) {
             std::filesystem::remove(description);
             std::filesystem::create_directory(description);
         },
         " is a folder"},
    };
    if (geteuid() != 0) // the superuser reads whatever the mode says
        cases.push_back({"mode 000",
                         [](const std::string& description) { chmod(description.c_str(), 0); },
                         " Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = copySample("cars.okc");
        const std::string description = path.substr(0, path.size() - 3) + "db";
        const std::string table = DatasetImporter::tableNameFor(path);
        ASSERT_TRUE(manager.openDataset(path));
        c.spoil(description);
        FailureCollector why;
        StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
        EXPECT_THAT(why.text(), HasSubstr(description + c.problem + ": " + path +
                                          " is imported again, in place of its table."));
        ASSERT_NE(DatabaseSource(manager), nullptr);
        EXPECT_EQ(DatabaseSource(manager)->tableName(), table);
        EXPECT_EQ(countRows(table), 392);
        EXPECT_EQ(manager.itemCount(), 392);
    }
}

namespace {

ImportStep killAt;

void KillAtTheStep(ImportStep step) {
    if (step == killAt)
        kill(getpid(), SIGKILL);
}

} // namespace

// A program killed at any step of an import (the second scan, the commit, the side files put
// in place after it), of a first import or of an import again after a change: the next open
// of the file leaves one table holding the dataset, and no temporary side file.
TEST_P(DatabaseRoadTest, AnImportKilledAtAnyStepLeavesOneTableAfterTheNextOpen) {
    struct Case {
        std::string what;
        ImportStep step;
        bool importedBefore;
    };
    const Case cases[] = {
        {"in the second scan", ImportStep::SecondScan, false},
        {"at the commit", ImportStep::Commit, false},
        {"at the rename", ImportStep::Rename, false},
        {"at the rename, imported before", ImportStep::Rename, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A binary dimension: two scans.
        const std::string path = dataFile("2 3\nx\nB: flag\n0 10 5\n0 1 2\n1 0\n2 1\n3 0\n");
        const std::string table = DatasetImporter::tableNameFor(path);
        if (c.importedBefore) {
            ASSERT_TRUE(manager.setUseDatabase(true));
            ASSERT_TRUE(manager.openDataset(path));
            ASSERT_TRUE(manager.setUseDatabase(false));
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                << "2 4\nx\nB: flag\n0 10 5\n0 1 2\n1 0\n2 1\n3 0\n4 1\n";
        }
        // The child takes no connection of the parent's: SQLite's locks belong to a process.
        db_->disconnect();
        const pid_t child = fork();
        if (child == 0) {
            killAt = c.step;
            DatasetImporter::setStepHook(&KillAtTheStep);
            DataManager killed;
            if (killed.setUseDatabase(true))
                killed.openDataset(path);
            _exit(3); // the step was not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ASSERT_TRUE(db_->connect());

        ASSERT_TRUE(manager.setUseDatabase(true));
        FailureCollector why;
        StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)) << why.text(); });
        ASSERT_NE(DatabaseSource(manager), nullptr);
        EXPECT_EQ(DatabaseSource(manager)->tableName(), table);
        EXPECT_EQ(countRows(table), c.importedBefore ? 4 : 3);
        std::unique_ptr<ResultSet> tables(db_->query(db_->product().tableNamesSql(table)));
        ASSERT_TRUE(tables);
        std::vector<std::string> names;
        while (!tables->eof()) {
            tables->next();
            names.push_back(tables->getString(0));
        }
        EXPECT_EQ(names.size(), 1u) << "one table of the dataset's name";
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        manager.setUseDatabase(false);
    }
}

// In the database too, a named pipe, a device or a folder named as a dataset, its description
// or its flat twin is refused before anything opens it, naming what it is; a description that
// is no file is made again from its flat file.
TEST_P(DatabaseRoadTest, FilesThatAreNoRegularFilesAreRefusedInTheDatabaseToo) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    ASSERT_EQ(mkfifo(folder.path("pipe.okc").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path("device.okc"));
    std::filesystem::create_directory(folder.path("folder.okc"));
    std::filesystem::create_directory(folder.path("folder.db"));
    ASSERT_EQ(mkfifo(folder.path("twin.okc").c_str(), 0600), 0);
    std::ofstream(folder.path("twin.db")) << "1 1\nx\n0 1 5\nwxtwin twin.cov\n";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.path("pipe.okc"),
         folder.path("pipe.okc") + " is a named pipe, not a dataset file."},
        {folder.path("device.okc"),
         folder.path("device.okc") + " is a device, not a dataset file."},
        {folder.path("folder.okc"),
         folder.path("folder.okc") + " is a folder, not a dataset file."},
        {folder.path("folder.db"), folder.path("folder.db") + " is a folder, not a dataset file."},
        {folder.path("twin.db"), "its flat file " + folder.path("twin.okc") +
                                     " is a named pipe, which is not imported again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FailureCollector why;
        StderrOf([&] { EXPECT_FALSE(manager.openDataset(c.path)); });
        EXPECT_THAT(why.text(), HasSubstr(c.reason));
        EXPECT_THAT(why.text(), Not(HasSubstr("empty")));
    }
    // A folder in the place of the description of a flat file.
    const std::string path = dataFile("1 2\nx\n0 1 5\n0.5\n1\n");
    std::filesystem::create_directory(path.substr(0, path.size() - 3) + "db");
    FailureCollector why;
    StderrOf([&] { EXPECT_TRUE(manager.openDataset(path)); });
    EXPECT_THAT(why.text(), HasSubstr(".db is a folder: " + path + " is imported again"));
}

// A connection that is gone and that the user does not give again (the connect dialog closed)
// leaves the manager in file mode, as a start-up without a connection does: the open goes on
// from the flat file, and so do the opens after it, without asking again.
TEST_P(DatabaseRoadTest, ConnectionNotGivenAgainLeavesFileMode) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = copySample("cars.okc");
    const std::string description = path.substr(0, path.size() - 3) + "db";
    ASSERT_TRUE(manager.openDataset(path));
    manager.reset();
    int asked = 0;
    SetConnectionPrompt([&](DatabaseFacade&) { ++asked; });
    StderrOf([&] { manager.databaseFacade()->connectWith("nurk_no_such_data_source", "", ""); });

    FailureCollector why;
    StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(manager.usesDatabase());
    EXPECT_NE(dynamic_cast<const FileDataSource*>(manager.reader()), nullptr);
    EXPECT_EQ(manager.itemCount(), 392);
    EXPECT_THAT(why.text(), HasSubstr("There is no connection to the database"));
    EXPECT_THAT(why.text(), HasSubstr("goes on without the database"));

    ASSERT_TRUE(manager.openDataset(description));
    EXPECT_NE(dynamic_cast<const FileDataSource*>(manager.reader()), nullptr);
    EXPECT_EQ(asked, 1);
}

// A dataset wider than the database takes opens from its flat file, and says why.
TEST_P(DatabaseRoadTest, DatasetTooWideForTheDatabaseOpensFromItsFile) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const int dimensions = 2000;
    std::string text = std::to_string(dimensions) + " 2\n";
    for (int i = 0; i < dimensions; ++i)
        text += "d" + std::to_string(i) + "\n";
    for (int i = 0; i < dimensions; ++i)
        text += "0 1 5\n";
    for (int item = 0; item < 2; ++item) {
        for (int i = 0; i < dimensions; ++i)
            text += "0.5 ";
        text += "\n";
    }
    const std::string path = dataFile(text);
    FailureCollector why;
    StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
    EXPECT_NE(dynamic_cast<const FileDataSource*>(manager.reader()), nullptr);
    EXPECT_EQ(manager.itemCount(), 2);
    EXPECT_EQ(manager.dimensions()->count(), dimensions);
    EXPECT_THAT(why.text(), HasSubstr("2003 columns"));
    EXPECT_THAT(why.text(), HasSubstr("is opened from the file"));
    EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 3) + "db"));
    EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
}

// A file too wide for the database and for a table of its dimensions' distances in memory
// (100,000 dimensions, 80 GB) opens from its file under a memory limit of 1 GB, with its
// items and its dimensions on a grid, saying why of each once.
TEST_P(DatabaseRoadTest, AFileTooWideForTheDatabaseAndItsDistancesOpensWithItsDimensionsOnAGrid) {
    const std::string path = dataFile(WideFlatFile(100000, 9));
    db_->disconnect(); // the child's connection is its own
    const ChildOutcome child =
        RunUnderMemoryLimit(std::uint64_t(1) << 30, folder.path("said"), [&] {
            DataManager wide;
            FailureCollector why;
            std::string found = "connected " + std::to_string(wide.setUseDatabase(true));
            found += " opened " + std::to_string(wide.openDataset(path));
            found += " items " + std::to_string(wide.itemCount());
            wide.setDimensionLayout(DimensionLayout::All);
            wide.setDimensionLayout(DimensionLayout::Treemap);
            found += " positions " + std::to_string(wide.dimensionPositions().size());
            return found + "\n" + why.text();
        });
    ASSERT_TRUE(db_->connect());
    ASSERT_TRUE(child.exited) << "ended by signal " << -child.code;
    ASSERT_EQ(child.code, 0);
    EXPECT_THAT(child.output, HasSubstr("connected 1 opened 1 items 9 positions 0\n"));
    EXPECT_THAT(child.output, HasSubstr("100003 columns"));
    EXPECT_THAT(child.output, HasSubstr("is opened from the file"));
    const std::string grid = "are too many to be laid out by their distances";
    const size_t first = child.output.find(grid);
    EXPECT_NE(first, std::string::npos) << child.output;
    EXPECT_EQ(child.output.find(grid, first + 1), std::string::npos) << "said once";
    EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
}

TEST_P(DatabaseRoadTest, SwitchingOnAsksForTheConnectionWhenTheSettingsFail) {
    SetDatabaseSettingsLoader([] { return DatabaseSettings{"nurk_no_such_data_source", "", ""}; });
    bool switched = true;
    StderrOf([&] { switched = manager.setUseDatabase(true); });
    EXPECT_FALSE(switched) << "no prompt installed";
    EXPECT_FALSE(manager.usesDatabase());

    int asked = 0;
    SetConnectionPrompt([&](DatabaseFacade& facade) {
        ++asked;
        facade.connectWith("nurk_still_no_data_source", "someone", "");
    });
    StderrOf([&] { switched = manager.setUseDatabase(true); });
    EXPECT_FALSE(switched);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(manager.usesDatabase());
    EXPECT_EQ(manager.databaseFacade(), nullptr);
    // File mode: a flat file is read as it is, and nothing is imported.
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(manager.openDataset(path));
    EXPECT_NE(dynamic_cast<const FileDataSource*>(manager.reader()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 3) + "db"));

    SetConnectionPrompt([&](DatabaseFacade& facade) {
        ++asked;
        facade.connectWith(connectionText_, "", "");
    });
    StderrOf([&] { switched = manager.setUseDatabase(true); });
    EXPECT_TRUE(switched);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(manager.usesDatabase());
    ASSERT_NE(manager.databaseFacade(), nullptr);
    EXPECT_TRUE(manager.databaseFacade()->isConnected());
    EXPECT_EQ(manager.databaseFacade()->settings().dataSourceName, connectionText_);

    DatabaseFacade* facade = manager.databaseFacade();
    EXPECT_TRUE(manager.setUseDatabase(true)) << "already on";
    EXPECT_EQ(manager.databaseFacade(), facade);
    EXPECT_EQ(asked, 2);

    ASSERT_TRUE(manager.openDataset(path));
    ASSERT_TRUE(manager.setUseDatabase(false));
    EXPECT_FALSE(manager.usesDatabase());
    EXPECT_EQ(manager.databaseFacade(), nullptr);
    EXPECT_TRUE(manager.isEmpty());
}

// Both modes make the same .cov, and in the database one that does not fit is refused by the
// treemap as by every other reader: no tree is built from it.
TEST_P(DatabaseRoadTest, FlatFilesGetTheDistancesOfTheImportAndMisfitsAreMadeAgain) {
    const std::string path = copySample("cars.okc");
    const std::string base = path.substr(0, path.size() - 4);
    auto text = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (bool cooccurrence : {true, false}) {
        SCOPED_TRACE(cooccurrence);
        std::filesystem::remove(base + ".db");
        std::filesystem::remove(base + ".cov");
        manager.setCooccurrenceSimilarity(cooccurrence);
        ASSERT_TRUE(manager.setUseDatabase(true));
        ASSERT_TRUE(manager.openDataset(path));
        const std::string imported = text(base + ".cov");
        ASSERT_FALSE(imported.empty());

        ASSERT_TRUE(manager.setUseDatabase(false));
        std::filesystem::remove(base + ".cov");
        ASSERT_TRUE(manager.openDataset(path));
        EXPECT_GE(manager.readDimensionDistances(), 0);
        EXPECT_EQ(text(base + ".cov"), imported);
    }

    // In the database a .cov of another dataset, or of distances that are not numbers, is made
    // again from the table's rows.
    ASSERT_TRUE(manager.setUseDatabase(true));
    ASSERT_TRUE(manager.openDataset(path));
    const std::string imported = text(base + ".cov");
    std::string notNumbers = imported;
    notNumbers.replace(notNumbers.find('\n') + 1, 1, "nan"); // the first distance
    for (const std::string& misfit : {std::string("3 0\n0 0.1 0.2 \n0 0.3 \n0 \n"), notNumbers}) {
        std::ofstream(base + ".cov", std::ios::binary) << misfit;
        std::filesystem::remove(base + ".tre");
        ASSERT_TRUE(manager.openDataset(path));
        manager.setDimensionLayout(DimensionLayout::Treemap);
        EXPECT_EQ(manager.dimensionPositions().size(), 8u) << misfit;
        EXPECT_TRUE(std::filesystem::exists(base + ".tre"));
        EXPECT_EQ(text(base + ".cov"), imported);
    }
}

// A dataset in a folder that cannot be written is imported all the same: its description and
// distances go to the user's cache, where the next open finds them, with its layouts.
TEST_P(DatabaseRoadTest, ADatasetInAFolderItCannotWriteOpensWithItsSideFilesInTheCache) {
    const ScopedCacheHome cache(folder.path("cache"));
    std::filesystem::create_directory(folder.path("shared"));
    const std::string path = moveInto("shared", copySample("cars.okc"));
    const UnwritableFolder shared(folder.path("shared"));
    const SideFilePlace place = SideFilePlace::forDataset(path);
    ASSERT_TRUE(manager.setUseDatabase(true));

    FailureCollector why;
    StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
    ASSERT_NE(DatabaseSource(manager), nullptr);
    const std::string table = DatabaseSource(manager)->tableName();
    EXPECT_EQ(table, DatasetImporter::tableNameFor(path));
    EXPECT_EQ(countRows(table), 392);
    EXPECT_EQ(ItemsOf(manager).size(), 392u);
    LayerRequest request;
    request.positions = LayoutPositions::Dimensions;
    ASSERT_NE(manager.createSource(LayerType::Layout, &request), nullptr);
    EXPECT_EQ(manager.dimensionPositions().size(), 8u);
    manager.setItemLayout(ItemLayout::All);
    EXPECT_EQ(manager.itemPositions().size(), 392u);
    for (const char* extension : {".db", ".cov", ".pos", ".ios"})
        EXPECT_TRUE(std::filesystem::exists(place.cachePath(extension))) << extension;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("shared")),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing beside the flat file";
    ASSERT_EQ(why.reasons().size(), 1u) << why.text();
    EXPECT_THAT(why.text(), HasSubstr("kept in " + place.cacheFolder()));

    // The description in the cache stands for the dataset, opened by its flat file or by the
    // description's own name: the table is not made again.
    for (const std::string& again : {path, place.besidePath(".db")}) {
        StderrOf([&] { ASSERT_TRUE(manager.openDataset(again)) << again; });
        ASSERT_NE(DatabaseSource(manager), nullptr);
        EXPECT_EQ(DatabaseSource(manager)->tableName(), table);
        EXPECT_EQ(manager.dimensionPositions().size(), 0u);
        manager.setDimensionLayout(DimensionLayout::All);
        EXPECT_EQ(manager.dimensionPositions().size(), 8u);
    }
    EXPECT_EQ(why.reasons().size(), 1u) << why.text();
}

// A full disk beside the dataset and in the cache: the import still makes the table, its
// description and distances are kept in memory for the run, saying so, and the next open of
// the run finds them there and imports nothing.
TEST_P(DatabaseRoadTest, AnImportOnAFullDiskKeepsItsDescriptionInMemory) {
    const ScopedCacheHome cache(folder.path("cache"));
    const std::string path = copySample("cars.okc");
    const SideFilePlace place = SideFilePlace::forDataset(path);
    replacing_file::InstalledWriteFault() = [](const std::string&) { return ENOSPC; };
    ASSERT_TRUE(manager.setUseDatabase(true));
    FailureCollector why;
    StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)) << why.text(); });
    replacing_file::InstalledWriteFault() = nullptr;
    EXPECT_THAT(why.text(),
                HasSubstr("can be written neither beside it (the disk is full) nor in " +
                          place.cacheFolder() +
                          " (the disk is full), so they are "
                          "kept in memory until the program "
                          "ends."));
    EXPECT_EQ(place.read(".db").where, "memory");
    EXPECT_EQ(countRows(DatasetImporter::tableNameFor(path)), 392);

    why.clear();
    StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)); });
    EXPECT_TRUE(why.empty()) << why.text();
    EXPECT_EQ(countRows(DatabaseSource(manager)->tableName()), 392);
    for (const char* extension : {".db", ".cov"})
        place.remove(extension);
}

// Names of the file system's longest: the side files and their temporary names fit or go to
// the cache, and the import and every layout work.
TEST_P(DatabaseRoadTest, NamesAsLongAsTheFileSystemTakesAreImported) {
    const ScopedCacheHome cache(folder.path("cache"));
    ASSERT_TRUE(manager.setUseDatabase(true));
    for (std::size_t length : {std::size_t(244), replacing_file::NameLimit(folder.path(""))}) {
        SCOPED_TRACE(length);
        const std::string copy = copySample("cars.okc");
        const std::string name = std::filesystem::path(copy).stem().string();
        const std::string path =
            folder.path(name + std::string(length - name.size() - 4, 'x') + ".okc");
        std::filesystem::rename(copy, path);
        tables_.push_back(DatasetImporter::tableNameFor(path));
        FailureCollector why;
        StderrOf([&] { ASSERT_TRUE(manager.openDataset(path)) << why.text(); });
        ASSERT_NE(DatabaseSource(manager), nullptr);
        EXPECT_EQ(countRows(DatabaseSource(manager)->tableName()), 392);
        manager.setDimensionLayout(DimensionLayout::Treemap);
        EXPECT_EQ(manager.dimensionPositions().size(), 8u);
        manager.setItemLayout(ItemLayout::All);
        EXPECT_EQ(manager.itemPositions().size(), 392u);
    }
}

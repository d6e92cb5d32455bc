/*
 * Imports .okc files into each backend's database and checks what the database data source reads
 * back against what the file data source reads from the same file. Every path is made through
 * newDataPath, which records the table name the importer will choose, so TearDown drops it whether
 * or not the import got that far. import captures the standard error report, the collected failure
 * reasons and the too-wide flag for the checks that follow. openDescription loads the .db file
 * through a DatabaseDataSource that shares the test's connection, so tables dropped through db_
 * show in its reads. Row and Column copy what the iterators hand out, so results can be compared
 * after the iterators have moved on.
 */
#include "DatasetSuite.h"

#include "basic/CooccurrenceSimilarity.h"
#include "basic/Dimension.h"
#include "basic/FailureReasons.h"
#include "basic/FileDataSource.h"
#include "basic/HistogramSimilarity.h"
#include "basic/ItemBlock.h"
#include "basic/ItemRecord.h"
#include "basic/NumberText.h"
#include "basic/QuerySettings.h"
#include "basic/SourceStamp.h"
#include "basic/UnitRandom.h"
#include "database/DatabaseDataSource.h"
#include "database/DatasetImporter.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The bytes are read unchanged; binary mode keeps line ends as they are. A file that cannot be
// opened yields an empty text.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// TakeSourceRecord strips the record of the source file from the text in place. What remains is
// returned.
std::string WithoutRecord(std::string text) {
    TakeSourceRecord(text);
    return text;
}

// Once the record is gone, the description ends with the table name and then the distance file
// path. So the line before the last is the table that the description names. Fewer than two lines,
// as when there is no .db file, give an empty name.
std::string DescribedTable(const std::string& flatPath) {
    std::istringstream lines(
        WithoutRecord(ReadWholeFile(DatasetImporter::descriptionPathFor(flatPath))));
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);)
        read.push_back(line);
    return read.size() >= 2 ? read[read.size() - 2] : std::string();
}

bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A failed statement may have left a transaction open, so it is rolled back before the drops. Each
// drop is committed on its own. Errors about tables that were never made are caught by StderrOf
// and go nowhere.
void DatasetTest::TearDown() {
    if (db_ && db_->isConnected()) {
        StderrOf([&] {
            db_->rollback();
            for (const std::string& table : datasetTables_) {
                db_->execute("drop table if exists " + table);
                db_->commit();
            }
        });
    }
    // The base TearDown runs last, after the drops have used the connection.
    DatabaseTest::TearDown();
}

std::string DatasetTest::newDataPath(const std::string& suffix) {
    // unusedName keeps the path unique to the run. The suffix keeps the sample's file name and
    // extension, so the table name starts with a unique prefix.
    const std::string path = folder_ + "/" + unusedName() + "_" + suffix;
    // The expected table is recorded before any import, so a test that fails midway still has it
    // dropped.
    datasetTables_.push_back(DatasetImporter::tableNameFor(path));
    return path;
}

std::string DatasetTest::copySample(const std::string& sample) {
    const std::string path = newDataPath(sample);
    // The sample is copied, never imported in place, because an import writes .db and .cov files
    // beside the data file.
    std::filesystem::copy_file(std::string(NURK_SOURCE_DIR) + "/data/" + sample, path);
    return path;
}

std::string DatasetTest::writeDataFile(const std::string& content) {
    const std::string path = newDataPath("tiny.okc");
    // Binary mode writes bytes that are not UTF-8 unchanged. The temporary stream is flushed and
    // closed at the end of the statement, before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

bool DatasetTest::import(const std::string& path, bool cooccurrence) {
    bool imported = false;
    DatasetImporter importer;
    // The collector gathers failure reasons only while it lives, so it must exist for the whole
    // import.
    FailureCollector why;
    lastReport_ = StderrOf([&] { imported = importer.import(*db_, path, cooccurrence); });
    lastReasons_ = why.text();
    // This is true only when the importer refused the dataset for having too many columns or too
    // wide a row.
    lastTooWide_ = importer.refusedAsTooWide();
    if (!importer.table().empty())
        datasetTables_.push_back(importer.table());
    return imported;
}

namespace {

// The header and dimensions are read from the stream first. If either read fails, the dataset is
// returned before a source is attached, and loaded stays as OpenedDataset initialised it.
std::unique_ptr<OpenedDataset> Open(const std::string& path,
                                    std::unique_ptr<DataSourceBase> source) {
    auto dataset = std::make_unique<OpenedDataset>();
    dataset->path = path;
    std::ifstream in(path, std::ios::binary);
    if (!ReadOkcHeader(in, dataset->header) ||
        !dataset->dimensions.read(in, dataset->header.dimensionCount))
        return dataset;
    dataset->source = std::move(source);
    // The source reads the rest of the same stream, after the dimensions. For a description, that
    // rest names the table and the distance file rather than holding items.
    dataset->loaded = dataset->source->load(in, &dataset->dimensions, dataset->header.itemCount,
                                            dataset->header.hasNames);
    return dataset;
}

} // namespace

std::unique_ptr<OpenedDataset> DatasetTest::openFile(const std::string& path) {
    auto dataset = Open(path, std::make_unique<FileDataSource>());
    EXPECT_TRUE(dataset->loaded) << path;
    return dataset;
}

std::unique_ptr<OpenedDataset> DatasetTest::openDescription(const std::string& path) {
    std::unique_ptr<OpenedDataset> dataset =
        Open(DatasetImporter::descriptionPathFor(path), std::make_unique<DatabaseDataSource>(*db_));
    // Open stored the .db path. It is set back to the flat file's path so that tests can pass
    // described->path to tableNameFor and openFile.
    dataset->path = path;
    return dataset;
}

std::unique_ptr<OpenedDataset> DatasetTest::importAndOpen(const std::string& path) {
    EXPECT_TRUE(import(path)) << lastReport_;
    return openDescription(path);
}

bool DatasetTest::tableExists(const std::string& table) {
    bool exists = false;
    StderrOf([&] {
        // A count on a table or view that is missing yields a null result set. The database's
        // error text goes to standard error, which StderrOf swallows.
        std::unique_ptr<ResultSet> rows(db_->query("select count(*) from " + table));
        exists = rows != nullptr;
    });
    return exists;
}

namespace {

// The header declares three dimensions and four items. The first dimension's range line is "*",
// which the golden description replaces with -2 3 5, the least and greatest values in its column.
// The nominal range line lists only a and b, but item1 has o'neil.
const char* const kTinyFile = "3 4 images/\n"
                              "A\n"
                              "N: Kind\n"
                              "T: When\n"
                              "*\n"
                              "a (0) b (1)\n"
                              "01/01/2000 01/01/2001 5\n"
                              "item0 1.5 a 01/01/2000\n"
                              "item1 -2 o'neil 06/01/2000\n"
                              "item2 3 b 01/01/2001\n"
                              "item3 0 a 01/01/2000\n";

// Only one of values and bins is filled, depending on the value mode that the records were read
// in.
struct Row {
    std::vector<double> values;
    std::vector<int> bins;
    std::string name;
};

// Every record of an item iterator, in the order read, with its item id.
std::vector<std::pair<int, Row>> ReadRecords(RecordIterator<ItemRecord>& items, int valueMode) {
    std::vector<std::pair<int, Row>> rows;
    while (auto* record = items.next()) {
        Row row;
        for (int i = 0; i < record->dimensionCount(); ++i) {
            if (valueMode == DataSourceBase::NormalizedValues)
                row.values.push_back(record->value(0, 0, i));
            else
                row.bins.push_back(record->binIndex(i));
        }
        row.name = record->name();
        // Pairs are kept in read order with their item ids, so tests can check the order through
        // IdsOf or ignore it through ById.
        rows.emplace_back(record->itemId(), row);
    }
    return rows;
}

// A map range built from pairs keeps the first row when an id appears twice.
std::map<int, Row> ById(const std::vector<std::pair<int, Row>>& rows) {
    return std::map<int, Row>(rows.begin(), rows.end());
}

std::vector<int> IdsOf(const std::vector<std::pair<int, Row>>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows)
        ids.push_back(row.first);
    return ids;
}

// The sixth and seventh flags read names without caching them, the same as the uncached iterator
// in the names test.
std::unique_ptr<RecordIterator<ItemRecord>>
AllItems(OpenedDataset& dataset, QuerySettings& settings,
         int valueMode = DataSourceBase::NormalizedValues, bool sorted = false) {
    return dataset.source->createItemIterator(&dataset.dimensions, &settings, false, sorted,
                                              valueMode, true, false);
}

// A copy of one block of a column iterator.
struct Column {
    int dimensionId;
    int positionMode;
    bool highlighted;
    std::vector<float> values, x, y, positions, highlight;
    std::vector<int> itemIds;
};

// A null array yields an empty vector, so a block with no positions compares equal to an empty
// expectation.
template <class T> std::vector<T> Copy(const T* data, int count) {
    return data ? std::vector<T>(data, data + count) : std::vector<T>();
}

std::vector<Column> ReadColumns(RecordIterator<ItemBlock>& columns) {
    std::vector<Column> read;
    while (auto* block = columns.next()) {
        const int n = block->count();
        // Each array the block offers is copied up to the block's count, in the block's own row
        // order.
        read.push_back({block->dimensionId(), block->positionMode(), block->highlighted(),
                        Copy(block->values(), n), Copy(block->x(), n), Copy(block->y(), n),
                        Copy(block->positions(), n), Copy(block->highlight(), n),
                        Copy(block->itemIds(), n)});
    }
    return read;
}

// The .cov text that a distance table of the kind makes from the file's rows.
std::string CovFromFile(OpenedDataset& file, bool cooccurrence, const std::string& path) {
    std::unique_ptr<DimensionSimilarity> similarity;
    if (cooccurrence)
        similarity = std::make_unique<CooccurrenceSimilarity>();
    else
        similarity = std::make_unique<HistogramSimilarity>();
    similarity->init(file.dimensions.count(), 20);
    QuerySettings settings;
    for (const auto& row : ReadRecords(*AllItems(file, settings), 0))
        similarity->addRow(row.second.values);
    similarity->finish();
    // The result is written to a file and read back so that it is compared as the same text format
    // the importer leaves.
    similarity->write(path);
    return ReadWholeFile(path);
}

} // namespace

// --- the import ---

TEST_P(DatasetTest, ImportMakesTheTableTheDescriptionAndTheDistanceFile) {
    // Each case also lists the progress updates that the RecordingFeedback must have received
    // during the import, in order.
    struct Case {
        std::string sample;
        bool cooccurrence;
        std::vector<ProgressUpdate> progress;
    };
    const Case cases[] = {
        // All ranges known: one scan.
        {"cars.okc",
         true,
         {{1, "Inserting dataset into the database and building the dimmension similarity "
              "table"},
          {15, "Inserting dataset into the database succeeded. Inserting dimension similarity "
               "table"},
          {20, "Inserting dimension similarity table succeeded"}}},
        // The binary dimension leaves a range open: two scans.
        {"breast_cancer.okc",
         false,
         {{1, "First scan: Inserting dataset into the database and finding Min Max"},
          {10, "Second scan: Building dimension similarity table"},
          {15, "Second scan: Inserting dimension similarity table into database"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::string path = copySample(c.sample);
        RecordingFeedback feedback;
        ASSERT_TRUE(import(path, c.cooccurrence)) << lastReport_;
        // The report is the import's standard error output. On a fresh table it must be empty.
        EXPECT_EQ(lastReport_, "") << "a first import reports nothing";
        EXPECT_EQ(feedback.updates(), c.progress);

        std::unique_ptr<OpenedDataset> file = openFile(path);
        std::unique_ptr<OpenedDataset> described = openDescription(path);
        ASSERT_TRUE(described->loaded);
        // openDescription always attaches a DatabaseDataSource, so the static cast matches what
        // the source is.
        auto* source = static_cast<DatabaseDataSource*>(described->source.get());
        const std::string table = DatasetImporter::tableNameFor(path);
        EXPECT_EQ(source->tableName(), table);
        EXPECT_EQ(source->distanceFilePath(), DatasetImporter::distancePathFor(path));
        EXPECT_EQ(described->header.itemCount, file->header.itemCount);
        EXPECT_EQ(described->dimensions.count(), file->dimensions.count());
        EXPECT_EQ(countRows(*db_, table), file->header.itemCount);

        // The distances, then the record of the file they were made from.
        std::string cov = ReadWholeFile(DatasetImporter::distancePathFor(path));
        EXPECT_EQ(TakeSourceRecord(cov), SourceStamp::of(path));
        EXPECT_EQ(cov, CovFromFile(*file, c.cooccurrence, folder_ + "/expected.cov"));
    }
}

// kTinyFile's first column holds 1.5, -2, 3 and 0, which gives the range -2 to 3. o'neil follows a
// (0) and b (1), so it gets code 2.
TEST_P(DatasetTest, TinyFileGivesTheGoldenDescriptionAndTable) {
    const std::string path = writeDataFile(kTinyFile);
    ASSERT_TRUE(import(path)) << lastReport_;
    const std::string table = DatasetImporter::tableNameFor(path);
    // The open range as found in the data; the category that the range line lacks is
    // described with the code it has in the file, so that every read gives it that code. The
    // last line records the file it was made from.
    EXPECT_EQ(ReadWholeFile(DatasetImporter::descriptionPathFor(path)),
              "3 4 images/\n"
              "A\n"
              "N: Kind\n"
              "T: When\n"
              "-2 3 5\n"
              "a (0) b (1) o'neil (2) \n"
              "01/01/2000 01/01/2001 5\n" +
                  table + "\n" + DatasetImporter::distancePathFor(path) + "\n" +
                  SourceStamp::of(path)->recordLine());

    // Ordering by itemID returns the rows in file order, so row i is item i.
    std::unique_ptr<ResultSet> rows(db_->query(
        "select t0, t1, t2, itemID, description, randomColumn from " + table + " order by itemID"));
    ASSERT_TRUE(rows);
    const std::vector<std::string> kinds = {"a", "o'neil", "b", "a"};
    const std::vector<std::string> dates = {"01/01/2000", "06/01/2000", "01/01/2001", "01/01/2000"};
    const std::vector<double> numbers = {1.5, -2, 3, 0};
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        ASSERT_FALSE(rows->eof());
        rows->next();
        EXPECT_DOUBLE_EQ(rows->getDouble(0), numbers[item]);
        // Item1's kind contains a quote and still comes back exactly as written.
        EXPECT_EQ(rows->getString(1), kinds[item]) << "stored as given, not padded";
        EXPECT_EQ(rows->getString(2), dates[item]);
        EXPECT_EQ(rows->getInt(3), item);
        EXPECT_EQ(rows->getString(4), "item" + std::to_string(item));
        // randomColumn holds a draw in [0, 1) for each row.
        EXPECT_GE(rows->getDouble(5), 0.0);
        EXPECT_LT(rows->getDouble(5), 1.0);
    }
    EXPECT_TRUE(rows->eof());
}

// Texts go in as UTF-8 whatever their length: a text that is not UTF-8 is read as Latin-1,
// in the table and in the description alike, so that both agree on the categories.
TEST_P(DatasetTest, LongAndLatin1TextsAreStoredAsUtf8) {
    // The category is 1000 characters long and the item name is 5000. The dimension name and item
    // 2's texts use single-byte Latin-1 codes, while item 3 uses UTF-8 bytes.
    const std::string category(1000, 'c');
    const std::string name(5000, 'n');
    const std::string path = writeDataFile("1 3 images\nN: K\xf6r\n*\n" + name + " " + category +
                                           "\nsch\xf6n caf\xe9\n\xc3\xa9t\xc3\xa9 caf\xc3\xa9\n");
    ASSERT_TRUE(import(path)) << lastReport_;
    std::unique_ptr<ResultSet> rows(
        db_->query("select t0, description from " + DescribedTable(path) + " order by itemID"));
    ASSERT_TRUE(rows);
    const std::pair<std::string, std::string> expected[] = {
        {category, name}, {"caf\xc3\xa9", "sch\xc3\xb6n"}, {"caf\xc3\xa9", "\xc3\xa9t\xc3\xa9"}};
    // On an item line the name comes first and the category second, so t0 holds the category and
    // description holds the name.
    for (const auto& [value, itemName] : expected) {
        ASSERT_FALSE(rows->eof());
        rows->next();
        EXPECT_EQ(rows->getString(0), value);
        EXPECT_EQ(rows->getString(1), itemName);
    }
    // The result set is released before the same connection is used again to load the description.
    rows.reset();
    const std::string description = ReadWholeFile(DatasetImporter::descriptionPathFor(path));
    EXPECT_THAT(description, HasSubstr("N: K\xc3\xb6r\n"));
    EXPECT_THAT(description, HasSubstr("caf\xc3\xa9 (1)"));
    EXPECT_THAT(description, Not(HasSubstr("caf\xe9")));

    // Read back, the two spellings of the one category are one value.
    std::unique_ptr<OpenedDataset> described = openDescription(path);
    ASSERT_TRUE(described->loaded);
    QuerySettings settings;
    std::map<int, Row> read = ById(ReadRecords(*AllItems(*described, settings), 0));
    ASSERT_EQ(read.size(), 3u);
    // Items 1 and 2 spell the same category in two encodings, so they must read back as the same
    // value. Item 0 has the long category, so its value differs.
    EXPECT_EQ(read[1].values, read[2].values);
    EXPECT_NE(read[0].values, read[1].values);
}

// Rows of names of megabytes go in whole, however many of them a statement would take: they
// are sent before their texts queue up.
TEST_P(DatasetTest, RowsOfTextsOfMegabytesAreStoredWhole) {
    // One dimension x, range 0 to 20, and 12 items. Each name is 3 << 20 = 3,145,728 copies of one
    // letter, about 36 MiB in all, and each value is the item's number.
    std::string text = "1 12 images\nx\n0 20 5\n";
    for (int item = 0; item < 12; ++item)
        text +=
            std::string(3 << 20, static_cast<char>('a' + item)) + " " + std::to_string(item) + "\n";
    const std::string path = writeDataFile(text);
    ASSERT_TRUE(import(path)) << lastReport_;
    std::unique_ptr<ResultSet> rows(
        db_->query("select t0, description from " + DescribedTable(path) + " order by itemID"));
    ASSERT_TRUE(rows);
    for (int item = 0; item < 12; ++item) {
        ASSERT_FALSE(rows->eof());
        rows->next();
        EXPECT_EQ(rows->getDouble(0), item);
        EXPECT_EQ(rows->getString(1), std::string(3 << 20, static_cast<char>('a' + item)));
    }
    EXPECT_TRUE(rows->eof());
}

TEST_P(DatasetTest, RandomValuesSpreadOverTheUnitInterval) {
    // With the seed fixed, the 569 draws are always the same. This test only needs the smallest to
    // fall below 0.01 and the largest above 0.99.
    SeedUnitRandom(7);
    const std::string path = copySample("breast_cancer.okc");
    ASSERT_TRUE(import(path)) << lastReport_;
    std::unique_ptr<ResultSet> range(db_->query(
        "select min(randomColumn), max(randomColumn) from " + DatasetImporter::tableNameFor(path)));
    ASSERT_TRUE(range);
    range->next();
    EXPECT_GE(range->getDouble(0), 0.0);
    EXPECT_LT(range->getDouble(0), 0.01);
    EXPECT_GT(range->getDouble(1), 0.99);
    EXPECT_LT(range->getDouble(1), 1.0);
}

// A dataset has one table: an import of the file replaces a table of its name (another
// program's, without locks, say), the tables of it that earlier versions of the importer made
// (its name with a number) and a filling table left from before, and nothing else: not a view
// of such a name, nor another dataset's table.
TEST_P(DatasetTest, AnImportReplacesTheDatasetsTablesAndNoOthers) {
    const std::string path = copySample("cars.okc");
    const std::string table = DatasetImporter::tableNameFor(path);
    // A second copy of cars.okc gives another dataset with a table of its own, which the imports
    // must leave alone.
    const std::string other = DatasetImporter::tableNameFor(copySample("cars.okc"));
    std::string upperView = table + "_3";
    // The view has the name of a numbered earlier table but in upper case, and it is a view, not a
    // table.
    std::transform(upperView.begin(), upperView.end(), upperView.begin(), ::toupper);
    for (const std::string& sql :
         {"create table " + table + " (v integer)", "create table " + table + "_2 (v integer)",
          "create table " + table + "_17 (v integer)",
          "create table " + DatasetImporter::fillingTableFor(path) + " (v integer)",
          "create table " + table + "_1234 (v integer)", "create table " + other + " (v integer)",
          "create view " + upperView + " as select 1 as v"})
        ASSERT_TRUE(db_->execute(sql)) << sql;
    ASSERT_TRUE(db_->commit());
    // Importing twice checks that the second import replaces the table that the first one made.
    for (int import = 0; import < 2; ++import) {
        ASSERT_TRUE(this->import(path)) << lastReport_;
        EXPECT_EQ(DescribedTable(path), table);
        EXPECT_EQ(countRows(*db_, table), 392);
    }
    EXPECT_FALSE(tableExists(table + "_2"));
    EXPECT_FALSE(tableExists(table + "_17"));
    EXPECT_FALSE(tableExists(DatasetImporter::fillingTableFor(path)));
    EXPECT_TRUE(tableExists(table + "_1234")) << "no name an earlier import gave";
    EXPECT_TRUE(tableExists(other));
    EXPECT_TRUE(tableExists(upperView)) << "the view is not the import's";
    // These three were left in place by the import. They are dropped now, with their errors
    // hidden, before the failed import below.
    StderrOf([&] {
        for (const std::string& sql :
             {"drop view " + upperView, "drop table " + table + "_1234", "drop table " + other}) {
            db_->execute(sql);
            db_->commit();
        }
    });

    // A failed import (an item line cut short, after 300 rows went in) leaves the dataset's
    // table as it was.
    std::istringstream lines(ReadWholeFile(path));
    std::string cut;
    int number = 0;
    for (std::string line; std::getline(lines, line); ++number)
        cut += (number == 17 + 300 ? "18 8 307" : line) + "\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
    EXPECT_FALSE(this->import(path));
    // The 392 rows of the earlier import remain, and the failed import's filling table is gone.
    EXPECT_EQ(countRows(*db_, table), 392);
    EXPECT_FALSE(tableExists(DatasetImporter::fillingTableFor(path)));
}

TEST_P(DatasetTest, CollidingFileNamesGetTablesOfTheirOwn) {
    // One dimension with two items, to tell this dataset's row count apart from cars' 392.
    const std::string tiny = "1 2\nA\n0 1 5\n0.5\n0.7\n";
    const std::pair<std::string, std::string> pairs[] = {
        {"a/cars.okc", "b/cars.okc"},
        {"my.cars.okc", "my.dogs.okc"},
        {"my-cars.okc", "my_cars.okc"},
        {"Cars.okc", "cars.okc"},
    };
    for (const auto& [firstName, secondName] : pairs) {
        SCOPED_TRACE(firstName + " and " + secondName);
        // Each pair gets its own folder, with a and b inside, so that paths from different pairs
        // never share files.
        const std::string folder = folder_ + "/" + unusedName();
        std::filesystem::create_directories(folder + "/a");
        std::filesystem::create_directories(folder + "/b");
        const std::string first = folder + "/" + firstName, second = folder + "/" + secondName;
        std::filesystem::copy_file(std::string(NURK_SOURCE_DIR) + "/data/cars.okc", first);
        std::ofstream(second, std::ios::binary) << tiny;
        ASSERT_TRUE(import(first)) << lastReport_;
        ASSERT_TRUE(import(second)) << lastReport_;
        // The table names come from the descriptions and are compared in lower case, for databases
        // that fold names to one case.
        std::string firstTable = DescribedTable(first), secondTable = DescribedTable(second);
        std::transform(firstTable.begin(), firstTable.end(), firstTable.begin(), ::tolower);
        std::transform(secondTable.begin(), secondTable.end(), secondTable.begin(), ::tolower);
        EXPECT_NE(firstTable, secondTable);
        EXPECT_EQ(countRows(*db_, DescribedTable(first)), 392);
        EXPECT_EQ(countRows(*db_, DescribedTable(second)), 2);

        // A failed import under the second name leaves the first dataset whole.
        std::filesystem::remove(DatasetImporter::descriptionPathFor(second));
        std::ofstream(second, std::ios::binary) << "1 3\nA\n0 1 5\n0.5\nx\n0.7\n";
        EXPECT_FALSE(import(second));
        EXPECT_EQ(countRows(*db_, DescribedTable(first)), 392);
        std::unique_ptr<OpenedDataset> reopened = openDescription(first);
        ASSERT_TRUE(reopened->loaded);
        // After the failed import, the first dataset's table still matches its description.
        EXPECT_EQ(static_cast<DatabaseDataSource&>(*reopened->source).checkTable().outcome,
                  DatabaseDataSource::TableCheck::Described);
    }
}

// Values from the file are bound, never written into the statements: a text that reads as
// SQL is stored as it stands, and a numeric value must be a whole number.
TEST_P(DatasetTest, ValuesThatReadAsSqlChangeNothing) {
    // The canary is an empty, committed table. The statement hidden in the text would drop it if
    // it were ever run.
    const std::string canary = createTable("v integer");
    const std::string hostile = "x');drop/**/table/**/" + canary + ";--";
    // Two dimensions, one of them nominal, and a single item with no name column. The hostile text
    // lands in the nominal column t1.
    const std::string path = writeDataFile("2 1\nA\nN: Kind\n0 1 5\na (0)\n1 " + hostile + "\n");
    ASSERT_TRUE(import(path)) << lastReport_;
    std::unique_ptr<ResultSet> rows(
        db_->query("select t1 from " + DatasetImporter::tableNameFor(path)));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_EQ(rows->getString(0), hostile);
    rows.reset();
    EXPECT_EQ(countRows(*db_, canary), 0) << "the canary table is still there";
}

// Any failure leaves nothing behind: no table, no .db, no .cov.
TEST_P(DatasetTest, FailedImportLeavesNothing) {
    struct Case {
        std::string name;
        std::function<std::string()> dataFile;
        std::string reason;
    };
    // The line with the given 0-based index in cars.okc is replaced, and the result is written as
    // a new data file.
    auto carsWithLine = [&](int line, const std::string& replacement) {
        std::string text = ReadWholeFile(std::string(NURK_SOURCE_DIR) + "/data/cars.okc");
        std::istringstream in(text);
        std::ostringstream out;
        int number = 0;
        for (std::string current; std::getline(in, current); ++number)
            out << (number == line ? replacement : current) << "\n";
        return writeDataFile(out.str());
    };
    // Line 17 of cars.okc is the first item line; the bad ones come after rows were sent.
    const Case cases[] = {
        {"numeric token that is SQL",
         [&] { return carsWithLine(17 + 300, "18 8 307 (select(42)) 3504 12 01/01/1970 USA"); },
         "(select(42))"},
        {"numeric token with trailing text",
         [&] { return carsWithLine(17 + 5, "18 8 307 130x 3504 12 01/01/1970 USA"); }, "130x"},
        {"short item line", [&] { return carsWithLine(17 + 250, "18 8 307"); }, "3 values"},
        {"fewer item lines than counted",
         [&] { return writeDataFile("1 3\nA\n0 1 5\n0.5\n0.7\n"); }, "after 2 of 3 items"},
        // Nothing is set aside for a count that the file cannot hold (8 GB a column here).
        {"item count no file could hold",
         [&] { return writeDataFile("2 2147483647\nA\nB\n0 1 5\n0 1 5\n0.5 0.7\n"); },
         "after 1 of 2147483647 items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.dataFile();
        EXPECT_FALSE(import(path));
        // Each failure report must quote the bad token or state how many items were read.
        EXPECT_THAT(lastReport_, HasSubstr(c.reason));
        EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
        EXPECT_FALSE(tableExists(DatasetImporter::fillingTableFor(path)));
        EXPECT_FALSE(FileExists(DatasetImporter::descriptionPathFor(path)));
        EXPECT_FALSE(FileExists(DatasetImporter::distancePathFor(path)));
    }
}

// Refused before any table is made, saying how many columns (or bytes a row) the dataset
// needs and how many the database takes.
TEST_P(DatasetTest, DatasetWiderThanTheDatabaseIsRefused) {
    // Two expectations depend on whether the backend is PostgreSQL: its column limit and its row
    // width.
    const bool postgres = GetParam().name == "Postgres";
    struct Case {
        int dimensions;
        bool refused;
        std::string reason;
    };
    const Case cases[] = {
        // 2003 columns: more than either database takes.
        {2000, true, "has 2000 dimensions, which need a table of 2003 columns, but the database"},
        // 1203 columns, but 1200 numbers do not fit PostgreSQL's 8160-byte rows.
        {1200, postgres, "has 1200 dimensions, whose rows need at least 9637 bytes"},
    };
    EXPECT_EQ(db_->product().maxColumns, postgres ? 1600 : 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimensions);
        // The file has N dimensions d0 to dN-1, one range line "0 1 5" each, and a single item
        // line of N values.
        std::string text = std::to_string(c.dimensions) + " 1\n";
        for (int i = 0; i < c.dimensions; ++i)
            text += "d" + std::to_string(i) + "\n";
        for (int i = 0; i < c.dimensions; ++i)
            text += "0 1 5\n";
        for (int i = 0; i < c.dimensions; ++i)
            text += "0.5 ";
        const std::string path = writeDataFile(text + "\n");
        // The import must succeed exactly when the case is not refused, and the too-wide flag must
        // match.
        EXPECT_EQ(import(path), !c.refused) << lastReasons_;
        EXPECT_EQ(lastTooWide_, c.refused);
        if (!c.refused)
            continue;
        EXPECT_THAT(lastReasons_, HasSubstr(c.reason));
        EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
        EXPECT_FALSE(FileExists(DatasetImporter::descriptionPathFor(path)));
        EXPECT_FALSE(FileExists(DatasetImporter::distancePathFor(path)));
    }
}

// What the database says about a failed statement reaches the command's message.
TEST_P(DatasetTest, DatabaseErrorsReachTheFailureCollector) {
    // The collector exists before the statement runs, so the reason that execute records reaches
    // it.
    FailureCollector why;
    StderrOf(
        [&] { EXPECT_FALSE(db_->execute("create table " + unusedName() + " (x nosuchtype")); });
    ASSERT_EQ(why.reasons().size(), 1u);
    EXPECT_THAT(why.text(), HasSubstr("The database reported: "));
    EXPECT_THAT(why.text(), HasSubstr("(SQL state "));
    // The connection is taken out of the failed statement's transaction.
    db_->rollback();
}

TEST_P(DatasetTest, DescriptionWithABadTableNameFailsToLoad) {
    const std::string head = "1 2\nA\n0 1 5\n";
    // Each tail names a table and a distance file. An empty tail, or a name with ';', '-', a
    // leading digit or a quote, must keep the description from loading.
    for (const std::string tail :
         {"", "wxcars;drop/**/table/**/t x.cov", "wx-cars x.cov", "1wx x.cov", "wx'a' x.cov"}) {
        SCOPED_TRACE(tail);
        const std::string path = folder_ + "/bad.okc";
        std::ofstream(DatasetImporter::descriptionPathFor(path)) << head << tail;
        EXPECT_FALSE(openDescription(path)->loaded);
    }
    const std::string path = folder_ + "/good.okc";
    // wx_cars2 names no table in the database, yet the description loads: the name is checked only
    // for its form here.
    std::ofstream(DatasetImporter::descriptionPathFor(path)) << head << "wx_cars2 x.cov";
    EXPECT_TRUE(openDescription(path)->loaded);
}

// --- reading the items back ---

TEST_P(DatasetTest, ItemsReadBackAsTheFileHoldsThem) {
    for (const std::string sample : {"cars.okc", "breast_cancer.okc"}) {
        SCOPED_TRACE(sample);
        std::unique_ptr<OpenedDataset> described = importAndOpen(copySample(sample));
        ASSERT_TRUE(described->loaded);
        std::unique_ptr<OpenedDataset> file = openFile(described->path);
        QuerySettings settings;
        // Both value modes are compared, normalized values and bin indices, for every item looked
        // up by id.
        for (int mode : {DataSourceBase::NormalizedValues, DataSourceBase::BinIndices}) {
            std::map<int, Row> expected = ById(ReadRecords(*AllItems(*file, settings, mode), mode));
            std::map<int, Row> read =
                ById(ReadRecords(*AllItems(*described, settings, mode), mode));
            ASSERT_EQ(read.size(), expected.size());
            for (const auto& [id, row] : expected) {
                SCOPED_TRACE(id);
                ASSERT_EQ(read[id].values.size(), row.values.size());
                for (size_t i = 0; i < row.values.size(); ++i)
                    EXPECT_NEAR(read[id].values[i], row.values[i], 1e-12) << "dimension " << i;
                EXPECT_EQ(read[id].bins, row.bins);
            }
        }

        // Column by column: the same values, ordered by itemID, descending unless ascending.
        std::vector<Column> fileColumns =
            ReadColumns(*file->source->createColumnIterator(&file->dimensions, &settings));
        for (bool ascending : {false, true}) {
            settings.setAscending(ascending);
            std::vector<Column> columns = ReadColumns(
                *described->source->createColumnIterator(&described->dimensions, &settings));
            ASSERT_EQ(columns.size(), fileColumns.size());
            for (size_t d = 0; d < columns.size(); ++d) {
                SCOPED_TRACE(d);
                EXPECT_EQ(columns[d].dimensionId, fileColumns[d].dimensionId);
                std::vector<float> values = columns[d].values;
                std::vector<int> ids = columns[d].itemIds;
                if (!ascending) {
                    std::reverse(values.begin(), values.end());
                    std::reverse(ids.begin(), ids.end());
                }
                EXPECT_EQ(ids, fileColumns[d].itemIds);
                EXPECT_EQ(values, fileColumns[d].values);
            }
        }
    }
}

// Numbers come back from the table as numbers, with all seventeen digits, not as texts of
// fewer: the items read from the database are the items of the file, to the last bit.
TEST_P(DatasetTest, NumbersReadBackWithAllTheirDigits) {
    // 0.30000000000000004 and 0.99999999999999989 need all 17 significant digits to come back as
    // the same double. ±1e300 and -2.5e-300 test the exponent range.
    std::unique_ptr<OpenedDataset> described =
        importAndOpen(writeDataFile("2 3\nx\ny\n0 1 5\n-1e300 1e300 5\n"
                                    "0.30000000000000004 123456.78901234567\n"
                                    "0.1 -2.5e-300\n"
                                    "0.99999999999999989 1e300\n"));
    ASSERT_TRUE(described->loaded);
    std::unique_ptr<OpenedDataset> file = openFile(described->path);
    QuerySettings settings;
    settings.setAscending(true);
    const std::map<int, Row> expected = ById(ReadRecords(*AllItems(*file, settings), 0));
    const std::map<int, Row> read = ById(ReadRecords(*AllItems(*described, settings), 0));
    ASSERT_EQ(read.size(), 3u);
    // The values are compared exactly, not within a tolerance.
    for (const auto& [id, row] : expected)
        EXPECT_EQ(read.at(id).values, row.values) << id;
    std::vector<Column> fileColumns =
        ReadColumns(*file->source->createColumnIterator(&file->dimensions, &settings));
    std::vector<Column> columns =
        ReadColumns(*described->source->createColumnIterator(&described->dimensions, &settings));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].values, fileColumns[0].values);
    EXPECT_EQ(columns[1].values, fileColumns[1].values);
}

// Sorted by the first column, ascending, the values 1.5, -2, 3 and 0 give the item order 1, 3, 0,
// 2.
TEST_P(DatasetTest, NamesAreReadWhenAskedAndCachedWhenAskedToo) {
    std::unique_ptr<OpenedDataset> described = importAndOpen(writeDataFile(kTinyFile));
    ASSERT_TRUE(described->loaded);
    DataSourceBase& source = *described->source;
    QuerySettings settings;
    settings.setSortDimension(0);
    settings.setAscending(true);
    DimensionSet* dims = &described->dimensions;

    auto names = [](const std::vector<std::pair<int, Row>>& rows) {
        std::vector<std::string> texts;
        for (const auto& row : rows)
            texts.push_back(row.second.name);
        return texts;
    };
    // Names are read but not cached, so the source cannot report item1's name afterwards.
    auto uncached = source.createItemIterator(dims, &settings, false, false, 0, true, false);
    EXPECT_EQ(ById(ReadRecords(*uncached, 0))[1].name, "item1");
    EXPECT_EQ(source.itemName(1), "") << "not cached";
    // Names are not read, so the records carry empty names.
    auto nameless = source.createItemIterator(dims, &settings, false, false, 0, false, true);
    EXPECT_EQ(ById(ReadRecords(*nameless, 0))[1].name, "");
    EXPECT_EQ(source.itemName(1), "");

    // Sorted, with names read and cached. Afterwards itemName answers for each item read, and
    // gives "" for an id with no item, such as 9.
    auto cached = source.createItemIterator(dims, &settings, false, true, 0, true, true);
    std::vector<std::pair<int, Row>> rows = ReadRecords(*cached, 0);
    EXPECT_THAT(IdsOf(rows), ElementsAre(1, 3, 0, 2));
    EXPECT_THAT(names(rows), ElementsAre("item1", "item3", "item0", "item2"));
    EXPECT_EQ(source.itemName(1), "item1");
    EXPECT_EQ(source.itemName(3), "item3");
    EXPECT_EQ(source.itemName(9), "");

    // The category that the description lacks is learnt as the rows are read.
    EXPECT_NEAR(ById(rows)[1].values[1], 1.0, 1e-12);
}

TEST_P(DatasetTest, SortedReadsFollowTheSortDimension) {
    std::unique_ptr<OpenedDataset> described = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(described->loaded);
    QuerySettings settings;
    settings.setSortDimension(4); // weight
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        settings.setAscending(ascending);
        // In descending order the values must be sorted when read from the back.
        auto inOrder = [&](const std::vector<double>& values) {
            return ascending ? std::is_sorted(values.begin(), values.end())
                             : std::is_sorted(values.rbegin(), values.rend());
        };
        std::vector<double> byRow;
        for (const auto& row : ReadRecords(
                 *AllItems(*described, settings, DataSourceBase::NormalizedValues, true), 0))
            byRow.push_back(row.second.values[4]);
        EXPECT_EQ(byRow.size(), 392u);
        EXPECT_TRUE(inOrder(byRow));

        std::vector<Column> columns = ReadColumns(
            *described->source->createColumnIterator(&described->dimensions, &settings));
        // The column values are float and are widened to double so the same inOrder check applies.
        std::vector<double> byColumn(columns[4].values.begin(), columns[4].values.end());
        EXPECT_TRUE(inOrder(byColumn));
    }
    // The columns of a sort dimension with many ties (cylinders, descending, and the date,
    // ascending): ties in item order.
    for (const auto& [sort, ascending] : {std::pair(1, false), std::pair(6, true)}) {
        SCOPED_TRACE(sort);
        settings.setSortDimension(sort);
        settings.setAscending(ascending);
        const std::vector<Column> columns = ReadColumns(
            *described->source->createColumnIterator(&described->dimensions, &settings));
        std::vector<std::pair<float, int>> expected;
        for (size_t r = 0; r < columns[sort].values.size(); ++r)
            expected.emplace_back(columns[sort].values[r], columns[sort].itemIds[r]);
        std::sort(expected.begin(), expected.end(), [ascending = ascending](auto a, auto b) {
            if (a.first != b.first)
                return ascending ? a.first < b.first : b.first < a.first;
            return a.second < b.second;
        });
        std::vector<int> ids;
        for (const auto& entry : expected)
            ids.push_back(entry.second);
        EXPECT_EQ(columns[sort].itemIds, ids);
        EXPECT_EQ(ids.size(), 392u);
    }
    // Unsorted rows come in any order, but all of them.
    const std::vector<int> unsorted = IdsOf(ReadRecords(*AllItems(*described, settings), 0));
    EXPECT_EQ(std::set<int>(unsorted.begin(), unsorted.end()).size(), 392u);
}

TEST_P(DatasetTest, ColumnsCarryPositionsAndMaskFlags) {
    std::unique_ptr<OpenedDataset> described = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(described->loaded);
    DimensionSet& all = described->dimensions;
    QuerySettings settings;
    settings.setAscending(true);
    std::vector<Column> plain =
        ReadColumns(*described->source->createColumnIterator(&all, &settings));

    DimensionSet some; // weight twice, then origin
    some.add(all.at(4));
    some.add(all.at(4));
    some.add(all.at(7));
    // x and y are taken from dimensions 2 and 3, and rows whose dimension 7 reads "Japan" are
    // masked.
    settings.setLayoutMode(QuerySettings::XYLayout);
    settings.setXDimension(2);
    settings.setYDimension(3);
    settings.setMaskDimension(7);
    settings.setMaskValue("Japan");
    std::vector<Column> columns =
        ReadColumns(*described->source->createColumnIterator(&some, &settings));
    // Only the set's three dimensions get blocks. The x, y and mask dimensions add none.
    ASSERT_EQ(columns.size(), 3u) << "no block for the extra columns";
    EXPECT_EQ(some.count(), 3);
    EXPECT_EQ(columns[0].values, plain[4].values);
    EXPECT_EQ(columns[1].values, plain[4].values);
    const Column& block = columns[2];
    EXPECT_EQ(block.positionMode, ItemBlock::XYPositions);
    // The last block's x and y are the values of dimensions 2 and 3 in the same row order.
    EXPECT_EQ(block.x, plain[2].values);
    EXPECT_EQ(block.y, plain[3].values);
    EXPECT_TRUE(block.highlighted);
    ASSERT_EQ(block.highlight.size(), 392u);
    int japanese = 0; // origin codes 0, 1, 2: Japan normalizes to 0.5
    for (size_t r = 0; r < block.highlight.size(); ++r) {
        const bool isJapanese = plain[7].values[r] == 0.5f;
        japanese += isJapanese;
        // A masked row has highlight 0 and every other row has 1.
        EXPECT_EQ(block.highlight[r], isJapanese ? 0.0f : 1.0f) << r;
    }
    EXPECT_EQ(japanese, 79);

    // One position dimension; a dimension the dataset lacks gives no positions.
    settings.setLayoutMode(QuerySettings::PositionLayout);
    settings.setPositionDimension(5);
    columns = ReadColumns(*described->source->createColumnIterator(&some, &settings));
    EXPECT_EQ(columns.back().positionMode, ItemBlock::OnePosition);
    EXPECT_EQ(columns.back().positions, plain[5].values);
    // 99 is not a dimension of cars, so the block has no positions and Copy returns an empty
    // vector.
    settings.setPositionDimension(99);
    columns = ReadColumns(*described->source->createColumnIterator(&some, &settings));
    EXPECT_EQ(columns.back().positionMode, ItemBlock::NoPositions);
    EXPECT_TRUE(columns.back().positions.empty());
}

// The columns that the counts' scan keeps in hand are those the table gives, in every order and
// with the positions and mask flags the settings ask for; the first whole read takes them, and
// the reads after it go to the table again. A sampled read leaves them in hand.
TEST_P(DatasetTest, ColumnsKeptInHandAreTheColumnsOfTheTable) {
    const std::string path = copySample("cars.okc");
    std::unique_ptr<OpenedDataset> reference = importAndOpen(path);
    ASSERT_TRUE(reference->loaded);
    struct Case {
        const char* name;
        int sort, layout, mask;
        bool ascending;
    };
    const Case cases[] = {{"by id", -1, QuerySettings::NoLayout, -1, true},
                          {"by id, descending", -1, QuerySettings::NoLayout, -1, false},
                          {"sorted by weight", 4, QuerySettings::NoLayout, -1, true},
                          {"sorted by origin, x and y", 7, QuerySettings::XYLayout, -1, false},
                          {"positioned, masked", -1, QuerySettings::PositionLayout, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuerySettings settings;
        settings.setSortDimension(c.sort);
        settings.setAscending(c.ascending);
        settings.setLayoutMode(c.layout);
        settings.setXDimension(2);
        settings.setYDimension(3);
        settings.setPositionDimension(5);
        settings.setMaskDimension(c.mask);
        settings.setMaskValue("Japan");
        // Each case opens a fresh source. countValues fills its columns in hand, and the sampled
        // read that follows must not use them up.
        std::unique_ptr<OpenedDataset> described = openDescription(path);
        std::vector<Dimension*> nominal = {described->dimensions.at(7)};
        auto& source = static_cast<DatabaseDataSource&>(*described->source);
        source.countValues(nominal, {}, true);
        QuerySettings sampled = settings;
        sampled.setSamplingEnabled(true);
        sampled.setTotalCount(392);
        sampled.setSampleSize(50);
        ReadColumns(*described->source->createColumnIterator(&described->dimensions, &sampled));
        DimensionSet some; // weight twice, then origin
        some.add(described->dimensions.at(4));
        some.add(described->dimensions.at(4));
        some.add(described->dimensions.at(7));
        for (DimensionSet* dimensions : {&some, &described->dimensions}) {
            const std::vector<Column> expected =
                ReadColumns(*reference->source->createColumnIterator(
                    dimensions == &some ? &some : &reference->dimensions, &settings));
            const std::vector<Column> read =
                ReadColumns(*described->source->createColumnIterator(dimensions, &settings));
            ASSERT_EQ(read.size(), expected.size());
            for (size_t d = 0; d < read.size(); ++d) {
                SCOPED_TRACE(d);
                EXPECT_EQ(read[d].dimensionId, expected[d].dimensionId);
                EXPECT_EQ(read[d].values, expected[d].values);
                EXPECT_EQ(read[d].itemIds, expected[d].itemIds);
                EXPECT_EQ(read[d].positionMode, expected[d].positionMode);
                EXPECT_EQ(read[d].x, expected[d].x);
                EXPECT_EQ(read[d].y, expected[d].y);
                EXPECT_EQ(read[d].positions, expected[d].positions);
                EXPECT_EQ(read[d].highlight, expected[d].highlight);
                // Each block must be whole, 392 rows, never the 50-row sample.
                EXPECT_EQ(read[d].values.size(), 392u);
            }
        }
    }

    // Where the scan reads the file itself, the columns are read from the hand: a table gone
    // since does not show in the first read, and does in the next.
    std::unique_ptr<OpenedDataset> described = openDescription(path);
    auto& source = static_cast<DatabaseDataSource&>(*described->source);
    // Only under SQLite does this check go on, because there the scan's columns come from reading
    // the file itself.
    if (db_->product().kind != DatabaseProduct::Sqlite)
        return;
    source.countValues({}, {}, true);
    // The table is dropped behind the source's back, through the shared connection.
    ASSERT_TRUE(db_->execute("drop table " + DescribedTable(path)) && db_->commit());
    QuerySettings settings;
    // The first whole read takes the 392 rows kept in hand. The second goes to the dropped table
    // and gets none.
    EXPECT_EQ(ReadColumns(*source.createColumnIterator(&described->dimensions, &settings))
                  .at(0)
                  .values.size(),
              392u);
    EXPECT_EQ(ReadColumns(*source.createColumnIterator(&described->dimensions, &settings))
                  .at(0)
                  .values.size(),
              0u);
}

TEST_P(DatasetTest, SampledReadsTakeTheRowsInTheWindow) {
    std::unique_ptr<OpenedDataset> described = importAndOpen(copySample("breast_cancer.okc"));
    ASSERT_TRUE(described->loaded);
    const std::string table = DatasetImporter::tableNameFor(described->path);
    // The seed fixes the window, so that the window bounds in the select and the expected set
    // agree.
    SeedUnitRandom(3);
    QuerySettings settings;
    settings.setSamplingEnabled(true);
    settings.setTotalCount(569);
    settings.setSampleSize(100);

    std::unique_ptr<PreparedStatement> inWindow(db_->prepare(
        "select itemID from " + table + " where randomColumn > ? and randomColumn < ?"));
    ASSERT_TRUE(inWindow);
    // The select writes the bounds in six significant digits; so does this one's binding.
    inWindow->setDouble(ParseLeadingDouble(FormatNumber(settings.windowLow())), 0);
    inWindow->setDouble(ParseLeadingDouble(FormatNumber(settings.windowHigh())), 1);
    std::set<int> expected;
    std::unique_ptr<ResultSet> rows(inWindow->executeQuery());
    ASSERT_TRUE(rows);
    // eof reports whether a row remains, and next moves onto it before getInt reads it.
    while (!rows->eof()) {
        rows->next();
        expected.insert(rows->getInt(0));
    }
    rows.reset();
    // With 100 asked of 569 rows, the window must hold between 50 and 150 of them.
    ASSERT_GT(expected.size(), 50u);
    ASSERT_LT(expected.size(), 150u);

    std::vector<int> byRow = IdsOf(ReadRecords(*AllItems(*described, settings), 0));
    EXPECT_EQ(std::set<int>(byRow.begin(), byRow.end()), expected);
    EXPECT_EQ(byRow.size(), expected.size());
    std::vector<Column> columns =
        ReadColumns(*described->source->createColumnIterator(&described->dimensions, &settings));
    // Breast_cancer gives one block per dimension, 31 blocks in all, and each holds only the rows
    // in the window.
    ASSERT_EQ(columns.size(), 31u);
    EXPECT_EQ(std::set<int>(columns[0].itemIds.begin(), columns[0].itemIds.end()), expected);
    EXPECT_EQ(columns[30].values.size(), expected.size());

    // A sample as large as the dataset is the whole dataset.
    settings.setSampleSize(569);
    EXPECT_EQ(ReadRecords(*AllItems(*described, settings), 0).size(), 569u);
    EXPECT_EQ(
        ReadColumns(*described->source->createColumnIterator(&described->dimensions, &settings))[0]
            .values.size(),
        569u);
}

TEST_P(DatasetTest, FewerRowsThanDescribedEndAtTheLastRowRead) {
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(import(path)) << lastReport_;
    // The description claims more items than the table holds.
    const std::string described = DatasetImporter::descriptionPathFor(path);
    std::string text = ReadWholeFile(described);
    // The first line is rewritten as "8 500", and the rest from the first newline on is kept. The
    // description now counts 500 items while the table holds 392.
    std::ofstream(described, std::ios::binary) << "8 500" << text.substr(text.find('\n'));
    std::unique_ptr<OpenedDataset> dataset = openDescription(path);
    ASSERT_TRUE(dataset->loaded);
    QuerySettings settings;
    settings.setAscending(true);
    std::vector<Column> columns =
        ReadColumns(*dataset->source->createColumnIterator(&dataset->dimensions, &settings));
    ASSERT_EQ(columns.size(), 8u);
    // The read ends at the last row there is, item 391, without padding to 500.
    EXPECT_EQ(columns[0].values.size(), 392u);
    EXPECT_EQ(columns[0].itemIds.back(), 391);
    EXPECT_EQ(ReadRecords(*AllItems(*dataset, settings), 0).size(), 392u);
}

TEST_P(DatasetTest, EmptyDimensionSetsAndFailedSelectsYieldNothing) {
    std::unique_ptr<OpenedDataset> dataset = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(dataset->loaded);
    QuerySettings settings;
    DimensionSet none;
    // With an empty dimension set both iterators are done at once and send no query, so nothing is
    // written to standard error.
    std::string report = StderrOf([&] {
        EXPECT_TRUE(
            dataset->source->createItemIterator(&none, &settings, false, false, 0, false, false)
                ->isDone());
        EXPECT_TRUE(dataset->source->createColumnIterator(&none, &settings)->isDone());
    });
    EXPECT_EQ(report, "") << "no query sent";

    // A sort column that the table lacks fails the select of sorted rows; the columns, which
    // are ordered as they are read, know no such dimension and stay in item order.
    settings.setSortDimension(42);
    StderrOf([&] { EXPECT_TRUE(AllItems(*dataset, settings, 0, true)->isDone()); });
    EXPECT_EQ(
        ReadColumns(*dataset->source->createColumnIterator(&dataset->dimensions, &settings))[0]
            .values.size(),
        392u);

    // A table that is gone fails every select: no rows, a block per dimension.
    ASSERT_TRUE(db_->execute("drop table " + DescribedTable(dataset->path)) && db_->commit());
    StderrOf([&] {
        EXPECT_TRUE(AllItems(*dataset, settings)->isDone());
        std::vector<Column> columns =
            ReadColumns(*dataset->source->createColumnIterator(&dataset->dimensions, &settings));
        // Even with no table, the column iterator still yields one block for each of cars' 8
        // dimensions, each of them empty.
        ASSERT_EQ(columns.size(), 8u);
        EXPECT_TRUE(columns[0].values.empty());
    });
}

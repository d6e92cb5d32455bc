#include "database/DatasetImporter.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "basic/FileLock.h"
#include "basic/ItemRowReader.h"
#include "basic/NominalDimension.h"
#include "basic/NumberText.h"
#include "basic/OkcHeader.h"
#include "basic/PathKey.h"
#include "basic/PathText.h"
#include "basic/ReadFailure.h"
#include "basic/ReplacingFile.h"
#include "basic/SideFilePlace.h"
#include "basic/SimilarityKind.h"
#include "basic/UnitRandom.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"
#include "database/RowInserter.h"
#include "database/SqlIdentifier.h"
#include "database/Utf8Text.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Room for "wx", the hash, a suffix and the index's "ix_" within PostgreSQL's 63 characters.
const size_t kBaseNameLength = 40;
const int kMaxSuffix = 999;
// randomColumn, itemID and description.
const int kExtraColumns = 3;
// Rows between two progress reports, each of which lets the user cancel.
const int kProgressRows = 1000;
const int kRowHeaderBytes = 24;
// How often a wait for another program's import looks again.
const std::chrono::milliseconds kLockPoll(100);
// Tables that other programs may take between the check of a name and its creation.
const int kCreateAttempts = 5;

// The text after the last separator and before the last dot after it.
std::string BaseName(const std::string& text, char separator) {
    const size_t slash = text.rfind(separator);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = text.rfind('.');
    const size_t end = dot == std::string::npos || dot < start ? text.size() : dot;
    return text.substr(start, end - start);
}

bool IsIdentifierCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// What tells one version of a file from another: a file renamed into its place has another
// inode, one written again in place another time or size. Empty when there is no file.
std::string FileStamp(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return "";
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":" +
           std::to_string(info.st_size);
}

// Every import holds the lock of its data file, so that a second program importing the same
// file waits for the first, showing the wait in the progress dialog, whose Cancel gives up.
// Where the file system keeps no locks the import goes on: the table names still keep the
// two apart. False on Cancel.
bool WaitForOtherImports(FileLock& lock, const std::string& name) {
    while (lock.tryLock() == FileLock::Outcome::Busy) {
        if (!UpdateProgress(1, "Another program is importing " + name +
                                   " into the database: waiting for it to finish")) {
            ReportReadFailure(0, "another program is importing the file into the database; the "
                                 "wait for it was cancelled");
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    return true;
}

// The deleting owner of the dimensions a DimensionSet reads.
struct OwnedDimensions {
    DimensionSet set;
    ~OwnedDimensions() { set.deleteDimensions(); }
};

// One import of one data file, all or nothing.
class ImportRun {
public:
    ImportRun(DatabaseFacade& db, const std::string& path, const OkcHeader& header,
              DimensionSet& dimensions, DimensionSimilarity& similarity)
        : db_(db), path_(path), header_(header), dimensions_(dimensions), similarity_(similarity),
          normalized_(static_cast<size_t>(dimensions.count())) {}

    bool run(std::istream& in);
    // The table the run made or tried to make; empty before one was chosen.
    const std::string& table() const { return table_; }
    // The description the run wrote; empty until it was written.
    const std::string& descriptionPath() const { return descriptionPath_; }

private:
    bool fail(const std::string& reason);
    // Takes back what the run made; false.
    bool abandon();
    bool proceed(int value, const std::string& message);
    bool proceedWithRows(int item, int firstValue, int lastValue);
    std::string describe() const;
    bool chooseTable();
    long relationCount(const std::string& name);
    std::unique_ptr<RowInserter> createTable();
    bool insertRows(std::istream& in, bool learnRanges);
    bool readValues(ItemRowReader& reader, RowInserter* inserter, bool normalize);
    bool accumulate(std::istream& in);
    int categoryCount() const;
    bool writeSideFiles();
    std::string_view utf8(std::string_view text);

    DatabaseFacade& db_;
    const std::string& path_;
    const OkcHeader& header_;
    DimensionSet& dimensions_;
    DimensionSimilarity& similarity_;
    std::string table_;
    std::string descriptionPath_;
    std::string description_; // the .db text before its last two lines
    std::vector<double> normalized_;
    std::string converted_; // a text of the file as UTF-8, when it was not
    std::string step_;      // the message of the step under way
    bool tableCommitted_ = false;
};

bool ImportRun::run(std::istream& in) {
    const bool twoScans = dimensions_.rangesUnknown();
    const std::istream::pos_type itemsStart = in.tellg();
    if (twoScans) {
        if (!proceed(1, "First scan: Inserting dataset into the database and finding Min Max"))
            return false;
    } else {
        if (!proceed(1, "Inserting dataset into the database and building the dimmension "
                        "similarity table"))
            return false;
        description_ = describe();
        similarity_.init(dimensions_.count(), kItemSimilarityBins);
    }
    const int categories = categoryCount();
    if (!chooseTable() || !insertRows(in, twoScans))
        return false;
    // Rows that name categories of no category line move the values of the rows before: the
    // distances are taken again, with the categories as the description will give them.
    const bool secondScan = twoScans || categoryCount() != categories;
    if (secondScan) {
        if (!proceed(10, "Second scan: Building dimension similarity table"))
            return false;
        in.clear();
        in.seekg(itemsStart);
        description_ = describe();
        similarity_.init(dimensions_.count(), kItemSimilarityBins);
        if (!accumulate(in) ||
            !proceed(15, "Second scan: Inserting dimension similarity table into database"))
            return false;
    } else if (!proceed(15, "Inserting dataset into the database succeeded. Inserting "
                            "dimension similarity table")) {
        return false;
    }
    if (!writeSideFiles())
        return false;
    if (!secondScan)
        UpdateProgress(20, "Inserting dimension similarity table succeeded");
    return true;
}

// Until the rows are committed the rollback takes back the table with them: both are made
// in one transaction. A table committed before the side files failed is dropped.
bool ImportRun::fail(const std::string& reason) {
    ReportFailure("Import of " + path_ + " failed: " + reason);
    return abandon();
}

bool ImportRun::abandon() {
    db_.rollback();
    if (tableCommitted_) {
        db_.execute(DatasetImporter::dropTableSql(table_));
        db_.commit();
    }
    return false;
}

// Reports the step; false, with the import taken back, once the user has cancelled.
bool ImportRun::proceed(int value, const std::string& message) {
    step_ = message;
    return UpdateProgress(value, message) || fail("the import was cancelled");
}

// Every kProgressRows rows, the bar moves through the step's share in proportion.
bool ImportRun::proceedWithRows(int item, int firstValue, int lastValue) {
    if (item == 0 || item % kProgressRows != 0)
        return true;
    const long share = static_cast<long>(lastValue - firstValue) * item / header_.itemCount;
    return proceed(firstValue + static_cast<int>(share), step_);
}

// The header and the dimension descriptions as they stand, their texts as the table holds
// them.
std::string ImportRun::describe() const {
    std::ostringstream header, dimensions;
    DatasetImporter::writeHeader(header, header_);
    dimensions_.write(dimensions);
    return header.str() + TokensAsUtf8(dimensions.str());
}

// A name that no table, view or index of the database has yet, so that no other dataset's
// description can name it: the path's own name, or that name with a suffix.
bool ImportRun::chooseTable() {
    const std::string base = DatasetImporter::tableNameFor(path_);
    for (int suffix = 1; suffix <= kMaxSuffix; ++suffix) {
        const std::string name = suffix == 1 ? base : base + "_" + std::to_string(suffix);
        const long relations = relationCount(name);
        if (relations < 0)
            return fail("the database's list of tables could not be read");
        if (relations == 0) {
            table_ = name;
            return true;
        }
    }
    return fail("every table name from " + base + " to " + base + "_" + std::to_string(kMaxSuffix) +
                " is taken");
}

// The tables, views and indexes of that name in any letter case; -1 when the catalogue cannot
// be read.
long ImportRun::relationCount(const std::string& name) {
    std::unique_ptr<ResultSet> count(db_.query(db_.product().relationCountSql(name)));
    if (!count || count->eof())
        return -1;
    count->next();
    return count->getLong(0);
}

// An inserter whose transaction has made the table; null after a failure. Another program
// may make a table of the chosen name after the check that found it free: then the next free
// name is taken.
std::unique_ptr<RowInserter> ImportRun::createTable() {
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<RowInserter> inserter = RowInserter::open(db_);
        if (!inserter) {
            fail("the database could not be written");
            return nullptr;
        }
        FailureCollector why; // the failed create is moot when another name does
        if (inserter->execute(DatasetImporter::createTableSql(table_, dimensions_)))
            return inserter;
        inserter.reset();
        db_.rollback();
        if (attempt == kCreateAttempts || relationCount(table_) <= 0) {
            fail("the table " + table_ + " could not be created");
            return nullptr;
        }
        why.clear();
        if (!chooseTable())
            return nullptr;
    }
}

// The table is committed with its rows and its index, so that a failed or cancelled
// import, or a lost connection, leaves no table behind.
bool ImportRun::insertRows(std::istream& in, bool learnRanges) {
    const std::unique_ptr<RowInserter> inserter = createTable();
    if (!inserter)
        return false;
    if (!inserter->prepare(table_, dimensions_, header_.hasNames))
        return fail("the insert statement could not be prepared");
    ItemRowReader reader(in, dimensions_, header_.hasNames, header_.itemCount);
    for (int item = 0; item < header_.itemCount; ++item) {
        if (!proceedWithRows(item, 1, 10) || !readValues(reader, inserter.get(), !learnRanges))
            return false;
        if (learnRanges) {
            // Categories that no category line names join in the order the rows name them,
            // as the file source interns them, so that both give them the same codes.
            for (int i = 0; i < dimensions_.count(); ++i) {
                Dimension* dimension = dimensions_.at(i);
                if (dimension->rangeUnknown() || dimension->type() == Dimension::NominalType)
                    dimension->extendRange(reader.value(i));
            }
        } else {
            similarity_.addRow(normalized_);
        }
        if (!inserter->endRow(item, UnitRandom(), utf8(reader.name())))
            return fail("the database did not store the rows");
    }
    if (!inserter->finish())
        return fail("the database did not store the rows");
    if (!inserter->execute(DatasetImporter::createIndexSql(table_)))
        return fail("the index of " + table_ + " could not be created");
    if (!inserter->commit())
        return fail("the rows could not be committed");
    tableCommitted_ = true;
    return true;
}

// Reads one item row (the reader refuses one that does not fit the dimensions), sets its
// values into the inserter when there is one and, when asked, keeps the normalized values
// (which adds a nominal value that is no category yet as a new one).
bool ImportRun::readValues(ItemRowReader& reader, RowInserter* inserter, bool normalize) {
    if (!reader.next()) { // refused as the file source refuses it
        ReportReadFailure(reader.line(), reader.error());
        return abandon();
    }
    for (int i = 0; i < dimensions_.count(); ++i) {
        Dimension& dimension = *dimensions_.at(i);
        const std::string_view token = reader.value(i);
        if (inserter && IsNumberColumn(dimension))
            inserter->setNumber(i, reader.number(i));
        else if (inserter)
            inserter->setText(i, utf8(token));
        if (normalize)
            normalized_[static_cast<size_t>(i)] = dimension.normalizeText(token);
    }
    return true;
}

// The second scan: the rows normalized with the ranges that the first scan found.
bool ImportRun::accumulate(std::istream& in) {
    ItemRowReader reader(in, dimensions_, header_.hasNames, header_.itemCount);
    for (int item = 0; item < header_.itemCount; ++item) {
        if (!proceedWithRows(item, 10, 15) || !readValues(reader, nullptr, true))
            return false;
        similarity_.addRow(normalized_);
    }
    return true;
}

int ImportRun::categoryCount() const {
    int count = 0;
    for (int i = 0; i < dimensions_.count(); ++i) {
        if (dimensions_.at(i)->type() == Dimension::NominalType)
            count += static_cast<const NominalDimension*>(dimensions_.at(i))->categoryCount();
    }
    return count;
}

bool ImportRun::writeSideFiles() {
    const SideFilePlace place = SideFilePlace::forDataset(path_);
    const std::string covPath = place.writePath(".cov");
    similarity_.finish();
    if (!similarity_.write(covPath))
        return fail("the distance file " + covPath + " could not be written");
    const std::string dbPath = place.writePath(".db");
    if (!WriteFileReplacing(dbPath, description_ + table_ + "\n" + covPath)) {
        std::remove(covPath.c_str());
        return fail("the description " + dbPath + " could not be written");
    }
    descriptionPath_ = dbPath;
    return true;
}

// The text itself when it is valid UTF-8, else its conversion (valid until the next call).
std::string_view ImportRun::utf8(std::string_view text) {
    if (IsValidUtf8(text))
        return text;
    converted_ = AsUtf8(text);
    return converted_;
}

} // namespace

bool DatasetImporter::import(DatabaseFacade& db, const std::string& path, bool cooccurrence) {
    table_.clear();
    descriptionPath_.clear();
    tooWide_ = false;
    const std::string name = std::filesystem::path(path).filename().string();
    const ReadingFile reading(name);
    // The description as the caller found it: one that another program's import of the file
    // puts in its place while this one waits for it is used instead of importing again.
    const SideFilePlace place = SideFilePlace::forDataset(path);
    const std::string found = FileStamp(place.readPath(".db"));
    FileLock lock(path);
    if (!WaitForOtherImports(lock, name))
        return false;
    const std::string described = place.readPath(".db");
    const std::string now = FileStamp(described);
    if (!now.empty() && now != found) {
        descriptionPath_ = described;
        return true;
    }

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportReadFailure(0, "the file cannot be opened");
        return false;
    }
    // The readers say what is wrong with a header or description they refuse.
    OkcHeader header;
    OwnedDimensions dimensions;
    if (!ReadOkcHeader(in, header) || !dimensions.set.read(in, header.dimensionCount))
        return false;
    if (!fitsDatabase(db, path, dimensions.set)) {
        tooWide_ = true;
        return false;
    }
    const std::unique_ptr<DimensionSimilarity> similarity = MakeDimensionSimilarity(cooccurrence);
    ImportRun run(db, path, header, dimensions.set, *similarity);
    const bool imported = run.run(in);
    table_ = run.table();
    descriptionPath_ = run.descriptionPath();
    return imported;
}

bool DatasetImporter::fitsDatabase(DatabaseFacade& db, const std::string& path,
                                   const DimensionSet& dimensions) {
    const DatabaseProduct product = db.product();
    const int dimensionCount = dimensions.count();
    const int columns = dimensionCount + kExtraColumns;
    if (product.maxColumns > 0 && columns > product.maxColumns) {
        ReportFailure(path + " has " + std::to_string(dimensionCount) +
                      " dimensions, which need a table of " + std::to_string(columns) +
                      " columns, but the database (" + product.name + ") takes at most " +
                      std::to_string(product.maxColumns) + " columns.");
        return false;
    }
    if (product.maxRowBytes <= 0)
        return true;
    // The least a row takes: its header, eight bytes a number (randomColumn too), four for
    // itemID and a byte a text (the name's too).
    long bytes = kRowHeaderBytes + 8 + 4 + 1;
    for (int i = 0; i < dimensionCount; ++i)
        bytes += IsNumberColumn(*dimensions.at(i)) ? 8 : 1;
    if (bytes <= product.maxRowBytes)
        return true;
    ReportFailure(path + " has " + std::to_string(dimensionCount) +
                  " dimensions, whose rows need at least " + std::to_string(bytes) +
                  " bytes, but the database (" + product.name + ") takes rows of at most " +
                  std::to_string(product.maxRowBytes) + " bytes.");
    return false;
}

std::string DatasetImporter::tableNameFor(const std::string& path) {
    std::string base = BaseName(BaseName(path, '/'), '\\').substr(0, kBaseNameLength);
    for (char& c : base)
        if (!IsIdentifierCharacter(c))
            c = '_';
    return "wx" + base + "_" + PathKey(path);
}

std::string DatasetImporter::descriptionPathFor(const std::string& path) {
    return PathWithExtension(path, "db");
}

std::string DatasetImporter::distancePathFor(const std::string& path) {
    return PathWithExtension(path, "cov");
}

std::string DatasetImporter::createTableSql(const std::string& table,
                                            const DimensionSet& dimensions) {
    // Unbounded: a category or a name may be as long as the file makes it.
    const std::string text = " text";
    std::string sql = "create table " + table + "(";
    for (int i = 0; i < dimensions.count(); ++i)
        sql += "t" + std::to_string(i) +
               (IsNumberColumn(*dimensions.at(i)) ? " double precision," : text + ",");
    return sql + "randomColumn double precision, itemID integer, description" + text + ")";
}

std::string DatasetImporter::dropTableSql(const std::string& table) {
    return "drop table if exists " + table;
}

std::string DatasetImporter::createIndexSql(const std::string& table) {
    // Table names begin with "wx", so this name never meets one.
    return "create index ix_" + table + " on " + table + "(randomColumn)";
}

void DatasetImporter::writeHeader(std::ostream& out, const OkcHeader& header) {
    out << FormatInt(header.dimensionCount) << ' ' << FormatInt(header.itemCount);
    if (header.hasNames)
        out << ' ' << header.imageFolder;
    out << '\n';
}

#include "database/DatasetImporter.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "basic/FileKind.h"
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
#include "basic/SourceStamp.h"
#include "basic/UnitRandom.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"
#include "database/RowInserter.h"
#include "database/SqlIdentifier.h"
#include "database/Utf8Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace {

// Room for "wx", the hash, the filling table's suffix and the index's "ix_" within
// PostgreSQL's 63 characters.
const size_t kBaseNameLength = 40;
// randomColumn, itemID and description.
const int kExtraColumns = 3;
// Rows between two progress reports, each of which lets the user cancel.
const int kProgressRows = 1000;
const int kRowHeaderBytes = 24;
// How often a wait for another program's import looks again.
const std::chrono::milliseconds kLockPoll(100);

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
// Where the file system keeps no locks the import goes on: the import that commits last
// replaces the other's table. False on Cancel.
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

ImportStepHook stepHook = nullptr;

void Reached(ImportStep step) {
    if (stepHook)
        stepHook(step);
}

// A name derived from the table's by an earlier version of the importer, which gave each
// import of a file a table of its own: the name, "_" and up to three digits. No other
// dataset's table has such a name: every one ends in "_" and eight hex digits of its key.
bool IsEarlierTableOf(const std::string& name, const std::string& table) {
    const std::string lowered = LowerCaseAscii(name);
    const std::string own = LowerCaseAscii(table);
    if (lowered == own)
        return true;
    if (lowered.size() < own.size() + 2 || lowered.size() > own.size() + 4 ||
        lowered.compare(0, own.size(), own) != 0 || lowered[own.size()] != '_')
        return false;
    return lowered.find_first_not_of("0123456789", own.size() + 1) == std::string::npos;
}

// One import of one data file, all or nothing: the rows fill a table of a temporary name in
// one transaction, the side files are written under temporary names, and the last statements
// of the transaction drop the dataset's tables of before and rename the new one into place.
// Only once that is committed do the side files take their places, the description last.
class ImportRun {
public:
    ImportRun(DatabaseFacade& db, const std::string& path, const OkcHeader& header,
              DimensionSet& dimensions, DimensionSimilarity& similarity, const SourceStamp& stamp,
              ImportedRows& rows)
        : db_(db), path_(path), header_(header), dimensions_(dimensions), similarity_(similarity),
          stamp_(stamp), rows_(rows), normalized_(static_cast<size_t>(dimensions.count())),
          textValid_(normalized_.size()), categories_(normalized_.size()),
          categoryCounts_(normalized_.size()) {}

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
    bool findEarlierTables();
    bool insertRows(std::istream& in, bool learnRanges);
    bool readValues(ItemRowReader& reader, bool insert, bool normalize);
    bool accumulate(std::istream& in);
    int categoryCount() const;
    bool putInPlace();
    std::string_view utf8(std::string_view text);
    // What the open after the import is handed: the name and value counts of each row
    // written, and the columns of the scan that normalizes the rows as the distances take
    // them, which starts them again.
    void keepWritten(const ItemRowReader& reader, std::string_view name, bool normalized);
    void startColumns(std::istream& in);
    void keepNormalized(const ItemRowReader& reader);
    void finishColumns();

    DatabaseFacade& db_;
    const std::string& path_;
    const OkcHeader& header_;
    DimensionSet& dimensions_;
    DimensionSimilarity& similarity_;
    const SourceStamp& stamp_;
    ImportedRows& rows_;
    // The columns under way, each with its dimension's range at the start; a text that
    // the table holds converted spoils its column (the column iterator normalizes the
    // converted text, the distances the file's).
    struct KeptColumn {
        double min, max;
        bool spoiled = false;
        std::vector<float> values;
    };
    std::vector<KeptColumn> columns_;
    std::string table_;
    std::string filling_;                   // the table's name until the commit
    std::vector<std::string> earlier_;      // the dataset's tables of before
    std::unique_ptr<RowInserter> inserter_; // its transaction holds the new table
    std::string descriptionPath_;
    std::string description_; // the .db text before its last lines
    std::vector<double> normalized_;
    std::vector<char> textValid_; // of the row's text values: valid UTF-8, held as they are
    std::vector<const CategoryEntry*> categories_; // of the row's nominal values, normalized
    std::vector<std::unordered_map<const CategoryEntry*, int>> categoryCounts_;
    std::string converted_; // a text of the file as UTF-8, when it was not
    std::string step_;      // the message of the step under way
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
    if (!findEarlierTables() || !insertRows(in, twoScans))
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
    if (!putInPlace())
        return false;
    finishColumns();
    if (!secondScan)
        UpdateProgress(20, "Inserting dimension similarity table succeeded");
    return true;
}

bool ImportRun::fail(const std::string& reason) {
    ReportFailure("Import of " + path_ + " failed: " + reason);
    return abandon();
}

// Nothing was committed: the rollback takes back the new table with its rows.
bool ImportRun::abandon() {
    inserter_.reset();
    db_.rollback();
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

// The dataset's tables in the database now: its table, and those an earlier version of the
// importer made for it. They are read before the new table's transaction begins, which on an
// SQLite file may keep the catalogue from other readers.
bool ImportRun::findEarlierTables() {
    table_ = DatasetImporter::tableNameFor(path_);
    filling_ = DatasetImporter::fillingTableFor(path_);
    std::unique_ptr<ResultSet> names(db_.query(db_.product().tableNamesSql(table_)));
    if (!names)
        return fail("the database's list of tables could not be read");
    while (!names->eof()) {
        names->next();
        const std::string name = names->getString(0);
        if (IsEarlierTableOf(name, table_) && IsSafeSqlIdentifier(name))
            earlier_.push_back(name);
    }
    return true;
}

// The new table fills in a transaction that only putInPlace() commits, so that a failed or
// cancelled import, a lost connection or a killed program leaves no table behind.
bool ImportRun::insertRows(std::istream& in, bool learnRanges) {
    inserter_ = RowInserter::open(db_);
    if (!inserter_)
        return fail("the database could not be written");
    if (!inserter_->execute(DatasetImporter::dropTableSql(filling_)) ||
        !inserter_->execute(DatasetImporter::createTableSql(filling_, dimensions_)))
        return fail("the table " + filling_ + " could not be created");
    if (!inserter_->prepare(filling_, dimensions_, header_.hasNames))
        return fail("the insert statement could not be prepared");
    if (!learnRanges)
        startColumns(in);
    ItemRowReader reader(in, dimensions_, header_.hasNames, header_.itemCount);
    for (int item = 0; item < header_.itemCount; ++item) {
        if (!proceedWithRows(item, 1, 10) || !readValues(reader, true, !learnRanges))
            return false;
        const std::string_view name = utf8(reader.name());
        keepWritten(reader, name, !learnRanges);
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
            keepNormalized(reader);
        }
        if (!inserter_->endRow(item, UnitRandom(), name))
            return fail("the database did not store the rows");
    }
    // Rows beyond the header's count are told of, as the file source tells of them.
    const std::string unread = reader.rowsLeftUnreadText();
    if (!unread.empty())
        ReportReadFailure(reader.line(), unread);
    if (!inserter_->finish())
        return fail("the database did not store the rows");
    return true;
}

// Reads one item row (the reader refuses one that does not fit the dimensions), sets its
// values into the inserter when asked and, when asked, keeps the normalized values (which
// adds a nominal value that is no category yet as a new one).
bool ImportRun::readValues(ItemRowReader& reader, bool insert, bool normalize) {
    if (!reader.next()) { // refused as the file source refuses it
        ReportReadFailure(reader.line(), reader.error());
        return abandon();
    }
    for (int i = 0; i < dimensions_.count(); ++i) {
        Dimension& dimension = *dimensions_.at(i);
        const std::string_view token = reader.value(i);
        const bool number = IsNumberColumn(dimension);
        if (!number)
            textValid_[static_cast<size_t>(i)] = IsValidUtf8(token);
        if (insert && number)
            inserter_->setNumber(i, reader.number(i));
        else if (insert)
            inserter_->setText(i, textValid_[static_cast<size_t>(i)] ? token : utf8(token));
        // A number as the reader read it, rather than read again from its text; a category
        // kept for its count.
        double* normalized = normalize ? &normalized_[static_cast<size_t>(i)] : nullptr;
        if (normalized && dimension.type() == Dimension::NumericType) {
            *normalized = dimension.normalize(reader.number(i));
        } else if (normalized && dimension.type() == Dimension::NominalType) {
            auto& nominal = static_cast<NominalDimension&>(dimension);
            categories_[static_cast<size_t>(i)] = nominal.intern(token);
            *normalized = nominal.normalizeCategory(*categories_[static_cast<size_t>(i)]);
        } else if (normalized) {
            *normalized = dimension.normalizeText(token);
        }
    }
    return true;
}

// The second scan: the rows normalized with the ranges that the first scan found.
bool ImportRun::accumulate(std::istream& in) {
    Reached(ImportStep::SecondScan);
    startColumns(in);
    ItemRowReader reader(in, dimensions_, header_.hasNames, header_.itemCount);
    for (int item = 0; item < header_.itemCount; ++item) {
        if (!proceedWithRows(item, 10, 15) || !readValues(reader, false, true))
            return false;
        similarity_.addRow(normalized_);
        keepNormalized(reader);
    }
    return true;
}

// A value that the table holds as it is (valid UTF-8) is counted by its category when the row
// was normalized, else by its text as the table holds it.
void ImportRun::keepWritten(const ItemRowReader& reader, std::string_view name, bool normalized) {
    rows_.names.add(header_.hasNames ? name : std::string_view());
    for (int i = 0; i < dimensions_.count(); ++i) {
        if (dimensions_.at(i)->type() != Dimension::NominalType)
            continue;
        const std::string_view token = reader.value(i);
        const bool valid = textValid_[static_cast<size_t>(i)];
        if (normalized && valid)
            ++categoryCounts_[static_cast<size_t>(i)][categories_[static_cast<size_t>(i)]];
        else // not through utf8(), whose buffer holds the row's name
            ++rows_
                  .valueCounts[dimensions_.at(i)->id()][valid ? std::string(token) : AsUtf8(token)];
    }
}

void ImportRun::startColumns(std::istream& in) {
    // The header's count is the file's word only: no more rows are reserved than the rest of
    // the file can hold, every value a character and a separator.
    const long long remaining = RemainingBytes(in);
    const long long rowsHeld = std::max(0LL, remaining) / (2LL * std::max(1, dimensions_.count()));
    const size_t reserved = static_cast<size_t>(std::min<long long>(header_.itemCount, rowsHeld));
    columns_.clear();
    for (int i = 0; i < dimensions_.count(); ++i) {
        const Dimension& dimension = *dimensions_.at(i);
        columns_.push_back({dimension.min(), dimension.max(), false, {}});
        columns_.back().values.reserve(reserved);
    }
}

// Numbers as the table gives them back, texts as normalized for the distances.
void ImportRun::keepNormalized(const ItemRowReader& reader) {
    for (int i = 0; i < dimensions_.count(); ++i) {
        const Dimension& dimension = *dimensions_.at(i);
        KeptColumn& column = columns_[static_cast<size_t>(i)];
        if (dimension.type() == Dimension::NumericType)
            column.values.push_back(static_cast<float>(normalized_[static_cast<size_t>(i)]));
        else if (IsNumberColumn(dimension))
            column.values.push_back(static_cast<float>(dimension.normalize(reader.number(i))));
        else if (!column.spoiled && textValid_[static_cast<size_t>(i)])
            column.values.push_back(static_cast<float>(normalized_[static_cast<size_t>(i)]));
        else
            column.spoiled = true;
    }
}

// A column whose range moved while it was normalized (a nominal dimension that met a new
// category) holds values of both ranges: it is not kept.
void ImportRun::finishColumns() {
    ColumnsInHand& hand = rows_.columns;
    hand.itemIds.resize(static_cast<size_t>(header_.itemCount));
    for (size_t r = 0; r < hand.itemIds.size(); ++r)
        hand.itemIds[r] = static_cast<int>(r);
    for (int i = 0; i < dimensions_.count(); ++i) {
        const Dimension& dimension = *dimensions_.at(i);
        KeptColumn& column = columns_[static_cast<size_t>(i)];
        if (!column.spoiled && column.min == dimension.min() && column.max == dimension.max())
            hand.keep(dimension, std::move(column.values));
        for (const auto& [category, count] : categoryCounts_[static_cast<size_t>(i)])
            rows_.valueCounts[dimension.id()][category->text] += count;
    }
    columns_.clear();
}

int ImportRun::categoryCount() const {
    int count = 0;
    for (int i = 0; i < dimensions_.count(); ++i) {
        if (dimensions_.at(i)->type() == Dimension::NominalType)
            count += static_cast<const NominalDimension*>(dimensions_.at(i))->categoryCount();
    }
    return count;
}

// The side files are written first, under temporary names; then the transaction drops the
// dataset's tables of before, renames the new one to the dataset's name, indexes it and
// commits; then the side files are put in place, the description last, so that a description
// in place names a table as it describes.
bool ImportRun::putInPlace() {
    const SideFilePlace place = SideFilePlace::forDataset(path_);
    const std::string record = stamp_.recordLine();
    similarity_.finish();
    PendingSideFile distances = place.prepare(".cov", similarity_.covText() + record);
    PendingSideFile description =
        place.prepare(".db", description_ + table_ + "\n" + distances.path() + "\n" + record);
    std::vector<std::string> replaced = earlier_;
    if (std::find(replaced.begin(), replaced.end(), table_) == replaced.end())
        replaced.push_back(table_); // another program may have made it since
    for (const std::string& table : replaced)
        if (!inserter_->execute(DatasetImporter::dropTableSql(table)))
            return fail("the table " + table + " could not be replaced");
    if (!inserter_->execute(DatasetImporter::renameTableSql(filling_, table_)))
        return fail("the table " + filling_ + " could not be renamed to " + table_);
    if (!inserter_->execute(DatasetImporter::createIndexSql(table_)))
        return fail("the index of " + table_ + " could not be created");
    Reached(ImportStep::Commit);
    if (!inserter_->commit())
        return fail("the rows could not be committed");
    inserter_.reset();
    distances.commit();
    Reached(ImportStep::Rename);
    description.commit();
    descriptionPath_ = description.path();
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
    rows_ = ImportedRows();
    table_.clear();
    descriptionPath_.clear();
    tooWide_ = false;
    const std::string name = std::filesystem::path(path).filename().string();
    const ReadingFile reading(name);
    // Not opened when it is no regular file: a named pipe would wait for a writer.
    const std::string kind = NonRegularFileKind(path);
    if (!kind.empty()) {
        ReportReadFailure(0, "it is " + kind + ", not a data file");
        return false;
    }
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

    // Stamped before it is read: a change while it is read shows at the next open.
    const std::optional<SourceStamp> stamp = SourceStamp::of(path);
    std::ifstream in(path, std::ios::binary);
    if (!in || !stamp) {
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
    ImportRun run(db, path, header, dimensions.set, *similarity, *stamp, rows_);
    const bool imported = run.run(in);
    if (!imported)
        rows_ = ImportedRows();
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

std::string DatasetImporter::fillingTableFor(const std::string& path) {
    return tableNameFor(path) + "_new";
}

std::string DatasetImporter::dropTableSql(const std::string& table) {
    return "drop table if exists " + table;
}

std::string DatasetImporter::renameTableSql(const std::string& from, const std::string& to) {
    return "alter table " + from + " rename to " + to;
}

void DatasetImporter::setStepHook(ImportStepHook hook) {
    stepHook = hook;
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

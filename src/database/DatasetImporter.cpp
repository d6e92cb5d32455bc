#include "database/DatasetImporter.h"

#include "basic/CooccurrenceSimilarity.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/Feedback.h"
#include "basic/HistogramSimilarity.h"
#include "basic/NumberText.h"
#include "basic/OkcHeader.h"
#include "basic/ReadFailure.h"
#include "basic/ReplacingFile.h"
#include "basic/UnitRandom.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/ItemLineReader.h"
#include "database/RowInserter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const int kSimilarityBins = 20;

std::string PathWithExtension(const std::string& path, const char* extension) {
    return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + extension;
}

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
          table_(DatasetImporter::tableNameFor(path)),
          normalized_(static_cast<size_t>(dimensions.count())) {}

    bool run(std::istream& in);

private:
    bool fail(const std::string& reason);
    std::string describe() const;
    bool createTable();
    bool insertRows(std::istream& in, bool learnRanges);
    bool readValues(ItemLineReader& reader, int item, RowInserter* inserter, bool normalize);
    bool accumulate(std::istream& in);
    bool writeSideFiles();
    void discardTable();

    DatabaseFacade& db_;
    const std::string& path_;
    const OkcHeader& header_;
    DimensionSet& dimensions_;
    DimensionSimilarity& similarity_;
    const std::string table_;
    std::string description_; // the .db text before its last two lines
    std::vector<double> normalized_;
    bool tableMade_ = false;
};

bool ImportRun::run(std::istream& in) {
    const bool twoScans = dimensions_.rangesUnknown();
    const std::istream::pos_type itemsStart = in.tellg();
    if (twoScans) {
        UpdateProgress(1, "First scan: Inserting dataset into the database and finding Min Max");
    } else {
        UpdateProgress(1, "Inserting dataset into the database and building the dimmension "
                          "similarity table");
        description_ = describe();
        similarity_.init(dimensions_.count(), kSimilarityBins);
    }
    if (!createTable() || !insertRows(in, twoScans))
        return false;
    if (twoScans) {
        UpdateProgress(10, "Second scan: Building dimension similarity table");
        in.clear();
        in.seekg(itemsStart);
        description_ = describe();
        similarity_.init(dimensions_.count(), kSimilarityBins);
        if (!accumulate(in))
            return false;
        UpdateProgress(15, "Second scan: Inserting dimension similarity table into database");
    } else {
        UpdateProgress(15, "Inserting dataset into the database succeeded. Inserting dimension "
                           "similarity table");
    }
    if (!writeSideFiles())
        return false;
    if (!twoScans)
        UpdateProgress(20, "Inserting dimension similarity table succeeded");
    return true;
}

bool ImportRun::fail(const std::string& reason) {
    std::cerr << "Import of " << path_ << " failed: " << reason << std::endl;
    if (tableMade_)
        discardTable();
    else
        db_.rollback(); // keeps a table of that name that the drop would have removed
    return false;
}

// The header and the dimension descriptions as they stand.
std::string ImportRun::describe() const {
    std::ostringstream out;
    DatasetImporter::writeHeader(out, header_);
    dimensions_.write(out);
    return out.str();
}

// The table and its creation are committed on their own, so that a failed import can drop
// a table that is known to be its own.
bool ImportRun::createTable() {
    db_.execute(DatasetImporter::dropTableSql(table_));
    if (!db_.execute(DatasetImporter::createTableSql(table_, dimensions_)))
        return fail("the table " + table_ + " could not be created");
    tableMade_ = true;
    if (!db_.commit())
        return fail("the table " + table_ + " could not be committed");
    return true;
}

bool ImportRun::insertRows(std::istream& in, bool learnRanges) {
    RowInserter inserter(db_, table_, dimensions_, header_.hasNames);
    if (!inserter.ready())
        return fail("the insert statement could not be prepared");
    ItemLineReader reader(in, dimensions_.count(), header_.hasNames);
    for (int item = 0; item < header_.itemCount; ++item) {
        if (!readValues(reader, item, &inserter, !learnRanges))
            return false;
        if (learnRanges) {
            for (int i = 0; i < dimensions_.count(); ++i) {
                Dimension* dimension = dimensions_.at(i);
                if (dimension->rangeUnknown())
                    dimension->extendRange(reader.value(i));
            }
        } else {
            similarity_.addRow(normalized_);
        }
        if (!inserter.endRow(item, UnitRandom(), reader.name()))
            return fail("the database did not store the rows");
    }
    if (!inserter.finish())
        return fail("the database did not store the rows");
    if (!db_.execute(DatasetImporter::createIndexSql(table_)))
        return fail("the index of " + table_ + " could not be created");
    if (!db_.commit())
        return fail("the rows could not be committed");
    return true;
}

// Reads one item line: checks every numeric value, sets the values into the inserter when
// there is one and, when asked, keeps the normalized values (which adds a nominal value that
// is no category yet as a new one).
bool ImportRun::readValues(ItemLineReader& reader, int item, RowInserter* inserter,
                           bool normalize) {
    if (!reader.next())
        return fail(reader.error());
    for (int i = 0; i < dimensions_.count(); ++i) {
        Dimension& dimension = *dimensions_.at(i);
        const std::string_view token = reader.value(i);
        if (IsNumberColumn(dimension)) {
            double value;
            if (!ParseWholeDouble(token, value)) {
                const std::string where = reader.line() > 0
                                              ? "line " + std::to_string(reader.line())
                                              : "item " + std::to_string(item);
                return fail(where + ": \"" + std::string(token) + "\" is not a number (" +
                            dimension.name() + ")");
            }
            if (inserter)
                inserter->setNumber(i, value);
        } else if (inserter) {
            inserter->setText(i, token);
        }
        if (normalize)
            normalized_[static_cast<size_t>(i)] = dimension.normalizeText(token);
    }
    return true;
}

// The second scan: the rows normalized with the ranges that the first scan found.
bool ImportRun::accumulate(std::istream& in) {
    ItemLineReader reader(in, dimensions_.count(), header_.hasNames);
    for (int item = 0; item < header_.itemCount; ++item) {
        if (!readValues(reader, item, nullptr, true))
            return false;
        similarity_.addRow(normalized_);
    }
    return true;
}

bool ImportRun::writeSideFiles() {
    const std::string covPath = DatasetImporter::distancePathFor(path_);
    similarity_.finish();
    if (!similarity_.write(covPath))
        return fail("the distance file " + covPath + " could not be written");
    const std::string dbPath = DatasetImporter::descriptionPathFor(path_);
    if (!WriteFileReplacing(dbPath, description_ + table_ + "\n" + covPath)) {
        std::remove(covPath.c_str());
        return fail("the description " + dbPath + " could not be written");
    }
    return true;
}

void ImportRun::discardTable() {
    db_.rollback();
    db_.execute(DatasetImporter::dropTableSql(table_));
    db_.commit();
}

} // namespace

bool DatasetImporter::import(DatabaseFacade& db, const std::string& path, bool cooccurrence) {
    const ReadingFile reading(std::filesystem::path(path).filename().string());
    std::ifstream in(path, std::ios::binary);
    OkcHeader header;
    OwnedDimensions dimensions;
    if (!in || !ReadOkcHeader(in, header) || header.itemCount < 0 ||
        !dimensions.set.read(in, header.dimensionCount)) {
        std::cerr << "Import of " << path << " failed: no dataset description" << std::endl;
        return false;
    }
    std::unique_ptr<DimensionSimilarity> similarity;
    if (cooccurrence)
        similarity = std::make_unique<CooccurrenceSimilarity>();
    else
        similarity = std::make_unique<HistogramSimilarity>();
    return ImportRun(db, path, header, dimensions.set, *similarity).run(in);
}

std::string DatasetImporter::tableNameFor(const std::string& path) {
    std::string name = "wx" + BaseName(BaseName(path, '/'), '\\');
    for (char& c : name)
        if (!IsIdentifierCharacter(c))
            c = '_';
    return name;
}

std::string DatasetImporter::descriptionPathFor(const std::string& path) {
    return PathWithExtension(path, "db");
}

std::string DatasetImporter::distancePathFor(const std::string& path) {
    return PathWithExtension(path, "cov");
}

std::string DatasetImporter::createTableSql(const std::string& table,
                                            const DimensionSet& dimensions) {
    const std::string text = " varchar(" + std::to_string(kTextColumnWidth) + ")";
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

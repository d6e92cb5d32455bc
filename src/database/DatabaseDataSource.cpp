/*
 * Serves a dataset kept in a database table. load() takes the table name and distance file path
 * from the description, and checkTable() compares that table with the description. The two create
 * methods wrap the loaded state into item or column iterators, whose selects run through reader_.
 * countValues() fills each dimension's value counts, either with one grouping query a column or,
 * when the reader reads the file, with a single scan that can also hand out names and keep
 * normalized columns in inHand_. takeImported() fills the same state from rows an import already
 * held, and a column iterator later takes from inHand_ and empties it.
 */
#include "database/DatabaseDataSource.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/NominalDimension.h"
#include "basic/NumberText.h"
#include "basic/QuerySettings.h"
#include "database/DatabaseColumnIterator.h"
#include "database/DatabaseFacade.h"
#include "database/DatabaseItemIterator.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"
#include "database/SqlIdentifier.h"
#include "database/TableRows.h"

#include <algorithm>
#include <istream>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// Fewest first, equal counts in the order of the values.
void SetValueCounts(Dimension& dimension, std::vector<std::pair<std::string, int>> counted) {
    // Example: (b,2), (a,2), (c,1) sort to c, a, b, and are handed on as values c, a, b with
    // counts 1, 2, 2.
    std::sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    std::vector<std::string> values;
    std::vector<int> counts;
    for (auto& [value, count] : counted) {
        values.push_back(std::move(value));
        counts.push_back(count);
    }
    dimension.setValueCounts(std::move(values), std::move(counts));
}

// The single number of a select, or -1 when the select failed.
long CountOf(DatabaseFacade& db, const std::string& sql) {
    // Only the first column of the first row is read; a null result and an empty one both give -1,
    // so a real count is never negative. eof() is asked before next(), the same order the column
    // loop in checkTable keeps.
    std::unique_ptr<ResultSet> rows(db.query(sql));
    if (!rows || rows->eof())
        return -1;
    rows->next();
    return static_cast<long>(rows->getLong(0));
}

} // namespace

// reader_ is built over the same facade, so the iterators' selects and the direct queries here
// reach one database.
DatabaseDataSource::DatabaseDataSource(DatabaseFacade& db) : db_(db), reader_(db) {}

bool DatabaseDataSource::load(std::istream& in, DimensionSet* dataset, int itemCount,
                              bool hasNames) {
    std::string table, distanceFile;
    // Nothing is assigned before these checks pass, so a failed load keeps the previous table and
    // dataset.
    if (!dataset || itemCount < 0 || !(in >> table) || !IsSafeSqlIdentifier(table))
        return false;
    in >> distanceFile;
    // The distance path is optional: when the stream ends after the table name it stays empty and
    // the load still succeeds.
    tableName_ = table;
    distanceFilePath_ = distanceFile;
    dataset_ = dataset;
    itemCount_ = itemCount;
    hasNames_ = hasNames;
    // Cached names belong to the previous table and are dropped.
    names_.clear();
    return true;
}

DatabaseDataSource::TableCheck DatabaseDataSource::checkTable() {
    if (!dataset_)
        return {TableCheck::Unknown, "no description is loaded"};
    const std::string table = "the table " + tableName_;
    const DatabaseProduct product = db_.product();
    // A negative count means the catalogue select failed, which gives Unknown rather than Missing.
    const long named = CountOf(db_, product.relationCountSql(tableName_));
    if (named < 0)
        return {TableCheck::Unknown, "the database's list of tables could not be read"};
    if (named == 0)
        return {TableCheck::Missing, table + " is missing"};
    std::unique_ptr<ResultSet> columns(db_.query(product.columnNamesSql(tableName_)));
    if (!columns)
        return {TableCheck::Unknown, "the columns of " + table + " could not be read"};
    std::set<std::string> present;
    while (!columns->eof()) {
        columns->next();
        // Names are lowered so that the lower-case entries of the wanted list match whatever case
        // the database reports.
        present.insert(LowerCaseAscii(columns->getString(0)));
    }
    // The column result is released before the row count runs its own select.
    columns.reset();
    std::vector<std::string> wanted = {"randomcolumn", "itemid"};
    if (hasNames_)
        wanted.push_back("description");
    for (int i = 0; i < dataset_->count(); ++i)
        wanted.push_back(DimensionColumn(dataset_->at(i)->id()));
    // A single absent column makes the table Different, and the rows are then not counted.
    for (const std::string& column : wanted)
        if (present.count(column) == 0)
            return {TableCheck::Different, table + " lacks columns of the description"};
    const long rows = CountOf(db_, "select count(*) from " + tableName_);
    if (rows < 0)
        return {TableCheck::Unknown, "the rows of " + table + " could not be counted"};
    if (rows != itemCount_)
        return {TableCheck::Different,
                table + " holds " + FormatInt(rows) + " rows instead of " + FormatInt(itemCount_)};
    // A default TableCheck is Described with an empty problem.
    return {};
}

std::unique_ptr<RecordIterator<ItemRecord>>
DatabaseDataSource::createItemIterator(DimensionSet* dims, QuerySettings* settings, bool,
                                       bool sorted, int valueMode, bool withDescriptions,
                                       bool cacheDescriptions) {
    // Without a loaded description or dimensions, a plain RecordIterator is returned instead of a
    // query.
    if (!dataset_ || !dims)
        return std::make_unique<RecordIterator<ItemRecord>>();
    const QuerySettings defaults;
    const QuerySettings& in = settings ? *settings : defaults;
    DatabaseItemIterator::Query query;
    // Sampling is used only when the sample is smaller than the table: with 500 items, a sample
    // size of 500 or more reads every row.
    query.sampling = in.samplingOn() && in.sampleSize() < itemCount_;
    // -1 asks for no sort.
    query.sortColumn = sorted ? in.sortDimension() : -1;
    query.ascending = in.ascending();
    query.withDescriptions = withDescriptions && hasNames_;
    // The name cache is handed over only when descriptions are read and caching was asked for;
    // otherwise itemName() finds nothing.
    return std::make_unique<DatabaseItemIterator>(
        reader_, dims, tableName_, in, query, valueMode,
        query.withDescriptions && cacheDescriptions ? &names_ : nullptr);
}

std::unique_ptr<RecordIterator<ItemBlock>>
DatabaseDataSource::createColumnIterator(DimensionSet* dims, QuerySettings* settings) {
    if (!dataset_ || !dims)
        return std::make_unique<RecordIterator<ItemBlock>>();
    const QuerySettings defaults;
    // Passing &inHand_ lets the iterator take columns kept by an earlier one-read count instead of
    // selecting them.
    return std::make_unique<DatabaseColumnIterator>(reader_, tableName_, *dataset_, dims,
                                                    itemCount_, settings ? *settings : defaults,
                                                    &inHand_);
}

bool DatabaseDataSource::countValues(const std::vector<Dimension*>& dimensions,
                                     const NameReceiver& names, bool keepColumns) {
    // With nothing to count, no receiver and nothing to keep, no work is done.
    if (dimensions.empty() && !names && !keepColumns)
        return false;
    if (reader_.readsFile())
        return countValuesInOneRead(dimensions, names, keepColumns);
    for (Dimension* dimension : dimensions) {
        const std::string column = DimensionColumn(dimension->id());
        // One grouping per dimension; a failed query skips only that dimension, leaving its counts
        // as they were.
        std::unique_ptr<ResultSet> rows(db_.query("select " + column + ", count(*) from " +
                                                  tableName_ + " group by " + column));
        if (!rows)
            continue;
        std::vector<std::pair<std::string, int>> counted;
        while (!rows->eof()) {
            rows->next();
            counted.emplace_back(rows->getString(0), rows->getInt(1));
        }
        SetValueCounts(*dimension, std::move(counted));
    }
    // This road never hands out names, so it always answers false.
    return false;
}

// A scan of the file costs less than the sort of a grouping, and the names and the columns come
// with it at the cost of their copy rather than of a scan of their own.
bool DatabaseDataSource::countValuesInOneRead(const std::vector<Dimension*>& dimensions,
                                              const NameReceiver& names, bool keepColumns) {
    TableSelect select;
    // The counted columns first, then, when kept, those of the other dimensions.
    std::vector<Dimension*> read = dimensions;
    // A dimension already among the counted ones is not added twice, so read holds each dimension
    // once.
    for (int i = 0; keepColumns && i < dataset_->count(); ++i)
        if (std::find(read.begin(), read.end(), dataset_->at(i)) == read.end())
            read.push_back(dataset_->at(i));
    std::vector<bool> number;
    for (size_t i = 0; i < read.size(); ++i) {
        // Counted columns are always read as text, so counts go by the stored text; only the extra
        // kept columns of number type are read as numbers.
        number.push_back(i >= dimensions.size() && IsNumberColumn(*read[i]));
        select.columns.push_back({DimensionColumn(read[i]->id()), number.back()});
    }
    // The id column follows the dimension columns; the description, when read, sits right after it
    // at idColumn + 1.
    const int idColumn = static_cast<int>(select.columns.size());
    const bool withIds = names || keepColumns;
    if (withIds)
        select.columns.push_back({"itemID", true});
    if (names && hasNames_)
        select.columns.push_back({"description", false});
    select.rest = " from " + tableName_;
    std::unique_ptr<TableRows> rows = reader_.select(select);
    std::vector<std::unordered_map<std::string, int>> counts(dimensions.size());
    std::vector<std::vector<float>> columns(keepColumns ? read.size() : 0);
    std::vector<int> ids;
    // A nominal dimension learns the categories it meets: a column whose range moved while
    // it was read holds values of both ranges and is not kept.
    std::vector<std::pair<double, double>> before;
    // Each range is recorded before the scan so it can be compared once the scan is done.
    for (const Dimension* dimension : read)
        before.emplace_back(dimension->min(), dimension->max());
    if (keepColumns) {
        ids.reserve(static_cast<size_t>(itemCount_));
        for (std::vector<float>& column : columns)
            column.reserve(static_cast<size_t>(itemCount_));
    }
    // Where the column is kept, a nominal dimension's values are counted by the category
    // that normalizes them, which is the value's text: one look-up a value rather than two.
    std::vector<NominalDimension*> nominal(keepColumns ? dimensions.size() : 0);
    // Only with keepColumns are nominal dimensions counted by category; otherwise every dimension
    // goes through the text map.
    for (size_t i = 0; i < nominal.size(); ++i)
        if (dimensions[i]->type() == Dimension::NominalType)
            nominal[i] = static_cast<NominalDimension*>(dimensions[i]);
    std::vector<std::unordered_map<const CategoryEntry*, int>> byCategory(dimensions.size());
    std::string value;
    while (rows && rows->next()) {
        for (size_t i = 0; i < dimensions.size(); ++i) {
            const std::string_view text = rows->text(static_cast<int>(i));
            if (i < nominal.size() && nominal[i]) {
                // intern gives one entry per distinct text, so counting by its pointer merges
                // equal texts; these counts are folded into the text counts after the scan.
                const CategoryEntry* category = nominal[i]->intern(text);
                ++byCategory[i][category];
                columns[i].push_back(static_cast<float>(nominal[i]->normalizeCategory(*category)));
                continue;
            }
            value.assign(text); // a long value allocates only when new
            ++counts[i][value];
            if (keepColumns)
                columns[i].push_back(static_cast<float>(dimensions[i]->normalizeText(text)));
        }
        for (size_t i = dimensions.size(); i < columns.size(); ++i) {
            const int column = static_cast<int>(i);
            // Extra kept columns are normalized but not counted.
            columns[i].push_back(
                static_cast<float>(number[i] ? read[i]->normalize(rows->number(column))
                                             : read[i]->normalizeText(rows->text(column))));
        }
        if (keepColumns)
            ids.push_back(rows->integer(idColumn));
        // Names are handed out row by row as they are read, so a failure later in the scan leaves
        // some rows already handed.
        if (names)
            names(rows->integer(idColumn),
                  hasNames_ ? rows->text(idColumn + 1) : std::string_view());
    }
    // A null or failed read returns before any counts are set or columns kept.
    if (!rows || rows->failed())
        return false;
    for (size_t i = 0; i < dimensions.size(); ++i) {
        // Example: a nominal dimension meeting "red" 3 times has byCategory[red's entry] = 3,
        // which becomes counts["red"] = 3. byCategory stays empty for dimensions counted by text.
        for (const auto& [category, count] : byCategory[i])
            counts[i][category->text] += count;
        SetValueCounts(*dimensions[i], {counts[i].begin(), counts[i].end()});
    }
    if (keepColumns) {
        // The hand is replaced whole, so columns from an earlier read go away even when none of
        // the new ones is kept.
        inHand_ = ColumnsInHand();
        inHand_.itemIds = std::move(ids);
        for (size_t i = 0; i < read.size(); ++i)
            if (before[i] == std::make_pair(read[i]->min(), read[i]->max()))
                inHand_.keep(*read[i], std::move(columns[i]));
    }
    // True only with a receiver, which by now has had every row.
    return static_cast<bool>(names);
}

bool DatabaseDataSource::takeImported(ImportedRows rows, const std::vector<Dimension*>& dimensions,
                                      const NameReceiver& names) {
    // One name a row is required.
    if (rows.names.size() != static_cast<size_t>(itemCount_))
        return false;
    // Every dimension is checked before any counts are set, so a failure takes nothing.
    for (const Dimension* dimension : dimensions)
        if (rows.valueCounts.count(dimension->id()) == 0)
            return false;
    for (Dimension* dimension : dimensions) {
        auto& counted = rows.valueCounts[dimension->id()];
        SetValueCounts(*dimension, {counted.begin(), counted.end()});
    }
    // Without a receiver the counts are set and true is returned, but the columns are not taken
    // into the hand.
    if (!names)
        return true;
    for (size_t row = 0; row < rows.names.size(); ++row)
        names(static_cast<int>(row), rows.names[row]);
    inHand_ = std::move(rows.columns);
    return true;
}

std::string DatabaseDataSource::itemName(int item) {
    auto found = names_.find(item);
    return found != names_.end() ? found->second : std::string();
}

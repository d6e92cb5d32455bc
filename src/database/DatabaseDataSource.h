#pragma once

#include "basic/DataSourceBase.h"
#include "basic/LayoutMaps.h"
#include "database/ColumnsInHand.h"
#include "database/ImportedRows.h"
#include "database/TableReader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class DatabaseFacade;
class Dimension;

// The source of a dataset whose items live in a database table made by the
// DatasetImporter. Its .db description names the table; the iterators turn the query
// settings (sampling window, sort dimension, positions and mask) into selects on it, which
// its TableReader runs.
class DatabaseDataSource : public DataSourceBase {
public:
    // The facade is not owned and must outlive the source and its iterators.
    explicit DatabaseDataSource(DatabaseFacade& db);

    // threeEntries is ignored: records carry one value per dimension. Names are read only
    // when asked for and the dataset has them, and kept for itemName() only when cached.
    std::unique_ptr<RecordIterator<ItemRecord>>
    createItemIterator(DimensionSet* dims, QuerySettings* settings, bool threeEntries, bool sorted,
                       int valueMode, bool withDescriptions, bool cacheDescriptions) override;
    std::unique_ptr<RecordIterator<ItemBlock>>
    createColumnIterator(DimensionSet* dims, QuerySettings* settings) override;
    // Reads what follows the dimension descriptions of a .db description: the table name and
    // the distance file path, separated by white space. False (and nothing kept) without a
    // table name or when it is not a plain SQL name ([A-Za-z_][A-Za-z0-9_]*).
    bool load(std::istream& in, DimensionSet* dataset, int itemCount, bool hasNames) override;
    // The name cached by an item iterator; empty when none was.
    std::string itemName(int item) override;

    // What the database says of the table that the loaded description names: whether it is
    // there with a column per dimension, randomColumn, itemID (and description with names)
    // and as many rows as the description counts. Only answers that the database gave count:
    // when a select of the check fails (the database locked by another program, the
    // connection lost), nothing is known of the table.
    struct TableCheck {
        enum Outcome {
            Described, // there as described
            Missing,   // the catalogue has no table, view or index of that name
            Different, // a table of that name with other columns or another row count
            Unknown,   // the check could not be made; its failure is reported
        };
        Outcome outcome = Described;
        // What is wrong, as a clause ("the table wxcars is missing"); empty when described.
        std::string problem;
    };
    TableCheck checkTable();

    // Receives each row's item id and name (empty for a dataset without names), in the
    // table's order.
    using NameReceiver = std::function<void(int id, std::string_view name)>;

    // Sets each dimension's value counts: the values its column holds, each with its count,
    // fewest first (equal counts in the order of the values). Counted in one read of the
    // columns where the reader reads the file itself, else by the database, a grouping per
    // column. A failed read or count, which is reported, leaves the counts as they were.
    // Where the reader reads the file, the same read hands every row's id and name to
    // `names`, if given: true when it did so for every row, false when the names are still to
    // be read (another road, or a failed read, which may have handed some). With
    // `keepColumns`, that read also keeps every dimension's column in hand for the first read
    // of the whole table (see DatabaseColumnIterator).
    bool countValues(const std::vector<Dimension*>& dimensions, const NameReceiver& names = {},
                     bool keepColumns = false);
    // What countValues would read, taken instead from what the import of the table held:
    // the value counts of `dimensions`, every row's id and name handed to `names`, and, when
    // names are asked for, the columns kept in hand. False, with nothing taken, when the import
    // held no counts of one of the dimensions or not one name a row.
    bool takeImported(ImportedRows rows, const std::vector<Dimension*>& dimensions,
                      const NameReceiver& names);

    const std::string& tableName() const { return tableName_; }
    const std::string& distanceFilePath() const { return distanceFilePath_; }

private:
    bool countValuesInOneRead(const std::vector<Dimension*>& dimensions, const NameReceiver& names,
                              bool keepColumns);

    DatabaseFacade& db_;
    TableReader reader_;
    std::string tableName_;
    std::string distanceFilePath_;
    DimensionSet* dataset_ = nullptr;
    int itemCount_ = 0;
    bool hasNames_ = false;
    ItemLabelMap names_;
    ColumnsInHand inHand_;
};

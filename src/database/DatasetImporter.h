#pragma once

#include "database/ImportedRows.h"

#include <iosfwd>
#include <string>

class DatabaseFacade;
class DimensionSet;
struct OkcHeader;

// The steps at which a test may stop an import, as a kill would: the second scan under way,
// the commit of the new table about to be made, and its side files being put in place after
// the commit (the distance file in place, the description not yet).
enum class ImportStep { SecondScan, Commit, Rename };
using ImportStepHook = void (*)(ImportStep step);

// Loads a flat dataset file (.okc) into a database table and writes the two side files next
// to it: the dataset description (.db) and the dimension distance file (.cov).
//
// A dataset has one table: tableNameFor(path). An import replaces it, and with it the tables
// that earlier versions of the importer made for the file (that name with "_" and a number);
// no other dataset's table is touched. The table has a column t<i> per dimension (double precision
// for numeric and binary dimensions, an unbounded text for nominal and date ones), randomColumn (a
// value in [0,1] per row, indexed, for the sampling window), itemID (the item's line index) and
// description (the item's name, when it has one, as a text). Texts go in as UTF-8: one
// that is not valid UTF-8 is read as Latin-1 and converted, in the .db description too.
// The table and its rows are made in one transaction by a RowInserter (on an SQLite
// database file through the SQLite library, on PostgreSQL by a copy over a second session,
// elsewhere through the connection) under the
// name fillingTableFor(path); the last statements of the same transaction drop the
// dataset's tables of before, rename the new one to the dataset's name and index it.
//
// The .db description holds the data file's header line and dimension descriptions (ranges
// that the file left open as found in the data), then the table name and the .cov path, and
// last the record of the data file it was made from (SourceStamp), which the .cov ends with
// too.
//
// The item rows are read by ItemRowReader, as the file source reads them, so that a file
// gives the same items imported as read from the file, or the same refusal.
//
// All or nothing: a malformed data file (a header or description that its readers refuse,
// an item row that does not fit the dimensions, fewer item rows than the header counts) or
// a statement that the database rejects leaves no table, no .db and no .cov of this import,
// and the dataset's table of before as it was, and import() returns false; so does Cancel in
// the progress dialog, which is asked every thousand rows. A program killed at any step
// leaves nothing committed but a whole table with its side files, or the new table alone
// (killed between the commit and the description), which the next import replaces; the
// temporaries of side files that it leaves are removed then. A dataset with more columns
// than the database takes is refused before any table is made. The reason goes to
// ReportFailure.
//
// Programs importing the same data file take turns: each holds a lock on the file (FileLock)
// while it imports, and one that finds it held waits, saying so in the progress dialog, until
// the other is done or the user cancels. When the other has written the file's description
// in the meantime, import() uses it and makes nothing.
// The .db and .cov files are written, each under a temporary name and renamed into place,
// only once the rows are committed, so a .db file that exists describes a complete table.
// They go beside the data file or, where that fails, into the user's cache folder or memory
// (SideFilePlace).
class DatasetImporter {
public:
    // cooccurrence selects the distance table: co-occurrence (true) or histogram (false).
    // Reports its steps with UpdateProgress into the progress dialog the caller opened. True
    // when the file's description is there to be opened: made by this import, or by another
    // program's that this one waited for.
    bool import(DatabaseFacade& db, const std::string& path, bool cooccurrence);
    // The table that the last import made (or tried to make); empty when none was chosen.
    const std::string& table() const { return table_; }
    // The description that the last import wrote (see SideFilePlace for where), or the one
    // of another program's import that it used; empty when it failed.
    const std::string& descriptionPath() const { return descriptionPath_; }
    // The last import was refused because the dataset has more columns than the database
    // takes; no table was made.
    bool refusedAsTooWide() const { return tooWide_; }
    // What the last import that made a table held of its rows (see ImportedRows), taken
    // once; nothing after an import that made none.
    ImportedRows takeRows() { return std::move(rows_); }

    // True when the table of these dimensions fits the connected database; otherwise
    // reports how many columns (or, for a database that keeps a row in one page, how many
    // bytes of numbers a row) the dataset needs and how many the database takes.
    static bool fitsDatabase(DatabaseFacade& db, const std::string& path,
                             const DimensionSet& dimensions);

    // The name an import of the file tries first: "wx", the base name (the text after the
    // last "/" and before the last ".", then of that the text after the last "\" and before
    // its last "."; its first 40 characters) with every character outside [A-Za-z0-9_]
    // replaced by "_", then "_" and eight hex digits of a hash of the absolute path:
    // /data/my-cars.okc gives wxmy_cars_ and the hash.
    static std::string tableNameFor(const std::string& path);
    // The name the new table fills under until its commit: tableNameFor(path) and "_new".
    static std::string fillingTableFor(const std::string& path);
    // The path with its three-letter extension replaced: the side files beside the data file,
    // where the import writes them when its folder can be written.
    static std::string descriptionPathFor(const std::string& path); // .db
    static std::string distancePathFor(const std::string& path);    // .cov

    static std::string createTableSql(const std::string& table, const DimensionSet& dimensions);
    static std::string dropTableSql(const std::string& table);
    static std::string renameTableSql(const std::string& from, const std::string& to);
    // The index that keeps a sampled read fast on a large table.
    static std::string createIndexSql(const std::string& table);
    // The header line of the .db description: the counts, the name-column title when the
    // items have names, an end of line.
    static void writeHeader(std::ostream& out, const OkcHeader& header);

    // Installs the hook that every import calls at each of its steps; null in the program.
    static void setStepHook(ImportStepHook hook);

private:
    std::string table_;
    std::string descriptionPath_;
    bool tooWide_ = false;
    ImportedRows rows_;
};

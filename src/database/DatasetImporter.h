#pragma once

#include <iosfwd>
#include <string>

class DatabaseFacade;
class DimensionSet;
struct OkcHeader;

// Loads a flat dataset file (.okc) into a database table, once, and writes the two side
// files next to it: the dataset description (.db) and the dimension distance file (.cov).
//
// The table is "wx" followed by the file's base name, with a column t<i> per dimension
// (double precision for numeric and binary dimensions, a text as long as the longest token
// of a data file for nominal and date ones), randomColumn (a value in [0,1] per row,
// indexed, for the sampling window), itemID (the item's line index) and description (the
// item's name, when it has one, as long a text).
//
// The .db description holds the data file's header line and dimension descriptions (ranges
// that the file left open as found in the data), then the table name and the .cov path.
//
// All or nothing: a malformed data file (an item line short of values, fewer item lines
// than the header counts, a numeric value that is not a whole number), a statement that the
// database rejects or a side file that cannot be written leaves no table, no .db and no .cov
// of this import, and import() returns false; so does Cancel in the progress dialog, which
// is asked every thousand rows. The reason is reported with ReportFailure.
// The .db and .cov files are written, each under a temporary name and renamed into place,
// only once the rows are committed, so a .db file that exists describes a complete table.
class DatasetImporter {
public:
    // The longest token (a category, a date, an item's name) that a data file may hold.
    static constexpr int kTextColumnWidth = 299;

    // cooccurrence selects the distance table: co-occurrence (true) or histogram (false).
    // Reports its steps with UpdateProgress into the progress dialog the caller opened.
    bool import(DatabaseFacade& db, const std::string& path, bool cooccurrence);

    // "wx" and the base name (the text after the last "/" and before the last ".", then of
    // that the text after the last "\" and before its last "."), every character outside
    // [A-Za-z0-9_] replaced by "_": /data/cars.okc and D:\data\my.cars.okc give wxcars and
    // wxmy, /data/my-cars.okc gives wxmy_cars.
    static std::string tableNameFor(const std::string& path);
    // The path with its three-letter extension replaced.
    static std::string descriptionPathFor(const std::string& path); // .db
    static std::string distancePathFor(const std::string& path);    // .cov

    static std::string createTableSql(const std::string& table, const DimensionSet& dimensions);
    static std::string dropTableSql(const std::string& table);
    // The index that keeps a sampled read fast on a large table.
    static std::string createIndexSql(const std::string& table);
    // The header line of the .db description: the counts, the name-column title when the
    // items have names, an end of line.
    static void writeHeader(std::ostream& out, const OkcHeader& header);
};

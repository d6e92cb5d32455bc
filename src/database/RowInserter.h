#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DatabaseFacade;
class DimensionSet;
class PreparedStatement;

// Inserts the rows of an imported dataset into its table: columns t0, t1, ... (one per
// dimension), randomColumn, itemID and, with names, description. Every value is bound as a
// parameter, never written into the statement. Rows are queued and sent in batches, since
// the drivers pay per execution far more than per row:
// - PostgreSQL: one insert of the rows of unnested arrays, one array text per column
//   (the driver's cost grows with the number of parameters, not with their length);
// - any other database: one insert of many rows ("insert ... values (?,...),(?,...)").
// Nothing is committed here.
class RowInserter {
public:
    RowInserter(DatabaseFacade& db, const std::string& table, const DimensionSet& dimensions,
                bool hasNames);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // False when the insert could not be prepared.
    bool ready() const { return statement_ != nullptr; }

    // The value of a dimension's column in the current row: a number for numeric and binary
    // dimensions, a text for the others.
    void setNumber(int dimension, double value);
    void setText(int dimension, std::string_view text);
    // Queues the current row; false when rows sent on the way were not all stored.
    bool endRow(int itemId, double random, std::string_view name);
    // Sends the queued rows; false when not all of them were stored.
    bool finish();

    // The insert of `rows` rows with a parameter marker per value.
    static std::string insertSql(const std::string& table, int dimensionCount, bool hasNames,
                                 int rows);

private:
    enum class Kind { Number, Integer, Text };
    enum class Method { Arrays, Values };

    size_t cell(int row, int column) const {
        return static_cast<size_t>(row) * kinds_.size() + static_cast<size_t>(column);
    }
    std::vector<std::string> columnNames() const;
    bool prepareArrays();
    void prepareValues();
    bool sendQueued();
    bool sendArrays(int rows);
    void bindRow(PreparedStatement& statement, int row, int firstParameter);
    bool sendFullStatement(int rows);
    bool sendOneByOne(int rows);

    DatabaseFacade& db_;
    std::string table_;
    int dimensionCount_;
    bool hasNames_;
    std::vector<Kind> kinds_; // per column
    Method method_ = Method::Values;
    int rowsPerSend_ = 1;
    std::unique_ptr<PreparedStatement> statement_;
    std::unique_ptr<PreparedStatement> singleRow_; // for the last rows; made when needed
    std::vector<double> numbers_;                  // per queued row and column
    std::vector<std::string> texts_;
    std::string array_; // the array text of one column
    int queued_ = 0;
};

#pragma once

#include "database/RowInserter.h"

#include <memory>
#include <vector>

class DatabaseFacade;
class PreparedStatement;

// Writes an imported table through the database connection. Every value is bound as a
// parameter, never written into the statement. Rows are queued and sent in batches, since
// the drivers pay per execution far more than per row:
// - PostgreSQL: one insert of the rows of unnested arrays, one array text per column
//   (the driver's cost grows with the number of parameters, not with their length);
// - any other database: one insert of many rows ("insert ... values (?,...),(?,...)").
// What is not committed, the failed import's rollback on the connection takes back.
class OdbcRowInserter : public RowInserter {
public:
    explicit OdbcRowInserter(DatabaseFacade& db);
    ~OdbcRowInserter() override;

    bool execute(const std::string& sql) override;
    bool prepare(const std::string& table, const DimensionSet& dimensions, bool hasNames) override;
    void setNumber(int dimension, double value) override;
    void setText(int dimension, std::string_view text) override;
    // Queues the current row; false when rows sent on the way were not all stored.
    bool endRow(int itemId, double random, std::string_view name) override;
    bool finish() override;
    bool commit() override;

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
    int dimensionCount_ = 0;
    bool hasNames_ = false;
    std::vector<Kind> kinds_; // per column
    Method method_ = Method::Values;
    int rowsPerSend_ = 1;
    std::unique_ptr<PreparedStatement> statement_;
    std::unique_ptr<PreparedStatement> singleRow_; // for the last rows; made when needed
    std::vector<double> numbers_;                  // per queued row and column
    std::vector<std::string> texts_;
    std::string array_; // the array text of one column
    int queued_ = 0;
    size_t queuedTextBytes_ = 0; // of the queued rows' texts
};

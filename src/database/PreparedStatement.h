#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BoundParameter;
class OdbcStatement;
class ResultSet;
enum class ParameterType;

// A statement with bound parameters ("?" markers), numbered from 0, executed as often as
// needed with new values. Values are always bound, never written into the SQL text.
//
// Each setter fills the parameter in the current row; a parameter keeps its value until
// it is set again. execute() queues the current row; the statement sends the queued rows
// together once its batch is full, on flush(), when it is deleted, and before the
// facade's execute, query and commit and any prepared select on its connection; a
// rollback drops them. (Rows of two prepared statements keep their order only within
// each statement.) With a batch of one row, execute() runs the row at once. A row that
// the database rejects is missing, and only that row: its failure is written to the
// standard error stream (five lines, the variable information naming the row, counted
// from 0 over the statement's life).
class PreparedStatement {
public:
    // Over a statement that has just been prepared. Throws DatabaseError.
    PreparedStatement(std::shared_ptr<OdbcStatement> statement, std::string sql, int batchRows);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    int parameterCount() const { return static_cast<int>(parameters_.size()); }

    void setInt(int value, int index);
    void setLong(long value, int index);
    void setFloat(float value, int index);
    void setDouble(double value, int index);
    void setString(const std::string& text, int index);

    // False when the row cannot be queued (a parameter without a value) or when the rows
    // sent by this call were not all stored.
    bool execute();
    // Sends the queued rows; false when not all of them were stored.
    bool flush();
    // Runs the statement once with the current values as a select: its rows (the caller
    // deletes them, and deletes them before running this statement again) or null after
    // a failure, written in the four lines of a failed select.
    ResultSet* executeQuery();

    // Drops the queued rows (the connection's rollback).
    void discardQueued();

private:
    template <typename Bound> void storeNumber(int index, ParameterType type, Bound value);
    void store(int index, ParameterType type, const void* data, size_t size);
    void requireValues() const;
    bool sendQueued();
    enum class BatchGuard { None, Transaction, Savepoint };
    bool sendRows(int count);
    BatchGuard chooseGuard();
    bool sendBatch(int count, BatchGuard guard);
    bool sendOneByOne(int count);
    bool sendRow(int row);
    void bindParameters();
    void setParamsetSize(unsigned long size);
    void carryOver(int from, int to);
    void closeCursorOfRows();

    std::shared_ptr<OdbcStatement> statement_;
    std::string sql_;
    int capacity_;
    std::vector<std::unique_ptr<BoundParameter>> parameters_;
    std::vector<unsigned short> rowStatus_;
    std::optional<bool> producesRows_; // known once the statement ran
    int queued_ = 0;                   // also the slot of the current row
    long rowsSent_ = 0;
    unsigned long paramsetSize_ = 1;
    bool savepoints_ = true;
};

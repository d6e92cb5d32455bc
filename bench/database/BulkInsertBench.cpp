// Bound inserts of an imported dataset's rows (20 double columns, randomColumn, itemID,
// description) in one transaction, into SQLite (a temporary file) and, when
// NURK_PG_CONNECT is set, into PostgreSQL; then one select reading every row back.
// Prints rows per second; asserts nothing.

#include "basic/UnitRandom.h"
#include "database/DatabaseFacade.h"
#include "database/PreparedStatement.h"
#include "database/ResultSet.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The table has 20 value columns t0 to t19 plus randomColumn, itemID and description, which makes
// 23 parameters per row.
constexpr int DimensionCount = 20;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// For example, a table named x becomes "create table x (t0 double precision, … t19 double
// precision, randomColumn double precision, itemID integer, description varchar(100))".
std::string CreateSql(const std::string& table) {
    std::string sql = "create table " + table + " (";
    for (int i = 0; i < DimensionCount; ++i)
        sql += "t" + std::to_string(i) + " double precision, ";
    return sql + "randomColumn double precision, itemID integer, description varchar(100))";
}

// The markers match the columns one to one, so parameter positions 0 to 22 line up with the
// setDouble, setInt and setString indexes in Insert.
std::string InsertSql(const std::string& table) {
    std::string columns, markers;
    for (int i = 0; i < DimensionCount; ++i) {
        columns += "t" + std::to_string(i) + ",";
        markers += "?,";
    }
    return "insert into " + table + " (" + columns + "randomColumn,itemID,description) values (" +
           markers + "?,?,?)";
}

void Insert(DatabaseFacade& db, const std::string& table, int rows, int batchRows) {
    // The result of the drop is not checked, so a table that does not exist yet does not stop the
    // run.
    db.execute("drop table " + table);
    db.execute(CreateSql(table));
    // Committing the create before the clock starts keeps the DDL out of the timing.
    db.commit();
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<PreparedStatement> insert(db.prepare(InsertSql(table), batchRows));
    if (!insert) {
        std::printf("  prepare failed\n");
        return;
    }
    int failed = 0;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < DimensionCount; ++i)
            insert->setDouble(row * 0.25 + i, i);
        insert->setDouble(UnitRandom(), DimensionCount);
        insert->setInt(row, DimensionCount + 1);
        insert->setString("item " + std::to_string(row), DimensionCount + 2);
        // Failing rows are counted and only flagged in the output; the loop goes on after them.
        failed += insert->execute() ? 0 : 1;
    }
    // Releasing the statement and the commit both fall inside the timed span.
    insert.reset();
    bool committed = db.commit();
    double seconds = SecondsSince(start);
    std::printf("  insert, batches of %4d: %6d rows in %6.2f s = %8.0f rows/s%s%s\n", batchRows,
                rows, seconds, rows / seconds, committed ? "" : " (commit failed)",
                failed ? " (rows failed)" : "");
}

void ReadBack(DatabaseFacade& db, const std::string& table) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<ResultSet> rows(db.query("select * from " + table + " order by itemID"));
    long count = 0;
    double sum = 0.0;
    while (rows && !rows->eof()) {
        rows->next();
        // Columns 0 to 21 are read as doubles, itemID included; the description adds its length.
        for (int i = 0; i < DimensionCount + 2; ++i)
            sum += rows->getDouble(i);
        sum += static_cast<double>(rows->getString(DimensionCount + 2).size());
        ++count;
    }
    double seconds = SecondsSince(start);
    std::printf("  select all columns:      %6ld rows in %6.2f s = %8.0f rows/s (sum %g)\n", count,
                seconds, count / seconds, sum);
}

void Run(const char* name, const std::string& connectionText, int unbatchedRows) {
    std::printf("%s\n", name);
    DatabaseFacade db(connectionText, "", "");
    if (!db.isConnected())
        return;
    // The process id in the table name keeps runs on the same database apart.
    const std::string table = "nurk_bench_" + std::to_string(getpid());
    Insert(db, table, unbatchedRows, 1);
    // The second Insert drops the table left by the first one and times 100,000 rows prepared in
    // batches of 1000.
    Insert(db, table, 100000, 1000);
    ReadBack(db, table);
    db.execute("drop table " + table);
    db.commit();
}

} // namespace

int main() {
    // Seed 1 makes the randomColumn values repeat from run to run.
    SeedUnitRandom(1);
    char folder[] = "/tmp/nurk-db-bench.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so folder then names the folder it created.
    if (mkdtemp(folder) == nullptr)
        return 1;
    Run("SQLite (temporary file)", std::string("DRIVER=SQLite3;Database=") + folder + "/bench.db",
        100000);
    // The SQLite file goes away with its folder before PostgreSQL is tried.
    std::filesystem::remove_all(folder);
    if (const char* pg = std::getenv("NURK_PG_CONNECT"))
        Run("PostgreSQL", pg, 20000);
    else
        std::printf("PostgreSQL: skipped, NURK_PG_CONNECT is not set\n");
    return 0;
}

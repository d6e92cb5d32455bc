/*
 * Holds the shared helpers of the parameterised database suite, the setup and teardown of the
 * DatabaseTest fixture, and the tests of DatabaseFacade with its ResultSet, PreparedStatement,
 * TableRows and TableReader, run once for each Backend. SetUp makes a temporary folder and a
 * connection from the backend's connection text, or skips when the backend gives none; tables made
 * by createTable are dropped at TearDown. Failures are reported on stderr, so tests capture it
 * with StderrOf and check how many lines a report has and that no password shows in it.
 */
#include "DatabaseSuite.h"
#include "TestDatabases.h"

#include "database/TableReader.h"
#include "database/TableRows.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>

// The sanitizer build is not to report the drivers' own leaks as ours (each seen with
// plain ODBC calls and every handle freed): the SQLite driver's look-up of a named data
// source, made in a helper library that it unloads again, so that only the driver
// manager's SQLConnect or SQLDriverConnect (a named SQLite source is connected with a
// timeout attribute) names the place (and only the slow unwinder gets that far), and
// psqlODBC's when the server rejects a prepared statement.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

// Each line is a leak suppression matched against function or library names in a leak's stack; the
// four name the driver calls and libraries described in the note above.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:SQLConnect\nleak:SQLDriverConnect\nleak:psqlodbcw.so\nleak:psqlodbca.so\n";
}

// gtest prints a test parameter through this overload, so failures and parameter listings show the
// backend's name instead of its bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

// Captures the process's stderr for the length of the action and returns it; tests use it both to
// read a report and to keep expected reports out of the output.
std::string StderrOf(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

// std::getline drops the final line end without giving an empty line, so "a\nb\n" splits into two
// lines and empty text into none.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void DatabaseTest::SetUp() {
    char pattern[] = "/tmp/nurk-db-test.XXXXXX";
    // mkdtemp replaces the trailing Xs in place with a unique name and creates the folder, so the
    // pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    SetLockWaitLimits(TestLockWaits());
    connectionText_ = GetParam().connectionText(folder_);
    // An empty connection text means the backend cannot run here; folder_ is already set, so
    // TearDown still removes the folder after the skip.
    if (connectionText_.empty())
        GTEST_SKIP() << GetParam().skipReason;
    db_ = connectAgain();
}

void DatabaseTest::TearDown() {
    if (db_ && db_->isConnected()) {
        StderrOf([&] {
            // The rollback ends any transaction a test left open before the drops, and stderr is
            // captured so drops of tables a test already dropped stay quiet.
            db_->rollback();
            for (const std::string& table : tables_)
                db_->execute("drop table " + table);
            db_->commit();
        });
    }
    db_.reset();
    // Empty limits restore the defaults for whatever runs next.
    SetLockWaitLimits({});
    if (!folder_.empty())
        std::filesystem::remove_all(folder_);
}

std::unique_ptr<DatabaseFacade> DatabaseTest::connectAgain() const {
    // Each call opens its own connection with no separate user or password; a failed connect is
    // marked as a test failure, but the facade is still returned.
    auto facade = std::make_unique<DatabaseFacade>(connectionText_, "", "");
    EXPECT_TRUE(facade->isConnected()) << "cannot connect to " << connectionText_;
    return facade;
}

std::string DatabaseTest::unusedName() {
    static int counter = 0;
    // The process id and a counter give names that differ within the run and between processes
    // sharing one database.
    return "nurk_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

std::string DatabaseTest::createTable(const std::string& columns) {
    std::string table = unusedName();
    EXPECT_TRUE(db_->execute("create table " + table + " (" + columns + ")"));
    // Committed at once so a second connection sees the table; kept in tables_ for the drop at
    // TearDown.
    EXPECT_TRUE(db_->commit());
    tables_.push_back(table);
    return table;
}

long DatabaseTest::countRows(DatabaseFacade& facade, const std::string& table) {
    std::unique_ptr<ResultSet> rows(facade.query("select count(*) from " + table));
    // -1 stands for a failed query or a result without a row, so it cannot be mistaken for an
    // empty table.
    if (!rows || rows->eof())
        return -1;
    // A result set is read by checking eof, then moving onto the row with next, then reading its
    // columns.
    rows->next();
    return rows->getLong(0);
}

// --- connecting ---

TEST_P(DatabaseTest, FailedConnectIsReportedWithoutThePassword) {
    struct Attempt {
        std::string dataSource, user, password;
    };
    // An unknown name, an unreachable text with the password given apart, and the same text with
    // the password inside it; each failed connect must write a five-line report without the
    // password.
    const Attempt attempts[] = {
        {"nurk_no_such_data_source", "someone", "s3cret"},
        {GetParam().unreachableText(folder_), "someone", "s3cret"},
        {GetParam().unreachableText(folder_) + ";PWD=s3cret", "", ""},
    };
    for (const Attempt& attempt : attempts) {
        std::string report = StderrOf([&] {
            EXPECT_FALSE(db_->connectWith(attempt.dataSource, attempt.user, attempt.password));
        });
        EXPECT_FALSE(db_->isConnected());
        EXPECT_EQ(LinesOf(report).size(), 5u) << report;
        EXPECT_EQ(report.find("s3cret"), std::string::npos) << report;
        // Settings that failed still replace the stored ones.
        EXPECT_EQ(db_->settings().dataSourceName, attempt.dataSource);
    }
    // A good connect after failed ones, without disconnecting first.
    EXPECT_TRUE(db_->connectWith(connectionText_, "", ""));
    EXPECT_TRUE(db_->isConnected());
    // connect() reuses the settings stored by the last connectWith, here the good ones.
    EXPECT_TRUE(db_->connect()) << "reconnects with the stored settings";
}

TEST_P(DatabaseTest, DefaultFacadeTakesTheInstalledSettings) {
    // Before a loader is installed, the settings fall back to the built-in name.
    EXPECT_EQ(LoadDatabaseSettings().dataSourceName, "oracle_zarn") << "the built-in default";
    SetDatabaseSettingsLoader([&] { return DatabaseSettings{connectionText_, "", ""}; });
    DatabaseFacade facade;
    // The loader is removed right after the facade is built, so later tests get the built-in
    // default again.
    SetDatabaseSettingsLoader({});
    EXPECT_TRUE(facade.isConnected());
    EXPECT_EQ(facade.settings().dataSourceName, connectionText_);
}

TEST_P(DatabaseTest, FacadeThatNeverConnectedFailsEveryOperation) {
    std::unique_ptr<DatabaseFacade> offline;
    StderrOf(
        [&] { offline = std::make_unique<DatabaseFacade>("nurk_no_such_data_source", "", ""); });
    ASSERT_FALSE(offline->isConnected());
    // A commit without a connection fails without writing any report.
    EXPECT_EQ(StderrOf([&] { EXPECT_FALSE(offline->commit()); }), "") << "commit does nothing";
    std::string report = StderrOf([&] {
        EXPECT_FALSE(offline->execute("create table x (v integer)"));
        EXPECT_EQ(offline->query("select 1"), nullptr);
        EXPECT_EQ(offline->prepare("select ?"), nullptr);
    });
    // Each of the three failed calls writes a five-line report: 3 × 5 = 15 lines.
    EXPECT_EQ(LinesOf(report).size(), 15u) << report;
}

// --- statements ---

TEST_P(DatabaseTest, FailedStatementIsReportedAndLeavesTheConnectionUsable) {
    std::string missing = unusedName();
    // Dropping a table that never existed fails with a five-line report; its second line is the
    // five-character SQL state and its fourth the statement.
    std::string report = StderrOf([&] { EXPECT_FALSE(db_->execute("drop table " + missing)); });
    std::vector<std::string> lines = LinesOf(report);
    ASSERT_EQ(lines.size(), 5u) << report;
    EXPECT_EQ(lines[1].size(), 5u) << "SQL state: " << lines[1];
    EXPECT_EQ(lines[3], "drop table " + missing);

    // After the failure the same connection creates, fills, counts and drops a table, so the
    // failed statement leaves the connection usable.
    std::string table = createTable("v integer");
    EXPECT_TRUE(db_->execute("insert into " + table + " values (1)"));
    EXPECT_TRUE(db_->commit());
    EXPECT_EQ(countRows(*db_, table), 1);
    EXPECT_TRUE(db_->execute("drop table " + table));
    EXPECT_TRUE(db_->commit());
    // Counting a dropped table fails, so countRows gives -1; its report is captured.
    StderrOf([&] { EXPECT_EQ(countRows(*db_, table), -1) << "the table is gone"; });
}

TEST_P(DatabaseTest, CommitMakesWritesVisibleAndRollbackDropsThem) {
    std::string table = createTable("v integer");
    std::unique_ptr<DatabaseFacade> other = connectAgain();
    ASSERT_TRUE(db_->execute("insert into " + table + " values (1)"));
    EXPECT_EQ(countRows(*db_, table), 1) << "a connection sees its own writes";
    // The second connection sees no uncommitted rows, so each connection runs its own transaction.
    EXPECT_EQ(countRows(*other, table), 0) << "others do not before the commit";
    ASSERT_TRUE(db_->commit());
    EXPECT_EQ(countRows(*other, table), 1);

    ASSERT_TRUE(db_->execute("insert into " + table + " values (2)"));
    // The rollback takes back only the insert since the last commit, leaving the one committed
    // row.
    ASSERT_TRUE(db_->rollback());
    EXPECT_EQ(countRows(*db_, table), 1);
    EXPECT_EQ(countRows(*other, table), 1);

    // Writes that were never committed are gone with the connection.
    ASSERT_TRUE(db_->execute("insert into " + table + " values (3)"));
    // Disconnecting without a commit loses the third insert, as the other connection's count
    // shows.
    db_->disconnect();
    EXPECT_EQ(countRows(*other, table), 1);
}

// --- selects ---

TEST_P(DatabaseTest, SelectReadsEachColumnByItsType) {
    std::string table = createTable("d double precision, i integer, v varchar(20)");
    ASSERT_TRUE(db_->execute("insert into " + table + " values (1.5, 7, 'alpha')"));
    ASSERT_TRUE(db_->execute("insert into " + table + " values (-2.75, -3, 'beta  ')"));
    ASSERT_TRUE(db_->execute("insert into " + table + " values (0.125, 7, 'alpha')"));
    ASSERT_TRUE(db_->commit());

    // Ordered by d, the rows come as -2.75, 0.125, 1.5.
    std::unique_ptr<ResultSet> rows(db_->query("select d, i, v from " + table + " order by d"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->columnCount(), 3);
    ASSERT_FALSE(rows->eof());
    rows->next();
    EXPECT_EQ(rows->getDouble(0), -2.75);
    // Truncation goes toward zero: -2.75 reads as -2, not -3.
    EXPECT_EQ(rows->getInt(0), -2) << "a real number read as an integer is truncated";
    EXPECT_EQ(rows->getInt(1), -3);
    EXPECT_EQ(rows->getDouble(1), -3.0) << "an integer column reads as a double";
    EXPECT_EQ(rows->getString(2), "beta  ") << "texts are not trimmed";
    EXPECT_EQ(rows->getDouble(2), 0.0) << "a text is no number";
    EXPECT_EQ(rows->getString(0), "") << "a number is no text";
    EXPECT_EQ(rows->getDouble(3), 0.0) << "no such column";
    rows->next();
    EXPECT_EQ(rows->getDouble(0), 0.125);
    EXPECT_FLOAT_EQ(rows->getFloat(0), 0.125f);
    rows->next();
    EXPECT_EQ(rows->getString(2), "alpha");
    // eof is already true once the last row is read, so a loop of eof check then next reads each
    // row once.
    EXPECT_TRUE(rows->eof());
    // rowCount gives the rows moved onto so far, 3 here.
    EXPECT_EQ(rows->rowCount(), 3);

    // A count is a 64-bit integer on some databases and a plain one on others: both
    // numeric getters read it.
    rows.reset(db_->query("select count(*) from " + table));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_EQ(rows->getInt(0), 3);
    EXPECT_EQ(rows->getDouble(0), 3.0);

    // The value counts of a nominal column.
    rows.reset(db_->query("select v, count(*) from " + table + " group by v order by v"));
    ASSERT_TRUE(rows);
    std::vector<std::pair<std::string, int>> counts;
    while (!rows->eof()) {
        rows->next();
        counts.emplace_back(rows->getString(0), rows->getInt(1));
    }
    // The group keeps "beta  " apart with its trailing blanks, so alpha counts 2 and "beta  " 1.
    EXPECT_EQ(counts, (std::vector<std::pair<std::string, int>>{{"alpha", 2}, {"beta  ", 1}}));
}

TEST_P(DatabaseTest, EmptyResultIsAtItsEndAtOnceAndTheLastRowStays) {
    std::string table = createTable("d double precision, v varchar(10)");
    std::unique_ptr<ResultSet> rows(db_->query("select d, v from " + table));
    ASSERT_TRUE(rows);
    // An empty result is at its end before any next; a next there reads nothing and leaves the
    // values at zero.
    EXPECT_TRUE(rows->eof());
    rows->next();
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(rows->getDouble(0), 0.0);

    // The insert is not committed, yet this connection's own select sees the row.
    ASSERT_TRUE(db_->execute("insert into " + table + " values (4.5, 'x')"));
    rows.reset(db_->query("select d, v from " + table));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_TRUE(rows->eof());
    rows->next();
    EXPECT_EQ(rows->getDouble(0), 4.5) << "next() at the end leaves the holders as they were";
    EXPECT_EQ(rows->getString(1), "x");
    EXPECT_EQ(rows->rowCount(), 1);
}

TEST_P(DatabaseTest, NullsReadAsZeroAndEmpty) {
    std::string table = createTable("d double precision, i integer, v varchar(10)");
    ASSERT_TRUE(db_->execute("insert into " + table + " values (2.5, 2, 'a')"));
    ASSERT_TRUE(db_->execute("insert into " + table + " values (null, null, null)"));
    std::unique_ptr<ResultSet> rows(db_->query("select d, i, v from " + table + " order by i"));
    ASSERT_TRUE(rows);
    std::vector<bool> nulls;
    while (!rows->eof()) {
        rows->next();
        nulls.push_back(rows->isNull(0));
        // Databases sort nulls at different ends, so each row is judged by isNull instead of by
        // its place.
        if (rows->isNull(0)) {
            EXPECT_EQ(rows->getDouble(0), 0.0);
            EXPECT_EQ(rows->getInt(1), 0);
            EXPECT_EQ(rows->getString(2), "");
            EXPECT_TRUE(rows->isNull(1) && rows->isNull(2));
        }
    }
    EXPECT_EQ(std::count(nulls.begin(), nulls.end(), true), 1);
}

TEST_P(DatabaseTest, FailedSelectIsReportedInFourLinesAndYieldsNothing) {
    std::string sql = "select v from " + unusedName();
    std::string report = StderrOf([&] { EXPECT_EQ(db_->query(sql), nullptr); });
    std::vector<std::string> lines = LinesOf(report);
    // A failed select reports in four lines, one fewer than a failed statement.
    ASSERT_EQ(lines.size(), 4u) << report;
    EXPECT_EQ(lines[1], sql) << "message, statement, state, variable";
    EXPECT_EQ(lines[2].size(), 5u) << "SQL state: " << lines[2];
    std::unique_ptr<ResultSet> rows(db_->query("select 1"));
    EXPECT_TRUE(rows) << "the connection stays usable";
}

TEST_P(DatabaseTest, ColumnOfAnUnsupportedTypeYieldsNothingAndWritesNothing) {
    // Each backend names its own binary column type.
    std::string table = createTable("i integer, b " + GetParam().binaryColumnType);
    std::string report =
        StderrOf([&] { EXPECT_EQ(db_->query("select i, b from " + table), nullptr); });
    // An unsupported column type makes the select fail without any report, while a select of the
    // supported column alone still works.
    EXPECT_EQ(report, "");
    std::unique_ptr<ResultSet> rows(db_->query("select i from " + table));
    EXPECT_TRUE(rows);
}

TEST_P(DatabaseTest, TextsComeBackWhole) {
    std::string table = createTable("i integer, v varchar(20000)");
    // The texts are empty, multibyte UTF-8 and 10003 characters long; each goes in through a bound
    // parameter, and the UTF-8 one goes in again inside literal SQL as row 3.
    const std::string texts[] = {"", "Zo\xc3\xab \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac",
                                 std::string(10000, 'x') + "end"};
    std::unique_ptr<PreparedStatement> insert(
        db_->prepare("insert into " + table + " (i, v) values (?, ?)"));
    ASSERT_TRUE(insert);
    for (int i = 0; i < 3; ++i) {
        insert->setInt(i, 0);
        insert->setString(texts[i], 1);
        EXPECT_TRUE(insert->execute());
    }
    ASSERT_TRUE(db_->execute("insert into " + table + " values (3, '" + texts[1] + "')"));
    std::unique_ptr<ResultSet> rows(db_->query("select v from " + table + " order by i"));
    ASSERT_TRUE(rows);
    // Read in order of i, the texts come back in insert order with texts[1] twice, so bound and
    // literal inserts store the same bytes.
    for (const std::string& expected : {texts[0], texts[1], texts[2], texts[1]}) {
        ASSERT_FALSE(rows->eof());
        rows->next();
        EXPECT_EQ(rows->getString(0), expected);
    }
}

// Rows read in blocks: every row of several blocks with its typed values, a text longer
// than a block's width for it whole, nulls as zero and empty.
TEST_P(DatabaseTest, BlockReadsGiveEveryRowWithItsValues) {
    std::string table = createTable("d double precision, v text, i integer");
    const int rows = 2500;
    const int longRow = 1500;
    const std::string longText = std::string(3000, 'y') + "end";
    // The recursive select makes rows n = 0 to 2499 with d = n / 8.0, v null when n % 100 is 7 and
    // "v" followed by n otherwise, and i = n.
    ASSERT_TRUE(db_->execute("with recursive s(n) as (select 0 union all select n + 1 from s "
                             "where n < " +
                             std::to_string(rows - 1) + ") insert into " + table +
                             " select n / 8.0, case when n % 100 = 7 then null else 'v' || n "
                             "end, n from s"));
    // Row 1500 gets a text of 3003 characters.
    ASSERT_TRUE(db_->execute("update " + table + " set v = '" + longText +
                             "' where i = " + std::to_string(longRow)));
    // One more row, i = 2500, with a null d, so 2501 rows are read in all.
    ASSERT_TRUE(db_->execute("insert into " + table + " values (null, 'last', " +
                             std::to_string(rows) + ")"));
    ASSERT_TRUE(db_->commit());

    std::unique_ptr<TableRows> read =
        db_->selectRows("select d, v, i from " + table + " order by i");
    ASSERT_TRUE(read);
    int row = 0;
    for (; read->next(); ++row) {
        SCOPED_TRACE(row);
        const int n = read->integer(2);
        ASSERT_EQ(n, row);
        if (n == rows) {
            // The last row's null d reads as 0.0.
            EXPECT_EQ(read->number(0), 0.0);
            EXPECT_EQ(read->text(1), "last");
            continue;
        }
        EXPECT_EQ(read->number(0), n / 8.0);
        EXPECT_EQ(read->number(2), n);
        // For n = 15, d is 1.875 and reads as 1.
        EXPECT_EQ(read->integer(0), n / 8) << "a real number read as an integer is truncated";
        // Row 1500 holds the long text, rows such as 7, 107 and 207 the null that reads as empty,
        // the rest "v" and their number.
        const std::string expected = n == longRow   ? longText
                                     : n % 100 == 7 ? ""
                                                    : "v" + std::to_string(n);
        EXPECT_EQ(read->text(1), expected);
        EXPECT_EQ(read->text(0), "") << "a number is no text";
        EXPECT_EQ(read->number(1), 0.0) << "a text is no number";
        EXPECT_EQ(read->number(3), 0.0) << "no such column";
    }
    // rows + 1 = 2501: every generated row plus the one added after.
    EXPECT_EQ(row, rows + 1);
    EXPECT_FALSE(read->failed());
    EXPECT_FALSE(read->next()) << "the rows stay at their end";
    // Releasing the rows ends the read, so the drop that follows is not held up by it.
    read.reset();
    EXPECT_TRUE(db_->execute("drop table " + table) && db_->commit()) << "the read has ended";
    dropAfterTest(table);

    const std::string sql = "select v from " + unusedName();
    // A select of a table that never existed gives no rows and a four-line report whose second
    // line is the statement.
    const std::string report = StderrOf([&] { EXPECT_EQ(db_->selectRows(sql), nullptr); });
    ASSERT_EQ(LinesOf(report).size(), 4u) << report;
    EXPECT_EQ(LinesOf(report)[1], sql);
}

// The reader of a dataset's table gives every value as the table holds it, whichever road
// it takes on the database: numbers with all their digits, texts with blanks, colons and
// any length, nulls as zero and empty.
TEST_P(DatabaseTest, TableReaderGivesEveryValueAsStored) {
    std::string table = createTable("d double precision, v text, i integer");
    const std::string longText = std::string(3000, 'y') + " : " + std::string(3000, 'z');
    // The doubles need all 17 significant digits or lie at the ends of the range, -1e300 and the
    // subnormal 2.5e-310, so EXPECT_EQ checks an exact round trip; the texts hold blanks, colons,
    // multibyte UTF-8 and 6003 characters.
    const std::vector<std::tuple<double, std::string, int>> rows = {
        {0.30000000000000004, "plain", 0},
        {-1e300, "a b:c 12:x ", 1},
        {123456.78901234567, "", 2},
        {0.1, "Zo\xc3\xab \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac", 3},
        {2.5e-310, longText, 4},
    };
    std::unique_ptr<PreparedStatement> insert(
        db_->prepare("insert into " + table + " (d, v, i) values (?, ?, ?)"));
    ASSERT_TRUE(insert);
    for (const auto& [d, v, i] : rows) {
        insert->setDouble(d, 0);
        insert->setString(v, 1);
        insert->setInt(i, 2);
        ASSERT_TRUE(insert->execute());
    }
    insert.reset();
    ASSERT_TRUE(db_->execute("insert into " + table + " values (null, null, 5)"));
    ASSERT_TRUE(db_->commit());

    TableReader reader(*db_);
    // Each column is a name and a flag, set here for the two numeric columns and clear for the
    // text one; values are read back by their place in this list, i at 0, v at 1, d at 2.
    TableSelect select{{{"i", true}, {"v", false}, {"d", true}}, " from " + table + " order by i"};
    std::unique_ptr<TableRows> read = reader.select(select);
    ASSERT_TRUE(read);
    for (const auto& [d, v, i] : rows) {
        ASSERT_TRUE(read->next());
        EXPECT_EQ(read->integer(0), i);
        EXPECT_EQ(read->number(2), d) << i;
        EXPECT_EQ(read->text(1), v) << i;
    }
    // The row of nulls, i = 5, reads as 0.0 and as empty text.
    ASSERT_TRUE(read->next());
    EXPECT_EQ(read->integer(0), 5);
    EXPECT_EQ(read->number(2), 0.0);
    EXPECT_EQ(read->text(1), "");
    EXPECT_FALSE(read->next());
    EXPECT_FALSE(read->failed());

    std::string report = StderrOf([&] {
        EXPECT_EQ(reader.select({{{"v", false}}, " from " + unusedName()}), nullptr);
    });
    // Only that a report appears is checked here, not its length.
    EXPECT_NE(report, "") << "a failed select is reported";
}

TEST_P(DatabaseTest, ResultSetOutlivesTheFacadesConnection) {
    std::string table = createTable("v integer");
    ASSERT_TRUE(db_->execute("insert into " + table + " values (5)"));
    ASSERT_TRUE(db_->commit());
    std::unique_ptr<ResultSet> rows(db_->query("select v from " + table));
    ASSERT_TRUE(rows);
    // The rows were fetched before the disconnect and can still be read after it.
    db_->disconnect();
    ASSERT_FALSE(rows->eof());
    rows->next();
    EXPECT_EQ(rows->getInt(0), 5);
    rows.reset();
    // connect() after a disconnect uses the stored settings.
    EXPECT_TRUE(db_->connect());
}

// --- prepared statements ---

TEST_P(DatabaseTest, PreparedInsertsStoreBoundValuesVerbatim) {
    const std::string injection = "x'); drop table t; --";
    // Batches of one send each row as it is executed; batches of two hold back the third row until
    // the commit sends it.
    for (int batchRows : {1, 2}) {
        std::string table =
            createTable("i integer, l bigint, f real, d double precision, v varchar(100)");
        std::unique_ptr<PreparedStatement> insert(db_->prepare(
            "insert into " + table + " (i, l, f, d, v) values (?, ?, ?, ?, ?)", batchRows));
        ASSERT_TRUE(insert);
        EXPECT_EQ(insert->parameterCount(), 5);
        // The texts are bound, not put into the SQL, so their quotes, backslashes and comment
        // markers must come back unchanged.
        const std::string texts[] = {injection, "O'Brien \\'; --", "C:\\data\\ \"x\""};
        // The SQLite driver reads a double through its text of 15 significant digits, so
        // the values hold no more.
        const double reals[] = {0.123456789012345, -1234.5678901234, 6.02214076e23};
        for (int i = 0; i < 3; ++i) {
            insert->setInt(i, 0);
            // 5000000000 is past the 32-bit range, so setLong and the bigint column must keep all
            // of it.
            insert->setLong(5000000000L + i, 1);
            // Multiples of 0.5 are exact in a float, so the equality below holds.
            insert->setFloat(0.5f * static_cast<float>(i), 2);
            insert->setDouble(reals[i], 3);
            insert->setString(texts[i], 4);
            EXPECT_TRUE(insert->execute());
        }
        EXPECT_TRUE(db_->commit());
        std::unique_ptr<ResultSet> rows(
            db_->query("select i, l, f, d, v from " + table + " order by i"));
        ASSERT_TRUE(rows);
        for (int i = 0; i < 3; ++i) {
            ASSERT_FALSE(rows->eof()) << "batch of " << batchRows;
            rows->next();
            EXPECT_EQ(rows->getInt(0), i);
            EXPECT_EQ(rows->getLong(1), 5000000000L + i);
            EXPECT_EQ(rows->getFloat(2), 0.5f * static_cast<float>(i));
            EXPECT_EQ(rows->getDouble(3), reals[i]);
            EXPECT_EQ(rows->getString(4), texts[i]);
        }
        EXPECT_TRUE(rows->eof());
        // The injection text did not run as SQL: the table still holds its three rows.
        EXPECT_EQ(countRows(*db_, table), 3) << "the table is intact";
    }
}

TEST_P(DatabaseTest, ParametersKeepTheirValuesUntilSetAgain) {
    std::string table = createTable("i integer, v varchar(10)");
    std::unique_ptr<PreparedStatement> insert(
        db_->prepare("insert into " + table + " (i, v) values (?, ?)", 3));
    ASSERT_TRUE(insert);
    // The text is set once and reused by all five rows.
    insert->setString("same", 1);
    for (int i = 0; i < 5; ++i) {
        insert->setInt(i, 0);
        EXPECT_TRUE(insert->execute());
    }
    // A parameter that changes its type sends the rows queued with the old one first.
    insert->setDouble(9.0, 0);
    // Rows 0 to 4 queue in batches of 3; the type change of parameter 0 sends the waiting rows
    // first, so 6 rows arrive with a largest i of 9.
    EXPECT_TRUE(insert->execute());
    insert.reset();
    std::unique_ptr<ResultSet> rows(
        db_->query("select count(*), min(v), max(v), max(i) from " + table));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_EQ(rows->getInt(0), 6);
    EXPECT_EQ(rows->getString(1), "same");
    EXPECT_EQ(rows->getString(2), "same");
    EXPECT_EQ(rows->getInt(3), 9);
}

TEST_P(DatabaseTest, RejectedRowOfABatchLosesOnlyItself) {
    std::string table = createTable("i integer not null unique, v varchar(10)");
    ASSERT_TRUE(db_->execute("insert into " + table + " values (-1, 'before')"));
    std::unique_ptr<PreparedStatement> insert(
        db_->prepare("insert into " + table + " (i, v) values (?, ?)", 4));
    ASSERT_TRUE(insert);
    // Batches of four: the first and the third hold a duplicate, and the first is sent
    // while the insert before it waits for the commit, the third while a transaction of
    // this statement's own rows is going on.
    const int values[] = {0, 1, 1, 3, 4, 5, 6, 7, 8, 9, 9, 11, 12};
    bool allStored = true;
    std::string report = StderrOf([&] {
        // The thirteen values form batches {0,1,1,3}, {4,5,6,7}, {8,9,9,11} and {12}, the last
        // sent by flush; the duplicates at positions 2 and 10 are rejected.
        for (int i : values) {
            insert->setInt(i, 0);
            insert->setString("row" + std::to_string(i), 1);
            // execute comes first in the expression, so every row is queued even after an earlier
            // failure.
            allStored = insert->execute() && allStored;
        }
        allStored = insert->flush() && allStored;
    });
    EXPECT_FALSE(allStored);
    std::vector<std::string> lines = LinesOf(report);
    // Two rejections give two five-line reports, each naming the rejected row's position.
    ASSERT_EQ(lines.size(), 10u) << report;
    EXPECT_EQ(lines[4], "row 2") << "the rejected rows, counted from 0";
    EXPECT_EQ(lines[9], "row 10");
    ASSERT_TRUE(db_->commit());
    // 11 stored values plus the row "before" make 12.
    EXPECT_EQ(countRows(*db_, table), 12);
    std::unique_ptr<ResultSet> rows(db_->query("select sum(i) from " + table));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_EQ(rows->getInt(0), -1 + 0 + 1 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 11 + 12);

    // A batch that fails while nothing else is pending is taken back with the transaction.
    std::string report2 = StderrOf([&] {
        for (int i : {20, 21, 21, 23}) {
            insert->setInt(i, 0);
            insert->execute();
        }
    });
    // The batch 20, 21, 21, 23 fills at four and is sent at once; its duplicate gives one
    // five-line report.
    EXPECT_EQ(LinesOf(report2).size(), 5u) << report2;
    ASSERT_TRUE(db_->commit());
    // 12 + 3 = 15: the batch's three distinct values are kept.
    EXPECT_EQ(countRows(*db_, table), 15);
}

TEST_P(DatabaseTest, QueuedRowsGoBeforeOtherStatementsAndARollbackDropsThem) {
    std::string table = createTable("i integer");
    std::unique_ptr<DatabaseFacade> other = connectAgain();
    std::unique_ptr<PreparedStatement> insert(
        db_->prepare("insert into " + table + " (i) values (?)", 100));
    ASSERT_TRUE(insert);
    auto queue = [&](int count) {
        for (int i = 0; i < count; ++i) {
            insert->setInt(i, 0);
            ASSERT_TRUE(insert->execute());
        }
    };
    queue(3);
    EXPECT_EQ(countRows(*db_, table), 3) << "a select sees the queued rows";
    queue(2);
    ASSERT_TRUE(db_->commit());
    EXPECT_EQ(countRows(*other, table), 5) << "a commit sends the queued rows";
    queue(4);
    ASSERT_TRUE(db_->rollback());
    // The four queued rows are dropped by the rollback, leaving 5.
    EXPECT_EQ(countRows(*db_, table), 5) << "a rollback drops them";
    queue(1);
    insert.reset();
    ASSERT_TRUE(db_->commit());
    EXPECT_EQ(countRows(*other, table), 6) << "deleting the statement sends them";
}

TEST_P(DatabaseTest, PreparedSelectBindsItsParameters) {
    std::string table = createTable("i integer, v varchar(40)");
    // A bound text is compared as a value, so the injection text matches only row 2, which holds
    // that very text, and not every row.
    const std::string injection = "x' or '1'='1";
    ASSERT_TRUE(db_->execute("insert into " + table + " values (1, 'x')"));
    ASSERT_TRUE(db_->execute("insert into " + table + " values (2, 'x'' or ''1''=''1')"));
    std::unique_ptr<PreparedStatement> select(
        db_->prepare("select i from " + table + " where v = ? order by i"));
    ASSERT_TRUE(select);
    auto matches = [&](const std::string& value) {
        select->setString(value, 0);
        std::unique_ptr<ResultSet> rows(select->executeQuery());
        std::vector<int> found;
        while (rows && !rows->eof()) {
            rows->next();
            found.push_back(rows->getInt(0));
        }
        return found;
    };
    EXPECT_EQ(matches(injection), std::vector<int>{2});
    EXPECT_EQ(matches("x"), std::vector<int>{1});
    EXPECT_EQ(matches("none"), std::vector<int>{});

    select->setString("x", 0);
    // While this result set is open the statement cannot run again: the next executeQuery fails
    // with a four-line report.
    std::unique_ptr<ResultSet> open(select->executeQuery());
    ASSERT_TRUE(open);
    std::string report = StderrOf([&] { EXPECT_EQ(select->executeQuery(), nullptr); });
    EXPECT_EQ(LinesOf(report).size(), 4u) << "a result set of the statement is still open";
    open.reset();
    // Once the open result set is gone, the statement runs again.
    EXPECT_EQ(matches("x"), std::vector<int>{1});
}

TEST_P(DatabaseTest, MisusedParametersAreReported) {
    std::string table = createTable("i integer, v varchar(10)");
    std::unique_ptr<PreparedStatement> insert(
        db_->prepare("insert into " + table + " (i, v) values (?, ?)"));
    ASSERT_TRUE(insert);
    // Only the first of the two parameters gets a value.
    insert->setInt(1, 0);
    std::string report = StderrOf([&] { EXPECT_FALSE(insert->execute()); });
    ASSERT_EQ(LinesOf(report).size(), 5u) << report;
    EXPECT_EQ(LinesOf(report)[1], "07002") << "a parameter without a value";
    // Index 2 is past the last parameter, which is 1.
    report = StderrOf([&] { insert->setInt(1, 2); });
    ASSERT_EQ(LinesOf(report).size(), 5u) << report;
    EXPECT_EQ(LinesOf(report)[1], "07009") << "no such parameter";
    // Neither failed call stored a row.
    EXPECT_EQ(countRows(*db_, table), 0);

    std::string sql = "insert into " + unusedName() + " (i) values (?)";
    report = StderrOf([&] {
        std::unique_ptr<PreparedStatement> broken(db_->prepare(sql));
        if (broken) { // some drivers check the statement only when it runs
            broken->setInt(1, 0);
            EXPECT_FALSE(broken->execute());
        }
    });
    // Whether prepare or execute is the call that fails, exactly one five-line report is written.
    EXPECT_EQ(LinesOf(report).size(), 5u) << report;
}

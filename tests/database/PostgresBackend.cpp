#include "DatabaseSuite.h"
#include "DatasetSuite.h"
#include "TestDatabases.h"

#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"
#include "basic/QuerySettings.h"
#include "database/ConnectionText.h"
#include "database/DatasetImporter.h"
#include "database/OdbcRowInserter.h"
#include "database/PackedRows.h"
#include "database/PostgresCopyRows.h"
#include "database/PostgresRowInserter.h"
#include "database/PostgresSession.h"
#include "database/TableReader.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

namespace {

Backend Postgres() {
    Backend backend;
    backend.name = "Postgres";
    backend.connectionText = [](const std::string&) { return PostgresConnectionText(); };
    backend.skipReason = kNoPostgresReason;
    backend.unreachableText = [](const std::string&) {
        return std::string("DRIVER=PostgreSQL Unicode;Server=127.0.0.1;Port=1;Database=postgres");
    };
    backend.binaryColumnType = "bytea";
    return backend;
}

std::string SessionState(DatabaseFacade& observer, int pid) {
    std::unique_ptr<PreparedStatement> statement(
        observer.prepare("select state from pg_stat_activity where pid = ?"));
    statement->setInt(pid, 0);
    std::unique_ptr<ResultSet> rows(statement->executeQuery());
    if (!rows || rows->eof())
        return "(no session)";
    rows->next();
    return rows->getString(0);
}

// Forwards every connection made to a port of its own on 127.0.0.1 to the given port there, as
// a tunnel to a server does, and counts them.
class PortForwarder {
public:
    explicit PortForwarder(int target) : target_(target) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        relay_ = std::thread([this] { relay(); });
    }
    ~PortForwarder() {
        stop_ = true;
        relay_.join();
        for (int fd : links_)
            if (fd >= 0)
                close(fd);
        close(listener_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    // links_ holds pairs: a client's socket, then its socket to the target.
    void relay() {
        while (!stop_) {
            std::vector<pollfd> watched{{listener_, POLLIN, 0}};
            for (int fd : links_)
                watched.push_back({fd, POLLIN, 0});
            if (poll(watched.data(), watched.size(), 50) <= 0)
                continue;
            for (size_t i = 1; i < watched.size(); ++i) {
                if (!(watched[i].revents & (POLLIN | POLLHUP)))
                    continue;
                char bytes[65536];
                const ssize_t read = recv(watched[i].fd, bytes, sizeof bytes, 0);
                const int other = links_[(i - 1) ^ 1];
                if (read > 0) {
                    send(other, bytes, static_cast<size_t>(read), MSG_NOSIGNAL);
                } else { // this side closed: the other is told, and this one watched no more
                    shutdown(other, SHUT_WR);
                    close(watched[i].fd);
                    links_[i - 1] = -1;
                }
            }
            if (watched[0].revents & POLLIN) {
                const int client = accept(listener_, nullptr, nullptr);
                const int server = socket(AF_INET, SOCK_STREAM, 0);
                const sockaddr_in address = Loopback(target_);
                connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address);
                links_.insert(links_.end(), {client, server});
                ++connections_;
            }
        }
    }

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> links_;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread relay_;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, DatabaseTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, DatasetTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });

// A server session must not stay in a transaction between reads: that would hold locks
// and old row versions for the whole run.
TEST_P(DatabaseTest, ReadsDoNotLeaveTheSessionIdleInTransaction) {
    std::string table = createTable("v integer");
    ASSERT_TRUE(db_->execute("insert into " + table + " values (1)"));
    ASSERT_TRUE(db_->execute("insert into " + table + " values (2)"));
    ASSERT_TRUE(db_->commit());
    std::unique_ptr<ResultSet> pidRows(db_->query("select pg_backend_pid()"));
    ASSERT_TRUE(pidRows);
    pidRows->next();
    int pid = pidRows->getInt(0);
    pidRows.reset();
    std::unique_ptr<DatabaseFacade> observer = connectAgain();
    EXPECT_EQ(SessionState(*observer, pid), "idle");

    std::unique_ptr<ResultSet> rows(db_->query("select v from " + table + " order by v"));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_EQ(SessionState(*observer, pid), "idle in transaction") << "a read still going on";
    rows.reset();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after deleting the result set";

    rows.reset(db_->query("select v from " + table));
    while (!rows->eof())
        rows->next();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after reading every row";
    rows.reset();

    StderrOf([&] {
        EXPECT_FALSE(db_->query("select v from " + unusedName()));
        EXPECT_FALSE(db_->execute("drop table " + unusedName()));
    });
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after failed statements";

    ASSERT_TRUE(db_->execute("insert into " + table + " values (3)"));
    rows.reset(db_->query("select v from " + table));
    rows.reset();
    EXPECT_EQ(SessionState(*observer, pid), "idle in transaction") << "a write waits for commit";
    ASSERT_TRUE(db_->commit());
    EXPECT_EQ(SessionState(*observer, pid), "idle");
}

// The data source's reads end with their rows: a session that shows a dataset stays idle
// between two drawings. The reads go over a session of the data source's own, which runs
// each of them as a transaction of its own, and leave the connection's session idle.
TEST_P(DatasetTest, IteratorsDoNotLeaveTheSessionIdleInTransaction) {
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(import(path)) << lastReport_;
    std::unique_ptr<OpenedDataset> dataset = openDescription(path);
    ASSERT_TRUE(dataset->loaded);
    std::unique_ptr<ResultSet> pidRows(db_->query("select pg_backend_pid()"));
    ASSERT_TRUE(pidRows);
    pidRows->next();
    const int pid = pidRows->getInt(0);
    pidRows.reset();
    std::unique_ptr<DatabaseFacade> observer = connectAgain();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after the import";

    QuerySettings settings;
    DimensionSet* all = &dataset->dimensions;
    std::unique_ptr<ItemIterator> columns = dataset->source->createColumnIterator(all, &settings);
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "the column iterator has read its rows";

    std::unique_ptr<ItemIterator> items =
        dataset->source->createItemIterator(all, &settings, false, false, 0, false, false);
    items->next();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "rows still to read";
    while (items->next()) {
    }
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after the last row";

    items = dataset->source->createItemIterator(all, &settings, false, false, 0, false, false);
    items->next();
    items.reset();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after deleting a part-read iterator";
}

// The binary copy gives every value as the packed texts through the ODBC driver do, to the
// bit: the special numbers, nulls, dates and texts of any kind.
TEST_P(DatabaseTest, CopiedRowsHoldTheValuesOfThePackedTexts) {
    const std::string table = createTable("k integer, d double precision, i integer, v text");
    ASSERT_TRUE(db_->execute(
        "insert into " + table +
        " values (0, 'NaN', 7, '12/31/2019'), (1, 'Infinity', -7, ''), (2, '-Infinity', null, "
        "'a b:c 12:x '), (3, '-0', 2147483647, null), (4, 4.9e-324, -2147483648, "
        "'Zo\xc3\xab \xe6\x9d\xb1'), (5, null, 0, repeat('y', 5000)), "
        "(6, 0.30000000000000004, 1, ' ')"));
    ASSERT_TRUE(db_->commit());
    std::shared_ptr<PostgresSession> session = PostgresSession::open(*db_);
    ASSERT_TRUE(session) << "a second session on the test server";

    const TableSelect select{{{"d", true}, {"i", true}, {"v", false}, {"k", true}},
                             " from " + table + " order by k"};
    std::unique_ptr<TableRows> copied = PostgresCopyRows::start(session, select);
    std::unique_ptr<TableRows> packedTexts = db_->selectRows(PackedRows::sql(select));
    ASSERT_TRUE(copied);
    ASSERT_TRUE(packedTexts);
    PackedRows packed(std::move(packedTexts), select);
    int rows = 0;
    while (packed.next()) {
        ASSERT_TRUE(copied->next()) << rows;
        const double expected = packed.number(0), read = copied->number(0);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(read)) << rows;
        else
            EXPECT_EQ(std::memcmp(&expected, &read, sizeof read), 0) << rows << ": " << read;
        EXPECT_EQ(copied->integer(1), packed.integer(1)) << rows;
        EXPECT_EQ(copied->text(2), packed.text(2)) << rows;
        EXPECT_EQ(copied->integer(3), rows);
        EXPECT_EQ(copied->text(0), "") << "a number column gives no text";
        EXPECT_EQ(copied->number(2), 0.0) << "a text column gives no number";
        ++rows;
    }
    EXPECT_EQ(rows, 7);
    EXPECT_FALSE(copied->next());
    EXPECT_FALSE(copied->failed());
    EXPECT_TRUE(session->idle());
}

// The data source's own session sees only what is committed: while the connection holds
// writes of its own, the reader reads through it.
TEST_P(DatabaseTest, TableReaderSeesTheConnectionsPendingWrites) {
    const std::string table = createTable("v integer");
    TableReader reader(*db_);
    const TableSelect select{{{"v", true}}, " from " + table};
    ASSERT_TRUE(db_->execute("insert into " + table + " values (1)"));
    std::unique_ptr<TableRows> rows = reader.select(select);
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->integer(0), 1);
    rows.reset();
    ASSERT_TRUE(db_->commit());
    rows = reader.select(select);
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->integer(0), 1);
}

// Rows left part-read do not stop the next read: a second select while they live reads
// through the connection, and once they are gone the session reads again.
TEST_P(DatabaseTest, CopyLeftPartReadLeavesTheSessionUsable) {
    const std::string table = createTable("v integer");
    ASSERT_TRUE(
        db_->execute("insert into " + table + " select g from generate_series(1, 200000) g"));
    ASSERT_TRUE(db_->commit());
    TableReader reader(*db_);
    const TableSelect select{{{"v", true}}, " from " + table};
    const auto count = [](TableRows& rows) {
        int read = 0;
        while (rows.next())
            ++read;
        EXPECT_FALSE(rows.failed());
        return read;
    };
    std::unique_ptr<TableRows> partRead = reader.select(select);
    ASSERT_TRUE(partRead && partRead->next());
    std::unique_ptr<TableRows> meanwhile = reader.select(select);
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(count(*meanwhile), 200000);
    partRead.reset();
    std::unique_ptr<TableRows> again = reader.select(select);
    ASSERT_TRUE(again);
    EXPECT_EQ(count(*again), 200000);
}

// The server's reason for a failed copy reaches the command, and the failure is written in
// the four lines of a failed select.
TEST_P(DatabaseTest, FailedCopyIsReportedWithTheServersReason) {
    std::shared_ptr<PostgresSession> session = PostgresSession::open(*db_);
    ASSERT_TRUE(session);
    const TableSelect select{{{"v", true}}, " from " + unusedName()};
    FailureCollector why;
    const std::string report =
        StderrOf([&] { EXPECT_EQ(PostgresCopyRows::start(session, select), nullptr); });
    ASSERT_EQ(LinesOf(report).size(), 4u) << report;
    EXPECT_THAT(LinesOf(report)[0], ::testing::HasSubstr("does not exist"));
    EXPECT_EQ(LinesOf(report)[1], PostgresCopyRows::sql(select));
    EXPECT_EQ(LinesOf(report)[2], "42P01");
    EXPECT_THAT(why.text(), ::testing::HasSubstr("does not exist"));
    EXPECT_TRUE(session->idle()) << "ready for the next copy";
}

// A connection through a tunnel: the second session logs on where the connection did, not at
// the port the server itself listens on, which may be another server's on this machine.
TEST_P(DatabaseTest, SecondSessionLogsOnWhereTheConnectionDid) {
    PortForwarder tunnel(std::stoi(AttributeValue(connectionText_, "Port")));
    DatabaseFacade tunnelled(WithAttribute(connectionText_, "Port", std::to_string(tunnel.port())),
                             "", "");
    ASSERT_TRUE(tunnelled.isConnected());
    ASSERT_EQ(tunnel.connections(), 1);
    EXPECT_TRUE(PostgresSession::open(tunnelled));
    EXPECT_EQ(tunnel.connections(), 2) << "the second session through the tunnel";
}

// A data source defined by name in odbc.ini gets its second session as a connection text does.
TEST_P(DatabaseTest, NamedDataSourceGetsASessionOfItsOwn) {
    const std::string ini = folder_ + "/odbc.ini";
    std::ofstream(ini) << "[nurk_copy_test]\nDriver = PostgreSQL Unicode\nServername = "
                       << AttributeValue(connectionText_, "Server")
                       << "\nPort = " << AttributeValue(connectionText_, "Port")
                       << "\nDatabase = " << AttributeValue(connectionText_, "Database")
                       << "\nUsername = " << AttributeValue(connectionText_, "Uid") << "\n";
    setenv("ODBCINI", ini.c_str(), 1);
    DatabaseFacade named("nurk_copy_test", "", "");
    EXPECT_TRUE(named.isConnected());
    EXPECT_TRUE(named.isConnected() && PostgresSession::open(named)) << "the definition's port";
    unsetenv("ODBCINI");
}

namespace {

struct OwnedDimensionSet {
    DimensionSet set;
    ~OwnedDimensionSet() { set.deleteDimensions(); }
};

// The rows of two tables of the importer's shape that differ in a value (numbers to the bit),
// matched by itemID; -1 when it cannot be told. numbers tells the number columns t<i> apart.
long RowsThatDiffer(DatabaseFacade& db, const std::string& one, const std::string& other,
                    const std::vector<bool>& numbers, bool compareRandom) {
    std::string differs = "a.description is distinct from b.description";
    const auto compare = [&](const std::string& column, bool number) {
        differs += number ? " or float8send(a." + column + ") is distinct from float8send(b." +
                                column + ")"
                          : " or a." + column + " is distinct from b." + column;
    };
    for (size_t i = 0; i < numbers.size(); ++i)
        compare("t" + std::to_string(i), numbers[i]);
    if (compareRandom)
        compare("randomColumn", true);
    std::unique_ptr<ResultSet> rows(db.query("select count(*) from " + one + " a full join " +
                                             other + " b using (itemID) where " + differs));
    if (!rows || rows->eof())
        return -1;
    rows->next();
    return static_cast<long>(rows->getDouble(0));
}

} // namespace

// The copy stores every value as the inserts through the driver do, to the bit: NaN of either
// sign and of any payload, infinities, zeros of both signs, denormal and extreme numbers; texts
// empty, blank, of one space, with the copy's own escapes, quotes, tabs and line breaks, UTF-8,
// long; the description null when the items have no names.
TEST_P(DatabaseTest, CopiedImportRowsHoldTheValuesOfTheInsertsThroughTheDriver) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    uint64_t payloadBits = 0x7ff8000000abcdefULL;
    double payload;
    std::memcpy(&payload, &payloadBits, sizeof payload);
    const std::vector<double> numbers = {nan,
                                         -nan,
                                         payload,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         0.0,
                                         -0.0,
                                         std::numeric_limits<double>::denorm_min(),
                                         -std::numeric_limits<double>::denorm_min(),
                                         2.2250738585072009e-308,
                                         std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::max(),
                                         -std::numeric_limits<double>::max(),
                                         0.30000000000000004,
                                         123456789.12345679,
                                         -1e-300};
    const std::vector<std::string> texts = {"",
                                            " ",
                                            "  two  blanks  ",
                                            "12/31/2019",
                                            "NULL",
                                            "\\N",
                                            "\\.",
                                            "q\"uote's {brace} back\\slash",
                                            "tab\there\rline\nbreak",
                                            "Zo\xc3\xab \xe6\x9d\xb1 \xf0\x9f\x98\x80",
                                            std::string(100000, 'y'),
                                            "'); drop table x; --"};
    OwnedDimensionSet dimensions;
    std::istringstream described("x\nN: kind\nT: when\ny\n0 1 5\na (0)\n"
                                 "01/01/2000 01/01/2001 5\n0 1 5\n");
    ASSERT_TRUE(dimensions.set.read(described, 4));
    const int rows = 60;
    for (bool hasNames : {false, true}) {
        SCOPED_TRACE(hasNames ? "with names" : "without names");
        const auto fill = [&](RowInserter& inserter, const std::string& table) {
            ASSERT_TRUE(inserter.execute(DatasetImporter::createTableSql(table, dimensions.set)));
            dropAfterTest(table);
            ASSERT_TRUE(inserter.prepare(table, dimensions.set, hasNames));
            for (int row = 0; row < rows; ++row) {
                const size_t at = static_cast<size_t>(row);
                inserter.setNumber(0, numbers[at % numbers.size()]);
                inserter.setText(1, texts[at % texts.size()]);
                inserter.setText(2, texts[(at + 5) % texts.size()]);
                inserter.setNumber(3, numbers[(at * 7) % numbers.size()]);
                ASSERT_TRUE(inserter.endRow(row, numbers[(at + 3) % numbers.size()],
                                            texts[(at + 1) % texts.size()]));
            }
            ASSERT_TRUE(inserter.finish());
            ASSERT_TRUE(inserter.commit());
        };
        const std::string driven = unusedName(), copied = unusedName();
        {
            OdbcRowInserter throughDriver(*db_);
            fill(throughDriver, driven);
        }
        std::unique_ptr<PostgresRowInserter> copying;
        const std::string report = StderrOf([&] { copying = PostgresRowInserter::open(*db_); });
        ASSERT_TRUE(copying) << report;
        EXPECT_EQ(report, "");
        fill(*copying, copied);
        copying.reset();

        EXPECT_EQ(countRows(*db_, copied), rows);
        EXPECT_EQ(RowsThatDiffer(*db_, driven, copied, {true, false, false, true}, true), 0);
        std::unique_ptr<ResultSet> read(db_->query(
            "select t1, description, (float8send(t0) = float8send('-0'::float8))::integer from " +
            copied + " order by itemID"));
        ASSERT_TRUE(read);
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE(row);
            ASSERT_FALSE(read->eof());
            read->next();
            const size_t at = static_cast<size_t>(row);
            EXPECT_EQ(read->getString(0), texts[at % texts.size()]);
            EXPECT_EQ(read->isNull(1), !hasNames);
            if (hasNames) {
                EXPECT_EQ(read->getString(1), texts[(at + 1) % texts.size()]);
            }
            const double number = numbers[at % numbers.size()];
            if (number == 0.0) {
                EXPECT_EQ(read->getInt(2), std::signbit(number) ? 1 : 0) << "the zero's sign";
            }
        }
    }
}

// The table name of a copy is checked before it is written into the statement, and a
// failed copy is reported with the server's reason and rolls back the whole transaction.
TEST_P(DatabaseTest, CopyIntoAnUnsafeOrMissingTableFailsAndLeavesNothing) {
    OwnedDimensionSet dimensions;
    std::istringstream described("x\n0 1 5\n");
    ASSERT_TRUE(dimensions.set.read(described, 1));
    std::unique_ptr<PostgresRowInserter> copying = PostgresRowInserter::open(*db_);
    ASSERT_TRUE(copying);
    const std::string made = unusedName();
    dropAfterTest(made);
    ASSERT_TRUE(copying->execute(DatasetImporter::createTableSql(made, dimensions.set)));
    FailureCollector why;
    std::string report = StderrOf(
        [&] { EXPECT_FALSE(copying->prepare(made + "; drop table x", dimensions.set, false)); });
    EXPECT_THAT(report, ::testing::HasSubstr("is not a plain SQL name"));
    const std::string missing = unusedName();
    report = StderrOf([&] { EXPECT_FALSE(copying->prepare(missing, dimensions.set, false)); });
    ASSERT_EQ(LinesOf(report).size(), 5u) << report;
    EXPECT_EQ(LinesOf(report)[1], "42P01");
    EXPECT_EQ(LinesOf(report)[3], PostgresRowInserter::copySql(missing, 1, false));
    EXPECT_THAT(why.text(), ::testing::HasSubstr("does not exist"));
    copying.reset();
    StderrOf([&] { EXPECT_EQ(countRows(*db_, made), -1) << "the table is taken back"; });
}

// A dataset imported through a connection whose second session would not meet the same
// search path goes in through the driver, saying so in one line, with the rows that the copy
// makes: the numbers of the file to the bit (a flat file holds no NaN nor infinity: the row
// reader refuses them), dates, UTF-8 and long names.
TEST_P(DatasetTest, ImportWithoutASecondSessionGoesThroughTheDriverWithTheSameRows) {
    const std::string name(3000, 'n');
    const std::string path =
        writeDataFile("3 9 images\nx\nT: when\ny\n*\n01/01/2000 01/01/2001 5\n*\n"
                      "a 2.5e-310 01/01/2000 -0\n"
                      "b 9e307 06/30/2000 4.9e-324\n"
                      "c -9e307 01/01/2001 2.2250738585072014e-308\n"
                      "Zo\xc3\xab\xe6\x9d\xb1 1.7976931348623157e308 12/31/2000 -1e-320\n" +
                      name +
                      " -1.7976931348623157e308 01/01/2000 0.30000000000000004\n"
                      "d 0 01/01/2000 -0.0\n"
                      "e 1e-300 01/01/2000 123456789.12345679\n"
                      "f -0 01/01/2000 1\n"
                      "g 5 01/01/2000 2\n");
    ASSERT_TRUE(import(path)) << lastReport_;
    EXPECT_THAT(lastReport_, ::testing::Not(::testing::HasSubstr("through the ODBC driver")));
    const std::string copied = DescribedTable(path);
    const std::string kept = unusedName();
    ASSERT_TRUE(db_->execute("alter table " + copied + " rename to " + kept));
    ASSERT_TRUE(db_->execute("alter index ix_" + copied + " rename to ix_" + kept));
    ASSERT_TRUE(db_->commit());
    dropAfterTest(kept);

    DatabaseFacade otherPath(
        WithAttribute(connectionText_, "ConnSettings", "set search_path to public"), "", "");
    ASSERT_TRUE(otherPath.isConnected());
    std::string report;
    bool imported = false;
    report = StderrOf([&] { imported = DatasetImporter().import(otherPath, path, true); });
    ASSERT_TRUE(imported) << report;
    EXPECT_EQ(report, "The rows are imported through the ODBC driver: a second session on the "
                      "server does not meet the same database, user and search path.\n");
    EXPECT_EQ(RowsThatDiffer(*db_, kept, DescribedTable(path), {true, false, true}, false), 0);
    EXPECT_EQ(countRows(*db_, kept), 9);
}

#include "DatabaseSuite.h"
#include "DatasetSuite.h"
#include "TestDatabases.h"

#include "basic/FailureReasons.h"
#include "basic/QuerySettings.h"
#include "database/ConnectionText.h"
#include "database/DatasetImporter.h"
#include "database/PackedRows.h"
#include "database/PostgresCopyRows.h"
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

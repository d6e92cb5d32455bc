// The PostgreSQL test server stopped under a read and under an import, and started again.

#include "DatasetSuite.h"
#include "InterruptedImport.h"
#include "TestDatabases.h"

#include "basic/FailureReasons.h"
#include "basic/QuerySettings.h"
#include "database/ConnectionPrompt.h"
#include "database/DatabaseDataSource.h"
#include "database/DatasetImporter.h"

#include <gmock/gmock.h>

#include <cstdlib>

using ::testing::HasSubstr;

namespace {

// Runs nurk_pg_server of scripts/pg-cluster.sh on the cluster the test run started.
bool Server(const char* command) {
    const std::string line = std::string("bash -c 'source \"") + NURK_SOURCE_DIR +
                             "/scripts/pg-cluster.sh\" && nurk_pg_server " + command + "'";
    return std::system(line.c_str()) == 0;
}

// Stops the server for a test and starts it again at the latest when the test ends, so that
// the tests after it find it running.
class StoppedServer {
public:
    bool stop() { return stopped_ = Server("stop"); }
    bool start() {
        if (stopped_)
            stopped_ = !Server("start");
        return !stopped_;
    }
    ~StoppedServer() { start(); }

private:
    bool stopped_ = false;
};

class LostServerTest : public DatasetTest {
protected:
    void SetUp() override {
        DatasetTest::SetUp();
        if (IsSkipped())
            return;
        if (!std::getenv("NURK_PG_DIR") || !std::getenv("NURK_PG_PORT"))
            GTEST_SKIP() << "NURK_PG_DIR and NURK_PG_PORT are not set: no server to stop";
    }
};

} // namespace

// The suites' own tests run in the other pg binary; this one has the fixtures only.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DatabaseTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DatasetTest);

INSTANTIATE_TEST_SUITE_P(Postgres, LostServerTest,
                         ::testing::Values(Backend{
                             "Postgres",
                             [](const std::string&) { return PostgresConnectionText(); },
                             kNoPostgresReason,
                             {},
                             "bytea"}),
                         [](const auto& info) { return info.param.name; });

TEST_P(LostServerTest, ServerStoppedDuringAReadIsNoticedOnceAndTheNextOpenConnectsAgain) {
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(import(path)) << lastReport_;
    StoppedServer server;
    InterruptingFeedback feedback(0, [] { return true; });
    {
        std::unique_ptr<OpenedDataset> dataset = openDescription(path);
        ASSERT_TRUE(dataset->loaded);
        QuerySettings settings;
        std::unique_ptr<ItemIterator> items = dataset->source->createItemIterator(
            &dataset->dimensions, &settings, false, false, 0, false, false);
        ASSERT_NE(items->next(), nullptr);
        ASSERT_TRUE(server.stop());
        StderrOf([&] {
            while (items->next()) {
            }
            // Each drawing reads again.
            for (int draw = 0; draw < 3; ++draw)
                dataset->source->createColumnIterator(&dataset->dimensions, &settings)->next();
        });
    }
    EXPECT_FALSE(db_->isConnected());
    ASSERT_EQ(feedback.messages().size(), 1u) << "one message, however many reads fail";
    EXPECT_THAT(feedback.messages()[0], HasSubstr("connection to the database was lost"));

    // While the server is down the settings fail, so the user is asked.
    int prompts = 0;
    SetConnectionPrompt([&](DatabaseFacade&) { ++prompts; });
    {
        FailureCollector why;
        StderrOf([&] { EXPECT_FALSE(EnsureConnected(*db_)); });
        EXPECT_THAT(why.text(), HasSubstr("There is no connection to the database"));
    }
    SetConnectionPrompt({});
    EXPECT_EQ(prompts, 1);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(EnsureConnected(*db_));
    std::unique_ptr<OpenedDataset> reopened = openDescription(path);
    ASSERT_TRUE(reopened->loaded);
    EXPECT_EQ(countRows(*db_, static_cast<DatabaseDataSource&>(*reopened->source).tableName()),
              392);
}

TEST_P(LostServerTest, ServerStoppedDuringAnImportLeavesNothingAndTheNextImportWorks) {
    const int rows = 5000;
    const std::string path = writeDataFile(GeneratedDataset(rows, false));
    StoppedServer server;
    FailureCollector why;
    {
        // The second report comes after the first thousand rows.
        InterruptingFeedback stop(2, [&] { return server.stop(); });
        EXPECT_FALSE(import(path));
        EXPECT_TRUE(stop.messages().empty()) << "the open's message box says it";
    }
    EXPECT_FALSE(db_->isConnected());
    EXPECT_THAT(why.text(), HasSubstr("connection to the database was lost"));
    EXPECT_THAT(why.text(), HasSubstr("Import of " + path + " failed"));

    ASSERT_TRUE(server.start());
    StderrOf([&] { EXPECT_TRUE(EnsureConnected(*db_)); });
    EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
    EXPECT_FALSE(FileExists(DatasetImporter::descriptionPathFor(path)));
    EXPECT_FALSE(FileExists(DatasetImporter::distancePathFor(path)));
    ASSERT_TRUE(import(path)) << lastReport_;
    EXPECT_EQ(countRows(*db_, DatasetImporter::tableNameFor(path)), rows);
}

// A server restarted between two commands has dropped the connection without a word: the
// first command after it finds that out with one look and connects again, saying nothing, so
// that the open goes on.
TEST_P(LostServerTest, TheFirstCommandAfterARestartOfTheServerConnectsAgainAndGoesOn) {
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(import(path)) << lastReport_;
    {
        StoppedServer server;
        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start());
    }
    ASSERT_TRUE(db_->isConnected()) << "nothing has found the connection lost yet";
    InterruptingFeedback feedback(0, [] { return true; });
    FailureCollector why;
    StderrOf([&] { EXPECT_TRUE(EnsureConnected(*db_)); });
    EXPECT_TRUE(why.empty()) << why.text();
    EXPECT_TRUE(feedback.messages().empty()) << feedback.messages()[0];
    std::unique_ptr<OpenedDataset> reopened = openDescription(path);
    ASSERT_TRUE(reopened->loaded);
    EXPECT_EQ(countRows(*db_, DescribedTable(path)), 392);
}

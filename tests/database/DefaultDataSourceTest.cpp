// The embedded default database: scripts/odbc-data-source.sh defines the data source that the
// built-in connection settings name, and a facade made with those settings connects to it.

#include "database/DatabaseFacade.h"
#include "database/ResultSet.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the script's function in a shell with the given home and data folders.
struct Preparation {
    // Stays -1 when popen fails; otherwise it holds pclose's status, which is 0 only when the
    // shell exited with 0, and that is what the tests compare against.
    int status = -1;
    std::string odbcIni; // as the function exported it
};

Preparation Prepare(const std::string& home, const std::string& dataHome) {
    // The empty ODBCINI= keeps an inherited value out of the shell, so whatever printf writes is
    // only what the function exported. An empty dataHome passes XDG_DATA_HOME as empty.
    const std::string command = "HOME='" + home + "' XDG_DATA_HOME='" + dataHome +
                                "' ODBCINI= bash -c '. " NURK_SOURCE_DIR
                                "/scripts/odbc-data-source.sh && nurk_prepare_data_source && "
                                "printf %s \"$ODBCINI\"'";
    Preparation result;
    FILE* shell = popen(command.c_str(), "r");
    if (!shell)
        return result;
    char buffer[4096];
    // Reads until fread returns 0, so output longer than the buffer is appended piece by piece.
    // printf %s adds no newline, so the text compares directly with a path.
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, shell)) > 0;)
        result.odbcIni.append(buffer, read);
    result.status = pclose(shell);
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DefaultDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so after the call pattern holds the name of the
        // folder it made.
        char pattern[] = "/tmp/nurk-dsn-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        home_ = root_ + "/home";
        std::filesystem::create_directory(home_);
    }
    void TearDown() override {
        // The tests setenv ODBCINI for the facade. Unsetting it here stops later tests from
        // reading a definition in the folder that is removed next.
        unsetenv("ODBCINI");
        std::filesystem::remove_all(root_);
    }

    std::string root_;
    std::string home_;
};

TEST_F(DefaultDataSourceTest, DefaultSettingsConnectToTheEmbeddedDatabase) {
    struct Case {
        const char* what;
        std::string dataHome; // empty: the script falls back to ~/.local/share
        std::string folder;   // where the data source is defined
    };
    const Case cases[] = {
        {"with XDG_DATA_HOME", root_ + "/data", root_ + "/data/nurk"},
        {"without XDG_DATA_HOME", "", home_ + "/.local/share/nurk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new facade and data folder under the same home, so the second case
        // shows the fallback without the first case's folder in the way.
        const Preparation prepared = Prepare(home_, c.dataHome);
        ASSERT_EQ(prepared.status, 0);
        EXPECT_EQ(prepared.odbcIni, c.folder + "/odbc.ini");
        // Set before the facade is built, because isConnected is checked right after construction
        // with no connect call.
        setenv("ODBCINI", prepared.odbcIni.c_str(), 1);

        DatabaseFacade facade;
        EXPECT_EQ(facade.settings().dataSourceName, "oracle_zarn");
        EXPECT_EQ(facade.settings().userName, "");
        ASSERT_TRUE(facade.isConnected());
        ASSERT_TRUE(facade.execute("create table kept (v integer)"));
        ASSERT_TRUE(facade.execute("insert into kept values (7)"));
        ASSERT_TRUE(facade.commit());
        // The file appearing in the expected folder shows that the commit reached the database the
        // script defined, not some other one.
        EXPECT_TRUE(std::filesystem::is_regular_file(c.folder + "/nurk.sqlite"));
    }
}

TEST_F(DefaultDataSourceTest, AnEditedDefinitionIsKept) {
    const std::string dataHome = root_ + "/data";
    ASSERT_EQ(Prepare(home_, dataHome).status, 0);
    const std::string ini = dataHome + "/nurk/odbc.ini";
    const std::string edited = "[oracle_zarn]\nDriver=SQLite3\nDatabase=" + root_ + "/mine.db\n";
    // Overwrites the generated definition so that it points at root_/mine.db. The second Prepare
    // must leave these bytes unchanged.
    std::ofstream(ini) << edited;

    const Preparation again = Prepare(home_, dataHome);
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(ReadFile(ini), edited);
    setenv("ODBCINI", again.odbcIni.c_str(), 1);
    DatabaseFacade facade;
    ASSERT_TRUE(facade.isConnected());
    ASSERT_TRUE(facade.execute("create table t (v integer)"));
    ASSERT_TRUE(facade.commit());
    // mine.db exists only if the facade connected through the edited definition.
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/mine.db"));
}

// A user who defined the data source in their own odbc.ini keeps it: nothing is written or
// exported.
TEST_F(DefaultDataSourceTest, TheUsersOwnDefinitionIsLeftAlone) {
    std::ofstream(home_ + "/.odbc.ini") << "[oracle_zarn]\nDriver=SQLite3\nDatabase=x.db\n";
    const Preparation prepared = Prepare(home_, root_ + "/data");
    ASSERT_EQ(prepared.status, 0);
    // An empty text means ODBCINI was not exported, and the absent folder means nothing was
    // written.
    EXPECT_EQ(prepared.odbcIni, "");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/data/nurk"));
}

} // namespace

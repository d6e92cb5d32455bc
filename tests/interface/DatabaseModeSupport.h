#pragma once

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

class DataManager;

// The two ways a window test opens its datasets: from the flat files themselves, or as the
// program does by default, through its embedded SQLite database, into which a flat file is
// imported (beside it: its .db description and .cov distances) before its items are read back
// from the table. A test that runs in both is parameterised by DataMode:
//
//   class MyTest : public testing::TestWithParam<DataMode> {
//       void SetUp() override {
//           StartInFileMode(session);
//           database.start(*session.dataManager(), GetParam());
//           ASSERT_TRUE(database.ready());
//       }
//       void TearDown() override { database.stop(); ... session.stop(); }
//       AppSession session;
//       DataModeScope database;
//   };
//   INSTANTIATE_TEST_SUITE_P(BothModes, MyTest, AllDataModes(), DataModeName);
enum class DataMode { FlatFiles, EmbeddedDatabase };

inline auto AllDataModes() {
    return testing::Values(DataMode::FlatFiles, DataMode::EmbeddedDatabase);
}
// "FlatFiles" or "EmbeddedDatabase": the suffix of a parameterised test's name.
std::string DataModeName(const testing::TestParamInfo<DataMode>& info);

// The data manager in a data mode: in database mode on a fresh SQLite database file of its
// own (DRIVER=SQLite3;Database=<temporary file>), connected from start() until stop(), which
// closes the open dataset and goes back to file mode; the file goes with the scope. In file
// mode nothing changes. Stop it while the data manager and its displays still live.
class DataModeScope {
public:
    DataModeScope() = default;
    ~DataModeScope() { stop(); }
    DataModeScope(const DataModeScope&) = delete;
    DataModeScope& operator=(const DataModeScope&) = delete;

    void start(DataManager& data, DataMode mode);
    void stop();
    // False when the database mode was asked for and the data manager could not connect.
    bool ready() const { return ready_; }
    bool inDatabase() const { return data_ != nullptr; }

private:
    TempFolder folder_;
    DataManager* data_ = nullptr;
    bool ready_ = false;
};

/*
 * DataModeScope puts a DataManager into embedded SQLite mode on a temporary file and takes it back
 * out. The settings loader is in place only while start() connects.
 */
#include "DatabaseModeSupport.h"

#include "database/DatabaseSettings.h"
#include "manager/DataManager.h"

std::string DataModeName(const testing::TestParamInfo<DataMode>& info) {
    return info.param == DataMode::EmbeddedDatabase ? "EmbeddedDatabase" : "FlatFiles";
}

void DataModeScope::start(DataManager& data, DataMode mode) {
    // Stopping first lets a second start() drop an earlier connection.
    stop();
    ready_ = mode == DataMode::FlatFiles;
    if (ready_)
        return;
    // The facade takes its settings once, when it is made; a reconnection uses the same.
    const std::string file = folder_.path("embedded.sqlite");
    SetDatabaseSettingsLoader([file] {
        DatabaseSettings settings;
        settings.dataSourceName = "DRIVER=SQLite3;Database=" + file + ";Timeout=5000";
        return settings;
    });
    // data_ is set only when the connection held, so stop() switches back only a manager that
    // really connected.
    ready_ = data.setUseDatabase(true) && data.usesDatabase();
    SetDatabaseSettingsLoader({});
    if (ready_)
        data_ = &data;
}

void DataModeScope::stop() {
    if (data_)
        data_->setUseDatabase(false);
    data_ = nullptr;
    ready_ = false;
}

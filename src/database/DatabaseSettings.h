#pragma once

#include <functional>
#include <string>

// The database connection settings. The data source is an ODBC data source name or a
// connection text ("DRIVER=SQLite3;Database=..."). The password is kept for the run only.
struct DatabaseSettings {
    static constexpr const char* DefaultDataSourceName = "oracle_zarn";

    std::string dataSourceName = DefaultDataSourceName;
    std::string userName;
    std::string password;
};

// Where the settings of a run come from. The application installs a loader that reads
// the settings it keeps between runs; without one the built-in defaults apply.
using DatabaseSettingsLoader = std::function<DatabaseSettings()>;
void SetDatabaseSettingsLoader(DatabaseSettingsLoader loader);

// The installed loader's settings, or the built-in defaults.
DatabaseSettings LoadDatabaseSettings();

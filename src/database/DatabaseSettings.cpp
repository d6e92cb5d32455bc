/*
 * Keeps one process-wide settings loader, installed once and called for each load.
 */
#include "database/DatabaseSettings.h"

namespace {

DatabaseSettingsLoader& InstalledLoader() {
    // Empty until SetDatabaseSettingsLoader runs, so defaults apply.
    static DatabaseSettingsLoader loader;
    return loader;
}

} // namespace

void SetDatabaseSettingsLoader(DatabaseSettingsLoader loader) {
    InstalledLoader() = std::move(loader);
}

DatabaseSettings LoadDatabaseSettings() {
    const DatabaseSettingsLoader& loader = InstalledLoader();
    return loader ? loader() : DatabaseSettings{};
}

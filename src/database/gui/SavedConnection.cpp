#include "database/gui/SavedConnection.h"

#include <wx/confbase.h>

namespace {

const char* const kDataSourceKey = "/Database/DataSourceName";
const char* const kUserNameKey = "/Database/UserName";

} // namespace

DatabaseSettings ReadSavedConnection(wxConfigBase& config) {
    DatabaseSettings settings;
    wxString value;
    if (config.Read(kDataSourceKey, &value) && !value.empty())
        settings.dataSourceName = value.utf8_string();
    if (config.Read(kUserNameKey, &value))
        settings.userName = value.utf8_string();
    return settings;
}

void SaveConnection(wxConfigBase& config, const DatabaseSettings& settings) {
    config.Write(kDataSourceKey, wxString::FromUTF8(settings.dataSourceName));
    config.Write(kUserNameKey, wxString::FromUTF8(settings.userName));
    config.Flush();
}

/*
 * Keeps the data source name and user name in the toolkit's configuration, and installs as that
 * configuration a settings file readable only by its owner. PrivateSettingsFile narrows the umask.
 * Each Flush creates the folder with mode 0700 and narrows an existing file to 0600 before
 * writing.
 */
#include "database/gui/SavedConnection.h"

#include "database/ConnectionText.h"

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/filename.h>

#include <sys/stat.h>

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
    const std::string& source = settings.dataSourceName;
    // Only a text that IsConnectionText accepts has its password removed; any other name is stored
    // as given.
    const std::string kept = IsConnectionText(source) ? WithoutPassword(source) : source;
    config.Write(kDataSourceKey, wxString::FromUTF8(kept));
    config.Write(kUserNameKey, wxString::FromUTF8(settings.userName));
    config.Flush();
}

PrivateSettingsFile::PrivateSettingsFile(const std::string& path)
    : wxFileConfig("", "", wxString::FromUTF8(path), "", wxCONFIG_USE_LOCAL_FILE), path_(path) {
    // Files the base class creates get no permissions for group or others.
    SetUmask(0077);
}

// The base class's destructor would flush without making the folder.
PrivateSettingsFile::~PrivateSettingsFile() {
    Flush();
}

bool PrivateSettingsFile::Flush(bool currentOnly) {
    const wxFileName file(wxString::FromUTF8(path_));
    // wxPATH_MKDIR_FULL also creates any missing parent folders, each with mode 0700.
    if (!file.DirExists() && !wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL))
        return false;
    // A file from before keeps its mode when it is replaced, so it is narrowed first.
    if (file.FileExists())
        chmod(path_.c_str(), S_IRUSR | S_IWUSR);
    return wxFileConfig::Flush(currentOnly);
}

void InstallSettingsFile() {
    const wxString path =
        wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE);
    // Set returns the configuration it replaces, which is deleted here.
    delete wxConfigBase::Set(new PrivateSettingsFile(path.utf8_string()));
}

#pragma once

#include "database/DatabaseSettings.h"

#include <wx/fileconf.h>

#include <string>

class wxConfigBase;

// The data source name and user name kept between runs in a configuration; the password
// never is, in any form: it is given for the run, or left to the ODBC data source
// definition, and a connection text is kept without its password attributes.
DatabaseSettings ReadSavedConnection(wxConfigBase& config);
void SaveConnection(wxConfigBase& config, const DatabaseSettings& settings);

// A settings file that only its owner may read (mode 0600), written into its folder even
// when that folder does not exist yet.
class PrivateSettingsFile : public wxFileConfig {
public:
    explicit PrivateSettingsFile(const std::string& path);
    ~PrivateSettingsFile() override;

    bool Flush(bool currentOnly = false) override;

private:
    std::string path_;
};

// Makes the user's settings file (~/.config/<application name>.conf, or under
// $XDG_CONFIG_HOME) the toolkit's configuration for the rest of the run, as a
// PrivateSettingsFile. The application calls it once its name and file layout are set.
void InstallSettingsFile();

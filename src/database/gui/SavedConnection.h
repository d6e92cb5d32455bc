#pragma once

#include "database/DatabaseSettings.h"

class wxConfigBase;

// The data source name and user name kept between runs in a configuration; the password
// never is (it is given for the run, or left to the ODBC data source definition).
DatabaseSettings ReadSavedConnection(wxConfigBase& config);
void SaveConnection(wxConfigBase& config, const DatabaseSettings& settings);

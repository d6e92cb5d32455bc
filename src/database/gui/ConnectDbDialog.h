#pragma once

#include <wx/dialog.h>

class DatabaseFacade;
class wxBoxSizer;
class wxButton;
class wxStaticText;
class wxTextCtrl;

// The modal dialog "Connect to DB" in which the user gives the database connection (user
// name, masked password, data source name) when the configured one fails. It names the data
// source that failed with the driver's reason, starts with the user name and data source of
// the facade's settings (the password left out), and says that Cancel goes on without the
// database. Each Connect tries the facade with the fields' texts; a success ends the dialog
// with wxID_OK, a failure shows "Connection failed. Please check your input." with the
// driver's reason (never the password) and keeps it open, naming that attempt. Cancel, Escape
// and the close box end it with wxID_CANCEL. The password lives only in the field and in the
// facade for the run; after a success the data source name and user name (never the
// password) are kept in the toolkit's configuration for later runs.
class ConnectDbDialog : public wxDialog {
public:
    enum { ID_CONNECT = 701, ID_USER_NAME = 702, ID_PASSWORD = 703, ID_URL = 704 };

    // The facade is not owned.
    ConnectDbDialog(wxWindow* parent, wxWindowID id, DatabaseFacade* facade);

    void OnConnect(wxCommandEvent& event);
    // What a Connect does short of ending the dialog; true when the facade connected.
    bool connectWithFields();
    // What the dialog says above its fields: the data source that failed, why, and what
    // Cancel does.
    std::string explanation() const;

private:
    void explainFailure();

    wxBoxSizer* topSizer_;
    wxButton* connectButton_;
    wxTextCtrl* userName_;
    wxTextCtrl* password_;
    wxTextCtrl* dataSource_;
    wxStaticText* explanation_;
    DatabaseFacade* facade_;

    wxDECLARE_EVENT_TABLE();
};

// Shows the dialog modally on the facade until it connects or the user closes the dialog;
// then whether the facade is connected.
bool ShowConnectDbDialog(DatabaseFacade& facade);

// Makes the connect dialog the prompt of PromptForConnection, and the saved data source
// name and user name the connection settings of new facades, for the rest of the run. The
// application calls it once the toolkit is initialized.
void InstallConnectDbDialog();

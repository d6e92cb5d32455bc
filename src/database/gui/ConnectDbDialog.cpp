/*
 * Builds the modal connect dialog and installs it as the program's connection prompt. The
 * constructor fills the user name and data source from the facade's last tried settings, lays out
 * the explanation, three labelled fields and two buttons in one vertical sizer, then sizes the
 * dialog through explainFailure. Connect hands the field texts to the facade. On success the
 * settings are saved to the toolkit's configuration and the dialog ends. Otherwise the explanation
 * is rebuilt from the facade's new failure and a message shows the collected reason.
 */
#include "database/gui/ConnectDbDialog.h"

#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "database/ConnectionPrompt.h"
#include "database/ConnectionText.h"
#include "database/DatabaseFacade.h"
#include "database/gui/SavedConnection.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

namespace {

wxBoxSizer* FieldRow(wxStaticText* label, wxTextCtrl* field) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, 0, 0);
    // The label keeps its size while the field takes the row's remaining width, with a 1-pixel
    // border.
    row->Add(field, 1, wxEXPAND | wxALL, 1);
    return row;
}

// Labels 60 pixels wide, or as wide as the widest of them needs in the user's font, so that
// none is cut and the fields stay aligned.
void GiveLabelsOneWidth(const std::vector<wxStaticText*>& labels) {
    // Labels with best widths of 48, 72 and 55 all get 72 pixels; if all were narrower than 60,
    // they would all get 60.
    int width = 60;
    for (wxStaticText* label : labels)
        width = std::max(width, label->GetBestSize().x);
    for (wxStaticText* label : labels)
        label->SetMinSize(wxSize(width, 20));
}

} // namespace

ConnectDbDialog::ConnectDbDialog(wxWindow* parent, wxWindowID id, DatabaseFacade* facade)
    : wxDialog(parent, id, "Connect to DB", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      facade_(facade) {
    SetBackgroundColour(wxColour(192, 192, 192));
    SetForegroundColour(wxColour(0, 0, 255));
    SetAutoLayout(true);
    topSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer_);

    // The settings that failed, so that a typing error is mended rather than typed again.
    const DatabaseSettings& tried = facade_->settings();
    const wxSize fieldSize(200, 20);
    userName_ = new wxTextCtrl(this, ID_USER_NAME, wxString::FromUTF8(tried.userName),
                               wxDefaultPosition, fieldSize);
    // The password field always starts empty, so no earlier password is shown or filled back in.
    password_ = new wxTextCtrl(this, ID_PASSWORD, "", wxDefaultPosition, fieldSize, wxTE_PASSWORD);
    dataSource_ =
        new wxTextCtrl(this, ID_URL, wxString::FromUTF8(WithoutPassword(tried.dataSourceName)),
                       wxDefaultPosition, fieldSize);
    connectButton_ = new wxButton(this, ID_CONNECT, "Connect");
    connectButton_->SetDefault();
    auto* cancelButton = new wxButton(this, wxID_CANCEL, "Cancel");
    explanation_ = new wxStaticText(this, wxID_ANY, "");

    std::vector<wxStaticText*> labels;
    for (const char* text : {"UserName", "Password", "URL"})
        labels.push_back(new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxSize(60, 20),
                                          wxALIGN_RIGHT));
    GiveLabelsOneWidth(labels);

    const int rowFlags = wxEXPAND | wxLEFT | wxRIGHT;
    topSizer_->AddSpacer(20);
    topSizer_->Add(explanation_, 0, rowFlags, 10);
    topSizer_->AddSpacer(20);
    topSizer_->Add(FieldRow(labels[0], userName_), 0, rowFlags, 10);
    topSizer_->AddSpacer(10);
    topSizer_->Add(FieldRow(labels[1], password_), 0, rowFlags, 10);
    topSizer_->AddSpacer(10);
    topSizer_->Add(FieldRow(labels[2], dataSource_), 0, rowFlags, 10);
    topSizer_->AddSpacer(10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(connectButton_, 0, wxRIGHT, 10);
    buttons->Add(cancelButton);
    topSizer_->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 10);
    topSizer_->AddSpacer(20);
    // Called last, once every row is in the sizer, so the wrap width comes from the finished rows.
    explainFailure();
}

std::string ConnectDbDialog::explanation() const {
    const std::string tried = WithoutPassword(facade_->settings().dataSourceName);
    const std::string& reason = facade_->connectFailure();
    std::string text = "The program could not connect to the data source \"" + tried + "\"" +
                       (reason.empty() ? "." : ":\n" + reason);
    return text + "\n\nConnect with the settings below, or Cancel to go on without the "
                  "database: datasets are then read from their flat files.";
}

// The explanation wraps to the width of the fields' rows, so the dialog stays as wide.
void ConnectDbDialog::explainFailure() {
    // Clearing the label first stops the old text, which may be wider, from setting the sizer's
    // minimum width.
    explanation_->SetLabel("");
    // Subtracts the explanation's 10-pixel left and right borders, with a floor of 360: rows
    // needing 400 pixels wrap at 380, and rows needing 300 wrap at 360.
    const int rowWidth = std::max(topSizer_->GetMinSize().x - 20, 360);
    explanation_->SetLabel(wxString::FromUTF8(explanation()));
    explanation_->Wrap(rowWidth);
    topSizer_->Fit(this);
}

void ConnectDbDialog::OnConnect(wxCommandEvent&) {
    if (connectWithFields())
        EndDialog(wxID_OK);
}

bool ConnectDbDialog::connectWithFields() {
    // Collects the failures reported while connectWith runs, so the message can show them before
    // they are discarded.
    FailureCollector why;
    if (facade_->connectWith(dataSource_->GetValue().utf8_string(),
                             userName_->GetValue().utf8_string(),
                             password_->GetValue().utf8_string())) {
        why.clear();
        SaveConnection(*wxConfigBase::Get(), facade_->settings());
        return true;
    }
    explainFailure();
    // The driver's reason, which the facade gives without the password.
    ShowMessage("", FailureMessage("Connection failed. Please check your input.", why));
    why.clear();
    return false;
}

bool ShowConnectDbDialog(DatabaseFacade& facade) {
    ConnectDbDialog dialog(nullptr, wxID_ANY, &facade);
    dialog.ShowModal();
    // The result is read from the facade, not from ShowModal's return code.
    return facade.isConnected();
}

void InstallConnectDbDialog() {
    // The prompt discards ShowConnectDbDialog's result.
    SetConnectionPrompt([](DatabaseFacade& facade) { ShowConnectDbDialog(facade); });
    SetDatabaseSettingsLoader([] { return ReadSavedConnection(*wxConfigBase::Get()); });
}

// The toolkit's table macros end without a semicolon, which the formatter misreads.
// clang-format off
wxBEGIN_EVENT_TABLE(ConnectDbDialog, wxDialog)
    EVT_BUTTON(ConnectDbDialog::ID_CONNECT, ConnectDbDialog::OnConnect)
wxEND_EVENT_TABLE()

/*
 * Drives a real, shown ConnectDbDialog over a DatabaseFacade that failed to reach an undefined
 * data source, with the global wxConfig pointed at a file in a fresh temporary folder. Tests fill
 * the user, password and URL fields and send a Connect event straight to the dialog, capturing
 * stderr, then check the feedback messages, the facade, the dialog's explanation and the settings
 * file. They cover the layout, a failed attempt that keeps the dialog open and saves nothing, a
 * success that closes it and saves source and user but no password, and the dialog as the
 * connection prompt.
 */
#include "database/gui/ConnectDbDialog.h"

#include "database/ConnectionPrompt.h"
#include "database/DatabaseFacade.h"
#include "database/gui/SavedConnection.h"
#include "support/GuiTest.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Captures the standard error stream around the action and returns what was written, so reports
// from the driver and the facade stay off the test output and can be searched for passwords.
std::string StderrOf(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

// A file that cannot be opened gives an empty string, so a search for a secret in it finds
// nothing.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with its line ends as blanks, as wrapping a label moves them.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A dialog on a facade that could not connect, and a configuration file of the test's own.
class ConnectDbDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place with a unique name and creates the folder,
        // returning null when it cannot.
        char pattern[] = "/tmp/nurk-connect-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        configPath_ = folder_ + "/settings.ini";
        // Installs a file config in the test folder as the global one and keeps the config it
        // replaced, so saved connections go to settings.ini rather than to the user's own
        // settings.
        previousConfig_ =
            wxConfigBase::Set(new wxFileConfig("", "", configPath_, "", wxCONFIG_USE_LOCAL_FILE));
        // The facade tries the data source while it is constructed; the source is not defined, so
        // it stays unconnected and its report is swallowed.
        StderrOf(
            [&] { facade_ = std::make_unique<DatabaseFacade>("nurk_no_such_source", "", ""); });
        // Shown without a modal loop so tests can read its windows and send it events; TearDown
        // ends it with Destroy, as wx top-level windows are not deleted directly.
        dialog_ = new ConnectDbDialog(nullptr, wxID_ANY, facade_.get());
        dialog_->Show();
    }

    void TearDown() override {
        dialog_->Destroy();
        // Set returns the config it replaces, so restoring the previous one hands back the test's
        // file config for deletion, which writes it out.
        delete wxConfigBase::Set(previousConfig_);
        std::filesystem::remove_all(folder_);
    }

    wxTextCtrl* field(int id) { return dynamic_cast<wxTextCtrl*>(dialog_->FindWindow(id)); }

    void fill(const std::string& user, const std::string& password, const std::string& source) {
        field(ConnectDbDialog::ID_USER_NAME)->SetValue(user);
        field(ConnectDbDialog::ID_PASSWORD)->SetValue(password);
        field(ConnectDbDialog::ID_URL)->SetValue(source);
    }

    // Clicks Connect, capturing what goes to the standard error stream.
    std::string clickConnect() {
        // A button event built by hand and passed to the dialog's own event processing reaches the
        // Connect handler as a click would, with no event loop running.
        wxCommandEvent click(wxEVT_BUTTON, ConnectDbDialog::ID_CONNECT);
        click.SetEventObject(dialog_->FindWindow(ConnectDbDialog::ID_CONNECT));
        return StderrOf([&] { dialog_->ProcessWindowEvent(click); });
    }

    // A SQLite file in the test folder, which the driver creates on first connect, so connecting
    // to it succeeds.
    std::string sqliteSource() const { return "DRIVER=SQLite3;Database=" + folder_ + "/x.db"; }

    std::string folder_;
    std::string configPath_;
    wxConfigBase* previousConfig_ = nullptr;
    std::unique_ptr<DatabaseFacade> facade_;
    ConnectDbDialog* dialog_ = nullptr;
};

} // namespace

TEST_F(ConnectDbDialogTest, HoldsTheThreeFieldsAndTheConnectButton) {
    EXPECT_EQ(dialog_->GetTitle(), "Connect to DB");
    EXPECT_EQ(dialog_->GetName(), "dialog");
    EXPECT_FALSE(dialog_->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog_->GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(dialog_->GetForegroundColour(), wxColour(0, 0, 255));

    auto* button = dynamic_cast<wxButton*>(dialog_->FindWindow(ConnectDbDialog::ID_CONNECT));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "Connect");
    auto* cancel = dynamic_cast<wxButton*>(dialog_->FindWindow(wxID_CANCEL));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    for (int id :
         {ConnectDbDialog::ID_USER_NAME, ConnectDbDialog::ID_PASSWORD, ConnectDbDialog::ID_URL})
        ASSERT_NE(field(id), nullptr) << id;
    // The URL field starts with the data source the facade failed on.
    EXPECT_EQ(field(ConnectDbDialog::ID_URL)->GetValue(), "nurk_no_such_source")
        << "the data source tried";
    EXPECT_EQ(field(ConnectDbDialog::ID_USER_NAME)->GetValue(), "");
    EXPECT_EQ(field(ConnectDbDialog::ID_PASSWORD)->GetValue(), "");
    EXPECT_TRUE(field(ConnectDbDialog::ID_PASSWORD)->HasFlag(wxTE_PASSWORD));
    EXPECT_FALSE(field(ConnectDbDialog::ID_URL)->HasFlag(wxTE_PASSWORD));
    std::vector<std::string> labels;
    // Each static text must be at least as wide as its label text, so no label is clipped.
    for (wxWindow* child : dialog_->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            labels.push_back(label->GetLabel().utf8_string());
            EXPECT_GE(label->GetSize().x, label->GetTextExtent(label->GetLabel()).x)
                << "the label is not cut";
        }
    }
    ASSERT_EQ(labels.size(), 4u);
    // Above the fields, wrapped to their width: the data source that failed, the driver's
    // reason, what Cancel does.
    const std::string explanation = dialog_->explanation();
    // Wrapping may turn blanks into line ends, so both texts have their line ends turned into
    // blanks before they are compared.
    EXPECT_EQ(OneLine(labels[0]), OneLine(explanation));
    EXPECT_THAT(explanation, StartsWith("The program could not connect to the data source "
                                        "\"nurk_no_such_source\":\nThe database reported: "));
    EXPECT_THAT(explanation, HasSubstr("or Cancel to go on without the database: datasets are "
                                       "then read from their flat files."));
    EXPECT_THAT(std::vector<std::string>(labels.begin() + 1, labels.end()),
                ElementsAre("UserName", "Password", "URL"));
}

// A connection text that failed comes back without its password, the user name with it.
TEST_F(ConnectDbDialogTest, StartsWithTheSettingsThatFailedWithoutThePassword) {
    // The folder does not exist, so the driver fails; neither the password attribute in the text
    // nor the typed password may leave a trace.
    const std::string source = "DRIVER=SQLite3;Database=" + folder_ + "/no/such/folder/x.db";
    std::string report = StderrOf([&] {
        facade_ = std::make_unique<DatabaseFacade>(source + ";PWD=s3cret", "someone", "typed");
    });
    ConnectDbDialog dialog(nullptr, wxID_ANY, facade_.get());
    const auto value = [&](int id) {
        return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id))->GetValue().utf8_string();
    };
    // The URL comes back with ";PWD=s3cret" stripped and the password field empty, while the user
    // name is kept.
    EXPECT_EQ(value(ConnectDbDialog::ID_URL), source);
    EXPECT_EQ(value(ConnectDbDialog::ID_USER_NAME), "someone");
    EXPECT_EQ(value(ConnectDbDialog::ID_PASSWORD), "");
    EXPECT_THAT(dialog.explanation(), HasSubstr("\"" + source + "\":\nThe database reported: "));
    // The secrets appear neither in the explanation nor in anything the failed connect wrote to
    // stderr.
    for (const char* secret : {"s3cret", "typed"}) {
        EXPECT_EQ(dialog.explanation().find(secret), std::string::npos);
        EXPECT_EQ(report.find(secret), std::string::npos);
    }
}

TEST_F(ConnectDbDialogTest, FailedConnectSaysSoAndKeepsTheDialogOpen) {
    // Three ways to fail: nothing filled in, a data source name that is not defined, and a SQLite
    // file in a folder that does not exist.
    const std::pair<std::string, std::string> attempts[] = {
        {"", ""},
        {"someone", "nurk_no_such_source"},
        {"someone", "DRIVER=SQLite3;Database=" + folder_ + "/no/such/folder/x.db"},
    };
    for (const auto& [user, source] : attempts) {
        SCOPED_TRACE(source);
        // The recorder is made anew for each attempt, so each failed attempt must produce exactly
        // one message.
        RecordingFeedback feedback;
        fill(user, "s3cret", source);
        const std::string report = clickConnect();
        // The driver's own reason follows the headline.
        ASSERT_EQ(feedback.messages().size(), 1u);
        EXPECT_EQ(feedback.messages()[0].caption, "");
        EXPECT_THAT(feedback.messages()[0].text,
                    StartsWith("Connection failed. Please check your input.\n\nThe database "
                               "reported: "));
        EXPECT_EQ(feedback.messages()[0].text.find("s3cret"), std::string::npos);
        EXPECT_FALSE(facade_->isConnected());
        EXPECT_TRUE(dialog_->IsShown());
        EXPECT_EQ(field(ConnectDbDialog::ID_URL)->GetValue().utf8_string(), source)
            << "the fields stay as typed";
        // After each failure the explanation names the source just tried, not the one the dialog
        // started with.
        EXPECT_THAT(dialog_->explanation(), HasSubstr("data source \"" + source + "\""))
            << "the attempt is named";
        EXPECT_EQ(report.find("s3cret"), std::string::npos) << report;
    }
    EXPECT_FALSE(std::filesystem::exists(configPath_)) << "nothing kept from a failed attempt";
}

TEST_F(ConnectDbDialogTest, ConnectAfterAFailureEndsTheDialogAndKeepsNoPassword) {
    RecordingFeedback feedback;
    fill("someone", "s3cret", "nurk_no_such_source");
    clickConnect();
    fill("someone", "s3cret", sqliteSource());
    clickConnect();
    // Only the first, failed attempt showed a message; the second connects the same facade and
    // closes the dialog.
    EXPECT_EQ(feedback.messages().size(), 1u);
    EXPECT_TRUE(facade_->isConnected());
    EXPECT_EQ(facade_->settings().dataSourceName, sqliteSource());
    EXPECT_EQ(facade_->settings().userName, "someone");
    EXPECT_FALSE(dialog_->IsShown());

    const std::string saved = ReadWholeFile(configPath_);
    EXPECT_NE(saved.find(sqliteSource()), std::string::npos) << saved;
    EXPECT_NE(saved.find("someone"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("s3cret"), std::string::npos) << saved;
    // Reading the file back through ReadSavedConnection also gives an empty password.
    wxFileConfig reread("", "", configPath_, "", wxCONFIG_USE_LOCAL_FILE);
    DatabaseSettings settings = ReadSavedConnection(reread);
    EXPECT_EQ(settings.dataSourceName, sqliteSource());
    EXPECT_EQ(settings.userName, "someone");
    EXPECT_EQ(settings.password, "");
}

TEST_F(ConnectDbDialogTest, PromptShowsTheDialogModallyOnTheFacade) {
    // With no prompt installed, PromptForConnection asks nothing and reports no connection.
    EXPECT_FALSE(PromptForConnection(*facade_)) << "no prompt installed: nothing is asked";
    EXPECT_TRUE(TakeInterceptedDialogs().empty());

    // Once installed, the prompt shows the dialog modally; the test support catches it and ends it
    // with Cancel, so the facade stays unconnected.
    InstallConnectDbDialog();
    EXPECT_FALSE(PromptForConnection(*facade_)) << "the user closed the dialog";
    SetConnectionPrompt({});
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, "ConnectDbDialog");
    EXPECT_EQ(shown[0].title, "Connect to DB");
    EXPECT_EQ(shown[0].result, wxID_CANCEL);

    // New facades take the saved data source and user name.
    SaveConnection(*wxConfigBase::Get(), DatabaseSettings{sqliteSource(), "someone", "s3cret"});
    // LoadDatabaseSettings reads back the saved source and user name, without the password that
    // was passed to SaveConnection.
    DatabaseSettings settings = LoadDatabaseSettings();
    SetDatabaseSettingsLoader({});
    EXPECT_EQ(settings.dataSourceName, sqliteSource());
    EXPECT_EQ(settings.userName, "someone");
    EXPECT_EQ(settings.password, "");
    EXPECT_EQ(ReadWholeFile(configPath_).find("s3cret"), std::string::npos);
}

// The first connect on an account without a config folder: the folder is made, the file is
// the owner's only, and no password is kept anywhere under the home folder, neither the
// password field nor password attributes typed into the data source.
TEST_F(ConnectDbDialogTest, FirstConnectMakesAPrivateSettingsFileWithoutPasswords) {
    // A fresh home folder with no .config folder in it and the XDG layout, so the settings file
    // path is worked out inside this home.
    const std::string home = folder_ + "/home";
    std::filesystem::create_directories(home);
    const std::string previousHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    InstallSettingsFile();
    const std::string path =
        wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE)
            .utf8_string();

    RecordingFeedback feedback;
    // Three password attributes, in different spellings and spacing and one braced value holding a
    // semicolon, must all be kept out of what is saved.
    fill("someone", "s3cret", sqliteSource() + ";PWD=typed1; password = {typed;2};Pwd=typed3");
    clickConnect();
    EXPECT_TRUE(facade_->isConnected());
    EXPECT_TRUE(feedback.messages().empty());
    // Deleting the global config writes the file; the environment and file layout are restored
    // before the checks, so a failed ASSERT cannot leave them changed.
    delete wxConfigBase::Set(nullptr); // flushes like the end of the run
    setenv("HOME", previousHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_Classic);

    // The file lies under the new .config folder, which the first connect had to create.
    EXPECT_EQ(path.rfind(home + "/.config/", 0), 0u) << path;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadSavedConnection(
                  *std::make_unique<wxFileConfig>("", "", path, "", wxCONFIG_USE_LOCAL_FILE))
                  .dataSourceName,
              sqliteSource());
    // Each regular file under the home folder is searched for each of the four typed secrets.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (!entry.is_regular_file())
            continue;
        const std::string text = ReadWholeFile(entry.path().string());
        for (const char* secret : {"s3cret", "typed1", "typed;2", "typed3"})
            EXPECT_EQ(text.find(secret), std::string::npos) << entry.path() << ": " << text;
    }
}

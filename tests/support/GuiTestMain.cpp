#include "support/GuiTest.h"

#include "support/Desktop.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <deque>
#include <iostream>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

std::vector<InterceptedDialog> intercepted;
std::deque<int> answers;

std::string ClassName(const wxDialog& dialog) {
    const char* mangled = typeid(dialog).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 ? demangled.get() : mangled;
}

int DefaultAnswer(const wxDialog& dialog) {
    if (auto box = dynamic_cast<const wxMessageDialogBase*>(&dialog)) {
        const long style = box->GetMessageDialogStyle();
        if (style & wxCANCEL)
            return wxID_CANCEL;
        if (style & wxYES_NO)
            return wxID_NO;
        return wxID_OK;
    }
    return wxID_CANCEL;
}

InterceptedDialog Describe(const wxDialog& dialog) {
    InterceptedDialog shown{ClassName(dialog),
                            dialog.GetTitle().utf8_string(),
                            "",
                            dialog.GetWindowStyle(),
                            wxID_NONE,
                            ""};
    if (auto box = dynamic_cast<const wxMessageDialogBase*>(&dialog)) {
        shown.message = box->GetMessage().utf8_string();
        shown.style = box->GetMessageDialogStyle();
    } else if (auto progress = dynamic_cast<const wxGenericProgressDialog*>(&dialog)) {
        shown.message = progress->GetMessage().utf8_string();
    } else if (auto file = dynamic_cast<const wxFileDialog*>(&dialog)) {
        shown.message = file->GetMessage().utf8_string();
    } else if (auto colour = dynamic_cast<const wxColourDialog*>(&dialog)) {
        shown.colour = const_cast<wxColourDialog*>(colour)
                           ->GetColourData()
                           .GetColour()
                           .GetAsString(wxC2S_HTML_SYNTAX)
                           .utf8_string();
    }
    return shown;
}

// Ends every modal dialog before it is shown, with the queued or default answer.
class DialogInterceptor : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        InterceptedDialog shown = Describe(*dialog);
        if (answers.empty()) {
            shown.result = DefaultAnswer(*dialog);
        } else {
            shown.result = answers.front();
            answers.pop_front();
        }
        std::cerr << "[gui harness] ended modal " << shown.className << " \"" << shown.title
                  << "\" \"" << shown.message << "\" with " << shown.result << std::endl;
        intercepted.push_back(shown);
        return shown.result;
    }
};

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assert in " << function.utf8_string() << ": " << condition.utf8_string() << " "
        << message.utf8_string();
}

// The toolkit's warnings (a widget given less room than it needs, say) go through GLib's log:
// each fails the test that caused it, and is still printed.
GLogWriterOutput FailOnToolkitWarning(GLogLevelFlags level, const GLogField* fields, gsize count,
                                      gpointer) {
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        std::string domain = "the program", message;
        for (gsize i = 0; i < count; ++i) {
            const std::string key = fields[i].key;
            const auto* value = static_cast<const char*>(fields[i].value);
            if (fields[i].length < 0 && key == "GLIB_DOMAIN")
                domain = value;
            else if (fields[i].length < 0 && key == "MESSAGE")
                message = value;
        }
        ADD_FAILURE() << "toolkit warning from " << domain << ": " << message;
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

// Under --window-manager every test runs with a window manager on the display; where there is
// none to be had, every test is skipped (openbox missing) or fails, saying why.
class WindowManagerEnvironment : public testing::Environment {
public:
    explicit WindowManagerEnvironment(WindowManagerStart start) : start_(std::move(start)) {}
    void SetUp() override {
        if (start_.outcome == WindowManagerStart::NotInstalled) {
            // The tests of a skipped environment are reported as passed; ctest tells a skip by
            // this line.
            std::cout << "[  SKIPPED ] " << start_.reason << std::endl;
            GTEST_SKIP() << start_.reason;
        }
        ASSERT_EQ(start_.outcome, WindowManagerStart::Running) << start_.reason;
    }

private:
    WindowManagerStart start_;
};

// Takes the harness's own flag out of the command line; true when it was there.
bool TakeFlag(int& argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    }
    return false;
}

class LeftoverDialogReporter : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { ReportLeftoverDialogs(); }
};

// Command-line parsing is gtest's; the toolkit's own would reject its flags.
class HarnessApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

std::vector<InterceptedDialog> TakeInterceptedDialogs() {
    std::vector<InterceptedDialog> taken;
    taken.swap(intercepted);
    return taken;
}

void AnswerNextDialog(int result) {
    answers.push_back(result);
}

void ReportLeftoverDialogs() {
    for (const InterceptedDialog& shown : TakeInterceptedDialogs())
        ADD_FAILURE() << "unexpected modal dialog " << shown.className << " \"" << shown.title
                      << "\": \"" << shown.message << "\"";
    if (!answers.empty())
        ADD_FAILURE() << answers.size() << " dialog answer(s) left unused";
    answers.clear();
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const bool underWindowManager = TakeFlag(argc, argv, "--window-manager");
    // Test discovery only lists names and needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // The manager must run before the toolkit starts, which asks the display once what it has.
    if (underWindowManager)
        testing::AddGlobalTestEnvironment(new WindowManagerEnvironment(StartWindowManager()));
    g_log_set_writer_func(FailOnToolkitWarning, nullptr, nullptr);
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new HarnessApp);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "The GUI toolkit could not start (no display?). Run GUI tests under "
                     "xvfb-run -a -s \"-screen 0 1280x1024x24\"."
                  << std::endl;
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();

    DialogInterceptor interceptor;
    interceptor.Register();
    testing::UnitTest::GetInstance()->listeners().Append(new LeftoverDialogReporter);

    const int result = RUN_ALL_TESTS();
    interceptor.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    StopWindowManager();
    return result;
}

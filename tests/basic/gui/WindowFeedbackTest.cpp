/*
 * Tests WindowFeedback, which carries out ShowMessage, StartProgress, UpdateProgress and
 * EndProgress with wxWidgets dialogs. The fixture hands one WindowFeedback to a ScopedFeedback for
 * each test. Message boxes are read back through TakeInterceptedDialogs, while progress dialogs
 * are real top-level windows found in wxTopLevelWindows. The tests pin down the order Start,
 * Update, End and what each call does with no dialog open. The last test goes through
 * InstallWindowFeedback instead and clears it with InstallFeedback(nullptr).
 */
#include "basic/gui/WindowFeedback.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <memory>

namespace {

// Every progress dialog still alive is counted, so one left behind by an earlier StartProgress
// shows up as a second entry.
std::vector<wxGenericProgressDialog*> ProgressDialogs() {
    std::vector<wxGenericProgressDialog*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto dialog = dynamic_cast<wxGenericProgressDialog*>(window))
            found.push_back(dialog);
    return found;
}

// This gives null both when there is none and when there are several, so a leftover dialog fails
// the ASSERT_NE checks.
wxGenericProgressDialog* TheProgressDialog() {
    const std::vector<wxGenericProgressDialog*> dialogs = ProgressDialogs();
    return dialogs.size() == 1 ? dialogs.front() : nullptr;
}

class WindowFeedbackTest : public testing::Test {
protected:
    WindowFeedback windows;
    // Declared after windows, so it is built after it and torn down before it.
    ScopedFeedback installed{windows};
};

} // namespace

TEST_F(WindowFeedbackTest, ShowMessageShowsAnOkBoxWithTheCaptionAsTitle) {
    struct Case {
        std::string caption, text, shownText;
    };
    // In the last case, the lone byte 0xE4 is not valid UTF-8. It must come out as the same
    // two-byte sequence as in the third case, not be dropped.
    const Case cases[] = {
        {"Error Message", "File open failed", "File open failed"},
        {"", "Connection failed. Please check your input.",
         "Connection failed. Please check your input."},
        {"", "File /data/\xc3\xa4pfel.png could not be opened.",
         "File /data/\xc3\xa4pfel.png could not be opened."},
        // A path in a legacy encoding is still shown, not dropped.
        {"", "File /data/\xe4pfel.png could not be opened.",
         "File /data/\xc3\xa4pfel.png could not be opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShowMessage(c.caption, c.text);

        const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].className, "wxMessageDialog");
        EXPECT_EQ(shown[0].title, c.caption);
        EXPECT_EQ(shown[0].message, c.shownText);
        // The masks require the OK button alone and no icon.
        EXPECT_EQ(shown[0].style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
        EXPECT_EQ(shown[0].style & wxICON_MASK, wxICON_NONE);
    }
}

TEST_F(WindowFeedbackTest, StartProgressOpensAnApplicationModalDialogAtItsPlace) {
    // A shown frame lets the test see that the modal dialog disables it and that EndProgress
    // enables it again.
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Main"));
    frame->Show();

    StartProgress("Open in progress", "Load dataset", 100);

    wxGenericProgressDialog* dialog = TheProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle(), "Open in progress");
    EXPECT_EQ(dialog->GetMessage(), "Load dataset");
    EXPECT_EQ(dialog->GetRange(), 100);
    EXPECT_EQ(dialog->GetValue(), 0);
    // The dialog has a fixed position and size, not ones worked out from the frame.
    EXPECT_EQ(dialog->GetPosition(), wxPoint(200, 400));
    EXPECT_EQ(dialog->GetSize(), wxSize(600, 200));
    EXPECT_NE(dialog->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_FALSE(frame->IsEnabled());

    EndProgress();
    EXPECT_TRUE(ProgressDialogs().empty());
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(WindowFeedbackTest, UpdateProgressMovesTheBarAndReplacesTheMessage) {
    StartProgress("Open in progress", "Load dataset", 100);

    EXPECT_TRUE(UpdateProgress(50, "Update control frames"));
    wxGenericProgressDialog* dialog = TheProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetValue(), 50);
    EXPECT_EQ(dialog->GetMessage(), "Update control frames");

    EXPECT_TRUE(UpdateProgress(60, "Refresh displays"));
    EXPECT_EQ(dialog->GetValue(), 60);
    EXPECT_EQ(dialog->GetMessage(), "Refresh displays");
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(WindowFeedbackTest, StartProgressReplacesAnOpenDialogWithAFreshOne) {
    StartProgress("Open in progress", "Load dataset", 100);
    UpdateProgress(30, "Halfway");

    // A second StartProgress closes the first dialog. Exactly one is left, with its value back at
    // 0.
    StartProgress("Import", "First scan", 20);

    wxGenericProgressDialog* dialog = TheProgressDialog();
    ASSERT_NE(dialog, nullptr) << ProgressDialogs().size() << " progress dialogs";
    EXPECT_EQ(dialog->GetTitle(), "Import");
    EXPECT_EQ(dialog->GetMessage(), "First scan");
    EXPECT_EQ(dialog->GetRange(), 20);
    EXPECT_EQ(dialog->GetValue(), 0);
}

TEST_F(WindowFeedbackTest, UpdateAndEndWithoutAnOpenDialogDoNothing) {
    // With no dialog open, UpdateProgress still answers true (not cancelled), and EndProgress does
    // nothing, even when called twice.
    EXPECT_TRUE(UpdateProgress(10, "Nobody listens"));
    EndProgress();

    StartProgress("Open in progress", "Load dataset", 100);
    EndProgress();
    EndProgress();
    EXPECT_TRUE(UpdateProgress(10, "Nobody listens"));
    EXPECT_TRUE(ProgressDialogs().empty());
}

TEST_F(WindowFeedbackTest, CancelTurnsTheAnswerFalseButClosesNothing) {
    StartProgress("Open in progress", "Load dataset", 100);
    wxGenericProgressDialog* dialog = TheProgressDialog();
    ASSERT_NE(dialog, nullptr);
    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);

    EXPECT_TRUE(UpdateProgress(50, "Update control frames"));
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    // The click is handled at once through the button's event handler, with no event loop.
    cancel->GetEventHandler()->ProcessEvent(click);

    // Also an update that changes nothing, which the dialog is not shown at once.
    EXPECT_FALSE(UpdateProgress(50, "Update control frames"));
    EXPECT_FALSE(UpdateProgress(60, "Refresh displays"));
    // After the cancel, the same dialog stays open until EndProgress closes it.
    EXPECT_EQ(TheProgressDialog(), dialog);
    EndProgress();
    EXPECT_TRUE(ProgressDialogs().empty());
}

TEST_F(WindowFeedbackTest, ReachingTheMaximumHidesTheDialogUntilEndProgress) {
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "Main"));
    frame->Show();
    // A value past the maximum fills the bar rather than tripping the toolkit.
    for (int value : {100, 150}) {
        SCOPED_TRACE(value);
        StartProgress("Open in progress", "Load dataset", 100);
        // Both 100 and 150 leave the value at the range of 100. They hide the dialog and enable
        // the frame again, but the dialog stays alive until EndProgress.
        UpdateProgress(value, "Done");

        wxGenericProgressDialog* dialog = TheProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetValue(), 100);
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_TRUE(frame->IsEnabled());

        EndProgress();
        EXPECT_TRUE(ProgressDialogs().empty());
    }
}

// This test has no fixture, so the feedback installed here stays global until the last line takes
// it out again for later tests.
TEST(InstallWindowFeedback, RoutesTheFreeFunctionsToTheToolkitsDialogs) {
    InstallWindowFeedback();

    ShowMessage("Error Message", "File open failed");
    StartProgress("Open in progress", "Load dataset", 100);
    EXPECT_EQ(ProgressDialogs().size(), 1u);
    EndProgress();

    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error Message");
    EXPECT_EQ(shown[0].message, "File open failed");
    InstallFeedback(nullptr);
}

/*
 * Tests the GUI harness of support/GuiTest.h. Modal dialogs must end at once with a default or
 * queued answer and be recorded. Leftovers, toolkit asserts and GTK warnings must fail the test.
 * The toolkit's own dialog expectations and its log must still work beside the harness. Failures
 * the harness raises on purpose are caught with EXPECT_NONFATAL_FAILURE or a fake reporter, so
 * these tests themselves pass.
 */
#include "support/GuiTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/testing.h>
#include <wx/time.h>
#include <wx/utils.h>

TEST(GuiHarness, AnUnexpectedModalDialogEndsAtOnceAndFailsTheTest) {
    wxDialog dialog(nullptr, wxID_ANY, "Stray dialog");
    // The harness ends the dialog before it shows; a dialog that is no message box gets
    // wxID_CANCEL.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The dialog was never taken, so reporting leftovers must fail once, naming its class and
    // title.
    EXPECT_NONFATAL_FAILURE(ReportLeftoverDialogs(),
                            "unexpected modal dialog wxDialog \"Stray dialog\"");
}

TEST(GuiHarness, EndsMessageBoxesWithTheirDefaultAnswerAndRecordsThem) {
    struct Case {
        long buttons;
        int answer;
    };
    // Each case pairs the buttons with the default answer: OK alone gives OK, Yes and No gives No,
    // any Cancel gives Cancel.
    for (const Case& c : {Case{wxOK, wxID_OK}, Case{wxOK | wxCANCEL, wxID_CANCEL},
                          Case{wxYES_NO, wxID_NO}, Case{wxYES_NO | wxCANCEL, wxID_CANCEL}}) {
        SCOPED_TRACE(c.buttons);
        wxMessageDialog box(nullptr, "Proceed?", "Question", c.buttons | wxICON_QUESTION);
        EXPECT_EQ(box.ShowModal(), c.answer);

        // Taking the record each round keeps it from failing the test as a leftover.
        const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].className, "wxMessageDialog");
        EXPECT_EQ(shown[0].title, "Question");
        EXPECT_EQ(shown[0].message, "Proceed?");
        // Only the button bits are compared, since the recorded style also holds the question
        // icon.
        EXPECT_EQ(shown[0].style & (wxOK | wxCANCEL | wxYES_NO), c.buttons);
        EXPECT_EQ(shown[0].result, c.answer);
    }
}

TEST(GuiHarness, QueuedAnswersAreUsedInOrderAndLeftoversFailTheTest) {
    AnswerNextDialog(wxID_YES);
    AnswerNextDialog(wxID_CANCEL);
    wxMessageDialog box(nullptr, "Overwrite?", "", wxYES_NO | wxCANCEL);
    // Queued answers replace the default and are used first in, first out.
    EXPECT_EQ(box.ShowModal(), wxID_YES);
    EXPECT_EQ(box.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(TakeInterceptedDialogs().size(), 2u);

    // This answer is never used; reporting clears it, so the test does not fail again at its end.
    AnswerNextDialog(wxID_OK);
    EXPECT_NONFATAL_FAILURE(ReportLeftoverDialogs(), "1 dialog answer(s) left unused");
}

TEST(GuiHarness, ToolkitAssertsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate toolkit assert"), "deliberate toolkit assert");
}

TEST(GuiHarness, ToolkitWarningsFailTheTest) {
    // A slider given less room than it needs, on screen: GTK warns as it lays it out.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Squeezed");
    auto* slider = new wxSlider(frame, wxID_ANY, 0, 0, 10);
    testing::TestPartResultArray failures;
    {
        // Captures this thread's failures, so the expected warning lands in failures instead of
        // failing the test.
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        frame->Show();
        slider->SetSize(1, 1);
        // GTK warns only as it lays the slider out, which takes the event loop; it runs for up to
        // 5 s until a failure arrives.
        const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
        while (failures.size() == 0 && wxGetLocalTimeMillis() < deadline) {
            wxYield();
            wxMilliSleep(5);
        }
        // Destroy defers deletion of a top-level frame; the yield lets it happen while failures
        // are still captured.
        frame->Destroy();
        wxYield();
    }
    ASSERT_GT(failures.size(), 0);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                testing::HasSubstr("toolkit warning from Gtk: Negative content"));
}

TEST(GuiHarness, ToolkitDialogExpectationsWorkBesideTheHarness) {
    wxTEST_DIALOG(EXPECT_EQ(wxMessageBox("Save changes?", "Save", wxYES_NO), wxYES),
                  wxExpectModal<wxMessageDialog>(wxYES));
    // The toolkit's expectation answered the box, so the harness recorded nothing.
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
}

TEST(GuiHarness, ToolkitLogGoesToStderrNotToADialog) {
    // With the log sent to stderr by the harness, an error shows no message box and is read back
    // from the captured stream.
    testing::internal::CaptureStderr();
    wxLogError("the disk is full");
    wxLog::FlushActive();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("the disk is full"));
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
}

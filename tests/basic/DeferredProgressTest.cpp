/*
 * Tests DeferredProgress, a scoped object that holds back the progress dialog until a delay in
 * seconds has passed and lets messages through to the sink installed before it. The
 * RecordingFeedback created first records what reaches the dialog layer. Once the object goes
 * away, calls reach that sink directly again.
 */
#include "basic/DeferredProgress.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using Kind = FeedbackCall::Kind;

TEST(DeferredProgress, ShowsNothingForWorkThatEndsWithinTheDelay) {
    RecordingFeedback dialogs;
    {
        // A 3600-second delay means the dialog never opens. Only the message reaches the recorder,
        // and both updates still answer true.
        DeferredProgress progress("View in progress", 3600);
        EXPECT_TRUE(UpdateProgress(10, "Item layout"));
        EXPECT_TRUE(UpdateProgress(90, "Item layout"));
        ShowMessage("", "passes through");
    }
    EXPECT_THAT(dialogs.calls(),
                ElementsAre(FeedbackCall{Kind::ShowMessage, "", "passes through", 0}));
    // After the scope ends the recorder is the installed sink again and gets this message
    // directly.
    ShowMessage("", "the sink before is back");
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

TEST(DeferredProgress, OpensTheDialogOnceTheDelayIsOverAndCloseItAtTheEnd) {
    RecordingFeedback dialogs;
    {
        // With no delay, the dialog opens on the first update with kMaximum as its range. Every
        // update is then forwarded, and EndProgress follows when the object goes away.
        DeferredProgress progress("View in progress", 0);
        EXPECT_TRUE(UpdateProgress(10, "Item layout"));
        EXPECT_TRUE(UpdateProgress(20, "Item layout"));
        EXPECT_TRUE(dialogs.progressOpen());
    }
    EXPECT_THAT(dialogs.calls(),
                ElementsAre(FeedbackCall{Kind::StartProgress, "View in progress", "Item layout",
                                         DeferredProgress::kMaximum},
                            FeedbackCall{Kind::UpdateProgress, "", "Item layout", 10},
                            FeedbackCall{Kind::UpdateProgress, "", "Item layout", 20},
                            FeedbackCall{Kind::EndProgress, "", "", 0}));
}

TEST(DeferredProgress, ACancelStaysCancelledUntilTheEnd) {
    RecordingFeedback dialogs;
    DeferredProgress progress("View in progress", 0);
    // The recorder answers false to the next update, which counts as a cancel.
    dialogs.answerUpdates(false);
    EXPECT_FALSE(UpdateProgress(10, "Thumbnails"));
    dialogs.answerUpdates(true);
    // Once cancelled, UpdateProgress returns false without asking the dialog again, even though
    // the recorder would now answer true.
    EXPECT_FALSE(UpdateProgress(20, "Thumbnails"));
    EXPECT_EQ(dialogs.updates().size(), 1u) << "the dialog is not asked again";
}

// Without an installed sink the work's reports reach the headless default, as they would
// without this object.
TEST(DeferredProgress, PassesOnToTheHeadlessDefault) {
    {
        // No sink is installed here. The update goes to the default, which answers true.
        DeferredProgress progress("View in progress", 0);
        EXPECT_TRUE(UpdateProgress(10, "Item layout"));
    }
    RecordingFeedback after;
    // The recorder installed afterwards receives the message, so the ended object left nothing of
    // its own installed.
    ShowMessage("", "installed again");
    EXPECT_THAT(after.messages(), testing::SizeIs(1));
}

} // namespace

/*
 * Tests the free feedback functions, which forward progress and message calls to whichever sink is
 * installed. A RecordingFeedback installs itself when created and puts back the previous sink when
 * destroyed. With no sink installed, messages go to stderr and progress calls do nothing.
 */
#include "basic/Feedback.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using Kind = FeedbackCall::Kind;

TEST(Feedback, ForwardsEveryCallToTheInstalledSinkInOrder) {
    RecordingFeedback feedback;

    StartProgress("Open in progress", "Load dataset", 100);
    EXPECT_TRUE(feedback.progressOpen());
    EXPECT_TRUE(UpdateProgress(50, "Update control frames"));
    // The cancel comes from the sink's answer to UpdateProgress, and the call is still recorded.
    feedback.answerUpdates(false);
    EXPECT_FALSE(UpdateProgress(60, "Refresh displays"));
    EndProgress();
    ShowMessage("Error Message", "File open failed");

    EXPECT_FALSE(feedback.progressOpen());
    EXPECT_THAT(
        feedback.calls(),
        ElementsAre(FeedbackCall{Kind::StartProgress, "Open in progress", "Load dataset", 100},
                    FeedbackCall{Kind::UpdateProgress, "", "Update control frames", 50},
                    FeedbackCall{Kind::UpdateProgress, "", "Refresh displays", 60},
                    FeedbackCall{Kind::EndProgress, "", "", 0},
                    FeedbackCall{Kind::ShowMessage, "Error Message", "File open failed", 0}));
    EXPECT_THAT(feedback.updates(), ElementsAre(ProgressUpdate{50, "Update control frames"},
                                                ProgressUpdate{60, "Refresh displays"}));
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{"Error Message", "File open failed"}));
}

TEST(Feedback, AScopedSinkPutsBackTheOneBeforeIt) {
    RecordingFeedback outer;
    {
        RecordingFeedback inner;
        // Only the innermost sink receives calls while it is alive.
        ShowMessage("", "inner");
        EXPECT_THAT(inner.messages(), ElementsAre(ShownMessage{"", "inner"}));
    }
    ShowMessage("", "outer");
    EXPECT_THAT(outer.messages(), ElementsAre(ShownMessage{"", "outer"}));
}

TEST(Feedback, WithoutASinkMessagesGoToStderrAndProgressIsIgnored) {
    // InstallFeedback returns the sink it replaces, so null here shows that no earlier test left
    // one installed.
    ASSERT_EQ(InstallFeedback(nullptr), nullptr);

    testing::internal::CaptureStderr();
    StartProgress("Open in progress", "Load dataset", 100);
    EXPECT_TRUE(UpdateProgress(50, "Update control frames"));
    EndProgress();
    ShowMessage("Error Message",
                "There are too many bins. Please reduce the number of dimensions selected. ");
    ShowMessage("", "Please select a sample image");

    // A titled message prints as "title: text" and an untitled one as the text alone, each ending
    // in a newline. The progress calls print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error Message: There are too many bins. Please reduce the number of dimensions "
              "selected. \nPlease select a sample image\n");
}

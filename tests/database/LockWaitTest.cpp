#include "database/LockWait.h"

#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = FeedbackCall::Kind;

namespace {

const char kWhat[] = "the database /data/nurk.sqlite";
const char kWaiting[] = "The database /data/nurk.sqlite is locked by another program: waiting "
                        "for it (0 s). Cancel gives up the wait.";

// An attempt that meets the lock `times` times and then finds the database free.
struct Lock {
    explicit Lock(int times) : left(times) {}
    bool operator()() {
        ++attempts;
        return left-- > 0;
    }
    int left;
    int attempts = 0;
};

class LockWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        LockWaitLimits limits;
        limits.sliceMilliseconds = 1;
        limits.quietMilliseconds = 30;
        limits.longestMilliseconds = 300;
        SetLockWaitLimits(limits);
        LockWait::noteFree();
    }
    void TearDown() override { SetLockWaitLimits({}); }

    std::vector<FeedbackCall> callsOf(Kind kind) const {
        std::vector<FeedbackCall> calls;
        for (const FeedbackCall& call : feedback.calls())
            if (call.kind == kind)
                calls.push_back(call);
        return calls;
    }

    RecordingFeedback feedback;
};

} // namespace

// Under an open progress dialog every slice says what is waited for, and the step's own
// message comes back once the database is free; Cancel ends the wait with the reason.
TEST_F(LockWaitTest, TheOpenDialogShowsTheWaitAndItsCancelEndsIt) {
    StartProgress("Open in progress", "Load dataset", 100);
    UpdateProgress(20, "Inserting dataset into the database");
    Lock lock(3);
    EXPECT_TRUE(RetryWhileLocked(kWhat, std::ref(lock)));
    EXPECT_EQ(lock.attempts, 4);
    EXPECT_THAT(feedback.updates(),
                ElementsAre(ProgressUpdate{20, "Inserting dataset into the database"},
                            ProgressUpdate{20, kWaiting}, ProgressUpdate{20, kWaiting},
                            ProgressUpdate{20, kWaiting},
                            ProgressUpdate{20, "Inserting dataset into the database"}));

    FailureCollector why;
    feedback.answerUpdates(false);
    Lock forever(1000);
    EXPECT_FALSE(RetryWhileLocked(kWhat, std::ref(forever)));
    EXPECT_EQ(forever.attempts, 1) << "no attempt after the Cancel";
    EXPECT_THAT(why.text(), HasSubstr("The database /data/nurk.sqlite is locked by another "
                                      "program, and the wait for it was cancelled after 0 s."));
    EXPECT_TRUE(ProgressOpen()) << "the open's dialog stays";
    EndProgress();
}

// A command without a dialog gets one once the wait outlasts the quiet time, and the wait ends
// at the longest time at the latest.
TEST_F(LockWaitTest, ACommandShowsALongWaitInADialogOfItsOwnUntilTheLongestWait) {
    FailureCollector why;
    Lock lock(1000000);
    EXPECT_FALSE(RetryWhileLocked(kWhat, std::ref(lock)));
    EXPECT_THAT(why.text(), HasSubstr("stayed locked by another program for 0 s, and the "
                                      "program stopped waiting for it."));
    const std::vector<FeedbackCall> starts = callsOf(Kind::StartProgress);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].title, "Waiting for the database");
    EXPECT_THAT(starts[0].text, HasSubstr("is locked by another program: waiting for it"));
    EXPECT_EQ(callsOf(Kind::EndProgress).size(), 1u);
    EXPECT_FALSE(ProgressOpen());
    EXPECT_GT(callsOf(Kind::UpdateProgress).size(), 0u);
    EXPECT_TRUE(feedback.messages().empty());
}

// A repaint can show no dialog: its wait gives up after the quiet time and says so once; the
// waits after it give up at once, until the database is found free.
TEST_F(LockWaitTest, AWaitNothingCanShowGivesUpSoonAndSaysSoOnce) {
    ASSERT_FALSE(CollectingFailures());
    Lock first(1000000);
    EXPECT_FALSE(RetryWhileLocked(kWhat, std::ref(first)));
    EXPECT_GT(first.attempts, 1);
    Lock second(1000000);
    EXPECT_FALSE(RetryWhileLocked(kWhat, std::ref(second)));
    EXPECT_EQ(second.attempts, 1);
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{"Error Message",
                                         "The database /data/nurk.sqlite is locked by another "
                                         "program: what is read from it is not shown until it "
                                         "is free."}));
    EXPECT_TRUE(callsOf(Kind::StartProgress).empty());

    Lock free(0);
    EXPECT_TRUE(RetryWhileLocked(kWhat, std::ref(free)));
    Lock again(1000000);
    EXPECT_FALSE(RetryWhileLocked(kWhat, std::ref(again)));
    EXPECT_GT(again.attempts, 1) << "waits again once the database was free";
    EXPECT_EQ(feedback.messages().size(), 2u);
}

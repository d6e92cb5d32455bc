/*
 * Paces the retries of a call that met another program's lock, showing the wait in the progress
 * dialog or giving up. The limits are copied into each wait when it starts, so SetLockWaitLimits
 * affects only later waits. The file-wide flag marks a wait that gave up unseen, and noteFree,
 * which RetryWhileLocked calls whenever an attempt finds no lock, clears it.
 */
#include "database/LockWait.h"

#include "basic/AfterPaint.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"

#include <thread>

namespace {

LockWaitLimits limits;
// A wait that nothing could show gave up, and no call has found the database free since.
bool unseenWaitGaveUp = false;

std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

LockWaitLimits GetLockWaitLimits() {
    return limits;
}

void SetLockWaitLimits(const LockWaitLimits& newLimits) {
    limits = newLimits;
}

LockWait::LockWait(std::string what)
    : what_(std::move(what)), limits_(limits), start_(Clock::now()), lastAttempt_(start_) {}

// A dialog this wait opened is closed; a dialog it only wrote into, if still open, gets back the
// value and message saved before the first write.
LockWait::~LockWait() {
    if (openedDialog_)
        EndProgress();
    else if (updatedDialog_ && ProgressOpen())
        UpdateProgress(stepValue_, stepMessage_);
}

bool LockWait::again() {
    const auto waited = Clock::now() - start_;
    if (waited >= std::chrono::milliseconds(limits_.longestMilliseconds))
        return giveUp(Capitalized(what_) + " stayed locked by another program for " +
                      std::to_string(waitedSeconds()) +
                      " s, and the program stopped waiting for it.");
    const bool quietTimeOver = waited >= std::chrono::milliseconds(limits_.quietMilliseconds);
    // Without an open dialog: outside a command, nothing can show the wait, so it gives up after
    // the quiet time, or at once after an earlier unseen give-up; inside a command, a dialog is
    // opened at the quiet time.
    if (!ProgressOpen()) {
        if (!CollectingFailures()) {
            if (unseenWaitGaveUp || quietTimeOver)
                return giveUpUnseen();
        } else if (quietTimeOver) {
            StartProgress("Waiting for the database", waitingMessage(), 100);
            openedDialog_ = true;
        }
    }
    if (ProgressOpen()) {
        // The step's own value and message are saved before the first overwrite, so the destructor
        // can put them back.
        if (!updatedDialog_ && !openedDialog_) {
            stepValue_ = ProgressValue();
            stepMessage_ = ProgressMessage();
        }
        updatedDialog_ = true;
        // A dialog this wait opened shows 0; a borrowed one keeps its step's value. A false return
        // ends the wait as cancelled.
        if (!UpdateProgress(openedDialog_ ? 0 : stepValue_, waitingMessage()))
            return giveUp(Capitalized(what_) +
                          " is locked by another program, and the wait for "
                          "it was cancelled after " +
                          std::to_string(waitedSeconds()) + " s.");
    }
    // Sleeps until one slice after the previous attempt, not after now, so the attempt's own time
    // counts: with a 250 ms slice, an attempt that returned 100 ms after the previous one leaves
    // 150 ms of sleep.
    std::this_thread::sleep_until(lastAttempt_ +
                                  std::chrono::milliseconds(limits_.sliceMilliseconds));
    lastAttempt_ = Clock::now();
    return true;
}

void LockWait::noteFree() {
    unseenWaitGaveUp = false;
}

bool LockWait::giveUp(const std::string& reason) {
    ReportFailure(reason);
    return false;
}

// Said once: the repaints after it would meet the lock again.
bool LockWait::giveUpUnseen() {
    // The reason is reported and shown only once; later unseen give-ups return false silently
    // until noteFree clears the flag.
    if (unseenWaitGaveUp)
        return false;
    unseenWaitGaveUp = true;
    const std::string reason = Capitalized(what_) +
                               " is locked by another program: what is read from it is not "
                               "shown until it is free.";
    ReportFailure(reason);
    // The message box waits until after the paint, so that it does not interrupt the repaint that
    // met the lock.
    RunAfterPaint([reason] { ShowMessage("Error Message", reason); });
    return false;
}

long LockWait::waitedSeconds() const {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start_).count());
}

std::string LockWait::waitingMessage() const {
    return Capitalized(what_) + " is locked by another program: waiting for it (" +
           std::to_string(waitedSeconds()) + " s). Cancel gives up the wait.";
}

// The first attempt runs without a LockWait, so an attempt that finds no lock starts no wait and
// opens no dialog.
bool RetryWhileLocked(const std::string& what, const std::function<bool()>& attempt) {
    if (!attempt()) {
        LockWait::noteFree();
        return true;
    }
    LockWait wait(what);
    while (wait.again()) {
        if (!attempt()) {
            LockWait::noteFree();
            return true;
        }
    }
    return false;
}

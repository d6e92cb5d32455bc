#pragma once

#include <chrono>
#include <functional>
#include <string>

// Waiting for a database that another program holds locked (an SQLite file in the middle of
// another program's write, say). The database library waits one short slice at a time and
// then fails the call as locked; the caller makes the call again, and between two slices the
// wait is shown in the progress dialog with what it waits for, where Cancel ends it.
struct LockWaitLimits {
    // One wait inside the database library (its busy timeout), and the least time between two
    // attempts.
    int sliceMilliseconds = 250;
    // Waited before a wait is shown in a dialog of its own. Where nothing can show it (a
    // repaint, outside any command), the wait gives up after this time instead.
    int quietMilliseconds = 1500;
    // The longest wait, shown or not.
    int longestMilliseconds = 300000;
};
LockWaitLimits GetLockWaitLimits();
// For tests, which must not wait long.
void SetLockWaitLimits(const LockWaitLimits& limits);

// One wait for another program's lock on `what` ("the database /home/u/nurk.sqlite"). While
// the progress dialog is open its message says what is waited for and for how long; inside a
// command (a FailureCollector lives) without an open dialog, one is opened once the wait
// outlasts the quiet time. A wait that gives up reports why with ReportFailure. A wait that
// nothing can show gives up after the quiet time, says so once in a message box after the
// paint, and until a call finds the database free again later such waits give up at once.
class LockWait {
public:
    explicit LockWait(std::string what);
    // Puts back the message of the step it broke into, or closes the dialog it opened.
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // After an attempt that met the lock: true when the caller should try again, which is at
    // least one slice after the previous attempt; false when the wait gives up.
    bool again();

    // The database was found free: waits that nothing can show may wait again.
    static void noteFree();

private:
    using Clock = std::chrono::steady_clock;

    bool giveUp(const std::string& reason);
    bool giveUpUnseen();
    long waitedSeconds() const;
    std::string waitingMessage() const;

    std::string what_;
    LockWaitLimits limits_;
    Clock::time_point start_;
    Clock::time_point lastAttempt_;
    bool openedDialog_ = false;
    bool updatedDialog_ = false;
    int stepValue_ = 0;
    std::string stepMessage_;
};

// Runs `attempt`, which tells whether it met another program's lock, until it does not; a
// LockWait on `what` paces and shows the attempts after the first one that met the lock.
// False when the wait gave up, the last attempt having met the lock.
bool RetryWhileLocked(const std::string& what, const std::function<bool()>& attempt);

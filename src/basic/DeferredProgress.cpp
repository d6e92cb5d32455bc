/*
 * Routes a piece of work's progress reports to a dialog that opens only after a delay. While
 * alive, the object is the installed feedback sink. Each call it passes on is made through
 * withPrevious, which puts the earlier sink back for that one call and then reinstalls this
 * object.
 */
#include "basic/DeferredProgress.h"

// The delay counts from construction, because start_ is set when the object is made.
DeferredProgress::DeferredProgress(std::string title, double delaySeconds)
    : previous_(InstallFeedback(this)), title_(std::move(title)), delay_(delaySeconds) {}

DeferredProgress::~DeferredProgress() {
    endProgress();
    InstallFeedback(previous_);
}

// The sink before may be the headless default, which is reached only through the free
// functions.
template <class Call> auto DeferredProgress::withPrevious(Call call) {
    // Without this swap, the free functions would reach this object again instead of the earlier
    // sink. Reinstall puts this object back even when the call throws.
    InstallFeedback(previous_);
    struct Reinstall {
        DeferredProgress* self;
        ~Reinstall() { InstallFeedback(self); }
    } reinstall{this};
    return call();
}

void DeferredProgress::startProgress(const std::string& title, const std::string& message,
                                     int maximum) {
    withPrevious([&] { StartProgress(title, message, maximum); });
    shown_ = true;
}

bool DeferredProgress::updateProgress(int value, const std::string& message) {
    if (cancelled_)
        return false;
    // Until the delay has passed, reports are dropped and answer "go on".
    if (!shown_ && std::chrono::steady_clock::now() - start_ < delay_)
        return true;
    // The first report after the delay opens the dialog with the object's title, on a 0 to
    // kMaximum scale.
    if (!shown_)
        startProgress(title_, message, kMaximum);
    cancelled_ = !withPrevious([&] { return UpdateProgress(value, message); });
    return !cancelled_;
}

void DeferredProgress::endProgress() {
    if (shown_)
        withPrevious([] { EndProgress(); });
    // Once ended, a later report past the delay opens a new dialog.
    shown_ = false;
}

void DeferredProgress::showMessage(const std::string& caption, const std::string& message) {
    withPrevious([&] { ShowMessage(caption, message); });
}

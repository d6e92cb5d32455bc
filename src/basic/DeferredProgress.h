#pragma once

#include "basic/Feedback.h"

#include <chrono>
#include <string>

// The progress dialog of work that may or may not take long, such as what a change of the view
// starts (an item layout, thumbnails): while this object lives, the work's progress reports
// (UpdateProgress, 0 to 100) go to it, and the dialog, with its Cancel button, comes up only
// once they have gone on for about a second; it goes with this object. Work that reports
// nothing, or ends sooner, shows no dialog. A progress dialog that the work opens itself
// (StartProgress) is shown at once; messages pass through.
class DeferredProgress : public Feedback {
public:
    static constexpr int kMaximum = 100;

    explicit DeferredProgress(std::string title, double delaySeconds = defaultDelay_);
    ~DeferredProgress() override;
    DeferredProgress(const DeferredProgress&) = delete;
    DeferredProgress& operator=(const DeferredProgress&) = delete;

    void startProgress(const std::string& title, const std::string& message, int maximum) override;
    // False once the user has pressed Cancel, and from then on.
    bool updateProgress(int value, const std::string& message) override;
    void endProgress() override;
    void showMessage(const std::string& caption, const std::string& message) override;

    // The delay of the objects made without one: a second, unless a window test wants the
    // dialog of short work at once (0), to press its Cancel.
    static void setDefaultDelay(double seconds) { defaultDelay_ = seconds; }
    static double defaultDelay() { return defaultDelay_; }

private:
    static inline double defaultDelay_ = 1.0;

    // Runs the call with the sink that was installed before this one.
    template <class Call> auto withPrevious(Call call);

    Feedback* previous_;
    std::string title_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::duration<double> delay_;
    bool shown_ = false;
    bool cancelled_ = false;
};

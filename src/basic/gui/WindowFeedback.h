#pragma once

#include "basic/Feedback.h"

#include <wx/progdlg.h>
#include <wx/weakref.h>

#include <chrono>
#include <string>

// Feedback through the toolkit's standard dialogs: one application-modal
// progress dialog at a time, and modal message boxes. GUI thread only.
//
// An update that changes neither the bar nor the message is passed to the dialog (which
// repaints the windows under it and takes the Cancel button's click) only when the last
// one passed is kShownEvery old: a caller may report every thousand rows of a million
// without a repaint for each.
class WindowFeedback : public Feedback {
public:
    WindowFeedback() = default;
    ~WindowFeedback() override { endProgress(); }
    WindowFeedback(const WindowFeedback&) = delete;
    WindowFeedback& operator=(const WindowFeedback&) = delete;

    void startProgress(const std::string& title, const std::string& message, int maximum) override;
    bool updateProgress(int value, const std::string& message) override;
    void endProgress() override;
    void showMessage(const std::string& caption, const std::string& message) override;

    static constexpr std::chrono::milliseconds kShownEvery{100};

private:
    // Weak, so that a dialog the toolkit deletes itself (at exit) is not deleted twice.
    wxWeakRef<wxProgressDialog> progress_;
    // What the dialog shows, and since when.
    int shownValue_ = 0;
    std::string shownMessage_;
    std::chrono::steady_clock::time_point shownAt_;
};

// Routes StartProgress, UpdateProgress, EndProgress and ShowMessage to the
// toolkit's dialogs for the rest of the run; the application calls it once the
// toolkit is initialized.
void InstallWindowFeedback();

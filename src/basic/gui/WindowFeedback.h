#pragma once

#include "basic/Feedback.h"

#include <wx/progdlg.h>
#include <wx/weakref.h>

// Feedback through the toolkit's standard dialogs: one application-modal
// progress dialog at a time, and modal message boxes. GUI thread only.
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

private:
    // Weak, so that a dialog the toolkit deletes itself (at exit) is not deleted twice.
    wxWeakRef<wxProgressDialog> progress_;
};

// Routes StartProgress, UpdateProgress, EndProgress and ShowMessage to the
// toolkit's dialogs for the rest of the run; the application calls it once the
// toolkit is initialized.
void InstallWindowFeedback();

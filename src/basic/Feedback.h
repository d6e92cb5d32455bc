#pragma once

#include <string>

// Where progress reports and user messages go. The application installs a sink
// that shows the toolkit's dialogs; headless code and its tests never see a window.
class Feedback {
public:
    virtual ~Feedback() = default;

    virtual void startProgress(const std::string& title, const std::string& message,
                               int maximum) = 0;
    // False once the user has asked to cancel.
    virtual bool updateProgress(int value, const std::string& message) = 0;
    virtual void endProgress() = 0;
    virtual void showMessage(const std::string& caption, const std::string& message) = 0;
};

// Makes `sink` receive every call below, or, for nullptr, the headless default
// (messages to the standard error stream, progress ignored). Returns the sink
// installed before (nullptr for the default) so that it can be put back. The
// sink is not owned and must outlive its installation.
Feedback* InstallFeedback(Feedback* sink);

// Installs a sink for the lifetime of this object and then puts back the previous one.
class ScopedFeedback {
public:
    explicit ScopedFeedback(Feedback& sink) : previous_(InstallFeedback(&sink)) {}
    ~ScopedFeedback() { InstallFeedback(previous_); }
    ScopedFeedback(const ScopedFeedback&) = delete;
    ScopedFeedback& operator=(const ScopedFeedback&) = delete;

private:
    Feedback* previous_;
};

// The one application-wide progress dialog: opening it closes a previous one.
void StartProgress(std::string title, std::string message, int maximum);
// Moves the bar to `value` (0 to the maximum) and replaces the message; false once
// the user has pressed Cancel. Without an open dialog it does nothing.
bool UpdateProgress(int value, std::string message);
// Closes the progress dialog when one is open.
void EndProgress();

// Whether the progress dialog is open, and its value and message as last set: for a report
// that breaks into the step under way and then puts the step's message back.
bool ProgressOpen();
int ProgressValue();
std::string ProgressMessage();

// A modal message box with an OK button; caption first, text second.
void ShowMessage(std::string caption, std::string message);

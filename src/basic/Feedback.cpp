/*
 * Routes progress and message calls to the installed Feedback sink, or, when none is installed, to
 * a file-local sink that prints messages to standard error and ignores progress. The free
 * functions also keep one ProgressState beside the sink: StartProgress opens it at value 0,
 * UpdateProgress changes it only while it is open, and EndProgress resets it. ProgressOpen,
 * ProgressValue and ProgressMessage answer from that state whichever sink is in place.
 */
#include "basic/Feedback.h"

#include <iostream>

namespace {

class StderrFeedback : public Feedback {
public:
    void startProgress(const std::string&, const std::string&, int) override {}
    bool updateProgress(int, const std::string&) override { return true; }
    void endProgress() override {}
    void showMessage(const std::string& caption, const std::string& message) override {
        // A message with an empty caption is printed on its own, without a caption or colon.
        if (!caption.empty())
            std::cerr << caption << ": ";
        std::cerr << message << std::endl;
    }
};

StderrFeedback headless;
Feedback* installedFeedback = nullptr;

// The dialog as the calls below left it, whichever sink shows it.
struct ProgressState {
    bool open = false;
    int value = 0;
    std::string message;
} progress;

Feedback& current() {
    return installedFeedback ? *installedFeedback : headless;
}

} // namespace

Feedback* InstallFeedback(Feedback* sink) {
    Feedback* previous = installedFeedback;
    installedFeedback = sink;
    return previous;
}

void StartProgress(std::string title, std::string message, int maximum) {
    progress = {true, 0, message};
    current().startProgress(title, message, maximum);
}

bool UpdateProgress(int value, std::string message) {
    if (progress.open) {
        progress.value = value;
        progress.message = message;
    }
    return current().updateProgress(value, message);
}

void EndProgress() {
    progress = {};
    current().endProgress();
}

bool ProgressOpen() {
    return progress.open;
}

int ProgressValue() {
    return progress.value;
}

std::string ProgressMessage() {
    return progress.message;
}

void ShowMessage(std::string caption, std::string message) {
    current().showMessage(caption, message);
}

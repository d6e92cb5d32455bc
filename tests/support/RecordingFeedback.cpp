/*
 * A feedback sink for tests that appends every call, with its kind, texts and number, to one
 * ordered log. messages() and updates() filter that log for message boxes and progress steps, and
 * the PrintTo functions give the three value types a readable form in test failure output.
 * Progress state is tracked only as open or closed, and updateProgress returns whatever
 * answerUpdates last set.
 */
#include "support/RecordingFeedback.h"

namespace {

const char* KindName(FeedbackCall::Kind kind) {
    switch (kind) {
    case FeedbackCall::Kind::StartProgress:
        return "StartProgress";
    case FeedbackCall::Kind::UpdateProgress:
        return "UpdateProgress";
    case FeedbackCall::Kind::EndProgress:
        return "EndProgress";
    case FeedbackCall::Kind::ShowMessage:
        return "ShowMessage";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

} // namespace

void PrintTo(const FeedbackCall& call, std::ostream* out) {
    *out << KindName(call.kind) << "(\"" << call.title << "\", \"" << call.text << "\", "
         << call.value << ")";
}

void PrintTo(const ShownMessage& message, std::ostream* out) {
    *out << "{\"" << message.caption << "\", \"" << message.text << "\"}";
}

void PrintTo(const ProgressUpdate& update, std::ostream* out) {
    *out << "{" << update.value << ", \"" << update.text << "\"}";
}

void RecordingFeedback::startProgress(const std::string& title, const std::string& message,
                                      int maximum) {
    calls_.push_back({FeedbackCall::Kind::StartProgress, title, message, maximum});
    // A second start without an end leaves it open; one end closes it however many starts came
    // before.
    progressOpen_ = true;
}

bool RecordingFeedback::updateProgress(int value, const std::string& message) {
    // An update has no title, so that field stays empty.
    calls_.push_back({FeedbackCall::Kind::UpdateProgress, "", message, value});
    return answer_;
}

void RecordingFeedback::endProgress() {
    calls_.push_back({FeedbackCall::Kind::EndProgress, "", "", 0});
    progressOpen_ = false;
}

void RecordingFeedback::showMessage(const std::string& caption, const std::string& message) {
    calls_.push_back({FeedbackCall::Kind::ShowMessage, caption, message, 0});
}

std::vector<ShownMessage> RecordingFeedback::messages() const {
    std::vector<ShownMessage> shown;
    for (const FeedbackCall& call : calls_)
        if (call.kind == FeedbackCall::Kind::ShowMessage)
            shown.push_back({call.title, call.text});
    return shown;
}

std::vector<ProgressUpdate> RecordingFeedback::updates() const {
    std::vector<ProgressUpdate> steps;
    for (const FeedbackCall& call : calls_)
        if (call.kind == FeedbackCall::Kind::UpdateProgress)
            steps.push_back({call.value, call.text});
    return steps;
}

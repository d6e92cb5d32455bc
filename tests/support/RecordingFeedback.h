#pragma once

#include "basic/Feedback.h"

#include <ostream>
#include <string>
#include <vector>

// One call that reached the feedback sink.
struct FeedbackCall {
    enum class Kind { StartProgress, UpdateProgress, EndProgress, ShowMessage };
    Kind kind;
    std::string title; // progress title or message caption
    std::string text;  // progress message or message text
    int value = 0;     // the maximum of a start, the value of an update

    bool operator==(const FeedbackCall& other) const {
        return kind == other.kind && title == other.title && text == other.text &&
               value == other.value;
    }
};
void PrintTo(const FeedbackCall& call, std::ostream* out);

struct ShownMessage {
    std::string caption;
    std::string text;
    bool operator==(const ShownMessage& other) const {
        return caption == other.caption && text == other.text;
    }
};
void PrintTo(const ShownMessage& message, std::ostream* out);

struct ProgressUpdate {
    int value;
    std::string text;
    bool operator==(const ProgressUpdate& other) const {
        return value == other.value && text == other.text;
    }
};
void PrintTo(const ProgressUpdate& update, std::ostream* out);

// Captures every feedback call while it lives: installed on construction, the
// previous sink put back on destruction.
//
//   RecordingFeedback feedback;
//   ... code under test ...
//   EXPECT_THAT(feedback.messages(), ElementsAre(ShownMessage{"Error Message", "..."}));
class RecordingFeedback : public Feedback {
public:
    RecordingFeedback() : installed_(*this) {}

    void startProgress(const std::string& title, const std::string& message, int maximum) override;
    bool updateProgress(int value, const std::string& message) override;
    void endProgress() override;
    void showMessage(const std::string& caption, const std::string& message) override;

    // What UpdateProgress answers from now on; false plays a pressed Cancel button.
    void answerUpdates(bool answer) { answer_ = answer; }

    const std::vector<FeedbackCall>& calls() const { return calls_; }
    std::vector<ShownMessage> messages() const;
    std::vector<ProgressUpdate> updates() const;
    // Started and not ended since.
    bool progressOpen() const { return progressOpen_; }

private:
    std::vector<FeedbackCall> calls_;
    bool answer_ = true;
    bool progressOpen_ = false;
    ScopedFeedback installed_;
};

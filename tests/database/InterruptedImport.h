#pragma once

// What the tests of an interrupted import share: a progress sink that acts at a given
// report, a data file large enough to report progress while its rows go in, and the check
// that an import left nothing behind.

#include "basic/Feedback.h"

#include <functional>
#include <string>
#include <utility>

// Answers UpdateProgress with true until the `at`-th report (counted from 1), which first
// runs `action` and then answers with what the action returns, as do all reports after it.
class InterruptingFeedback : public Feedback {
public:
    InterruptingFeedback(int at, std::function<bool()> action)
        : at_(at), action_(std::move(action)), installed_(*this) {}

    void startProgress(const std::string&, const std::string&, int) override {}
    bool updateProgress(int, const std::string& message) override {
        if (++reports_ == at_) {
            answer_ = action_();
            reachedWith_ = message;
        }
        return answer_;
    }
    void endProgress() override {}
    void showMessage(const std::string&, const std::string& message) override {
        messages_.push_back(message);
    }

    // The step message of the report that acted, empty when none did.
    const std::string& reachedWith() const { return reachedWith_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    int at_;
    std::function<bool()> action_;
    int reports_ = 0;
    bool answer_ = true;
    std::string reachedWith_;
    std::vector<std::string> messages_;
    ScopedFeedback installed_;
};

// `rows` items of three numeric dimensions with known ranges (one scan), or with a binary
// dimension added, whose range the importer learns in a first scan (two scans).
inline std::string GeneratedDataset(int rows, bool twoScans) {
    std::string text = std::to_string(twoScans ? 4 : 3) + " " + std::to_string(rows) + "\n";
    text += twoScans ? "a\nb\nc\nB: flag\n" : "a\nb\nc\n";
    text += twoScans ? "0 100 5\n0 100 5\n0 100 5\n0 1 2\n" : "0 100 5\n0 100 5\n0 100 5\n";
    for (int row = 0; row < rows; ++row) {
        text += std::to_string(row % 101) + " " + std::to_string(row % 7) + " 3.5";
        text += twoScans ? (row % 2 ? " 1\n" : " 0\n") : "\n";
    }
    return text;
}

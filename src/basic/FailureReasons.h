#pragma once

#include <string>
#include <vector>

// Why an operation failed, said where the failure is found and shown by the command
// that started the operation. A reader or the database layer calls ReportFailure with
// one sentence that names the file and line, or the database's own error text; the
// command (File > Open, say) collects the reasons with a FailureCollector and puts
// them in its message box.

// Hands `reason` to the innermost live FailureCollector, and always writes it to the
// standard error stream as well.
void ReportFailure(std::string reason);
// Hands `reason` to the innermost live FailureCollector only: for a failure whose details
// the caller has already written to the standard error stream in a form of their own.
void CollectFailure(std::string reason);

// Whether a FailureCollector lives on this thread, that is whether a command will show
// the reasons reported now; code that finds a failure outside any command shows it itself.
bool CollectingFailures();

// Collects the reasons reported on this thread while it lives. Collectors nest: the
// innermost one takes each reason and hands what it holds on to the one outside it
// when it ends (clear() first to drop them).
class FailureCollector {
public:
    FailureCollector();
    ~FailureCollector();
    FailureCollector(const FailureCollector&) = delete;
    FailureCollector& operator=(const FailureCollector&) = delete;

    const std::vector<std::string>& reasons() const { return reasons_; }
    bool empty() const { return reasons_.empty(); }
    // The reasons one a line, in the order they were reported; equal neighbours once.
    std::string text() const;
    // Forgets what was collected, so an operation that recovered says nothing.
    void clear() { reasons_.clear(); }

private:
    friend void CollectFailure(std::string reason);
    // Hands `reason` to the innermost live FailureCollector only: for a failure whose details
    // the caller has already written to the standard error stream in a form of their own.
    void CollectFailure(std::string reason);
    std::vector<std::string> reasons_;
    FailureCollector* outer_;
};

// `headline` alone, or followed by a blank line and the collected reasons: the text of
// a message box that says what failed and why.
std::string FailureMessage(const std::string& headline, const FailureCollector& why);

/*
 * Keeps a per-thread stack of FailureCollectors, linked through outer_. Reports go to the
 * innermost one, and each collector passes its reasons outward when it ends.
 */
#include "basic/FailureReasons.h"

#include <iostream>

namespace {

thread_local FailureCollector* innermostCollector = nullptr;

} // namespace

void ReportFailure(std::string reason) {
    // std::endl flushes, so the reason shows even if the program stops soon after.
    std::cerr << reason << std::endl;
    CollectFailure(std::move(reason));
}

void CollectFailure(std::string reason) {
    if (innermostCollector)
        innermostCollector->reasons_.push_back(std::move(reason));
}

bool CollectingFailures() {
    return innermostCollector != nullptr;
}

FailureCollector::FailureCollector() : outer_(innermostCollector) {
    innermostCollector = this;
}

FailureCollector::~FailureCollector() {
    // Each collector restores the outer_ it saw, so collectors must end in the reverse order of
    // their making.
    innermostCollector = outer_;
    if (outer_)
        outer_->reasons_.insert(outer_->reasons_.end(), reasons_.begin(), reasons_.end());
}

std::string FailureCollector::text() const {
    std::string joined;
    const std::string* previous = nullptr;
    for (const std::string& reason : reasons_) {
        // Only equal neighbours are dropped: "a", "a", "b", "a" gives "a\nb\na".
        if (previous && *previous == reason)
            continue;
        if (!joined.empty())
            joined += '\n';
        joined += reason;
        previous = &reason;
    }
    return joined;
}

std::string FailureMessage(const std::string& headline, const FailureCollector& why) {
    if (why.empty())
        return headline;
    return headline + "\n\n" + why.text();
}

#pragma once

#include <optional>
#include <utility>

// Tells whether a revision that grows within a dataset moved since it was last looked at: not
// at the first look, nor at the first look in another dataset, which starts afresh anyway.
class RevisionWatch {
public:
    bool movedWithin(unsigned datasetRevision, unsigned revision) {
        const std::pair<unsigned, unsigned> now(datasetRevision, revision);
        const bool moved = seen_ && seen_->first == now.first && seen_->second != now.second;
        seen_ = now;
        return moved;
    }

private:
    std::optional<std::pair<unsigned, unsigned>> seen_;
};

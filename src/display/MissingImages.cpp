/*
 * Remembers which items' images failed, tracked by non-negative id so that each counts at most
 * once until clear(). Named failures are queued for a single message, which is shown after the
 * next paint and names at most kNamedPaths files. An item that names no image only raises a flag,
 * and that flag stays down once tellNoImages has told the user directly.
 */
#include "display/MissingImages.h"

#include "basic/AfterPaint.h"
#include "basic/Feedback.h"

#include <algorithm>

void MissingImages::add(int id, const std::string& path, const ImageReadResult& why) {
    // Negative ids are not tracked, so each add with one counts again.
    if (id >= 0) {
        if (static_cast<std::size_t>(id) >= ids_.size())
            ids_.resize(static_cast<std::size_t>(id) + 1);
        // A repeated id returns before anything is counted.
        if (ids_[id])
            return;
        ids_[id] = true;
    }
    if (path.empty()) {
        // After tellNoImages this adds nothing, but a flag raised earlier stays set.
        unnamedUnreported_ = unnamedUnreported_ || !noImagesTold_;
        return;
    }
    // Only the first kNamedPaths failures keep their path and reason, while unreported_ counts
    // them all: 8 adds keep 5 and count 8.
    if (unreportedFiles_.size() < kNamedPaths)
        unreportedFiles_.push_back({path, why});
    ++unreported_;
}

void MissingImages::tellNoImages() {
    if (noImagesTold_)
        return;
    noImagesTold_ = true;
    ShowMessage("", message(""));
}

// Files that could not be read say more than items that name none.
void MissingImages::reportAfterPaint() {
    if (unreported_ == 0 && !unnamedUnreported_)
        return;
    std::string text = unreported_ == 0 ? message("") : message(unreportedFiles_, unreported_);
    // The text is built now and moved into the callback, because the lists are reset right after.
    RunAfterPaint([text = std::move(text)] { ShowMessage("", text); });
    unreportedFiles_.clear();
    unreported_ = 0;
    unnamedUnreported_ = false;
}

void MissingImages::clear() {
    ids_.clear();
    unreportedFiles_.clear();
    unreported_ = 0;
    unnamedUnreported_ = false;
    noImagesTold_ = false;
}

std::string MissingImages::message(const std::string& path) {
    if (path.empty())
        return "This dataset names no images, so the image display has none to show.";
    return ImageFaultMessage(path, {ImageFault::Missing});
}

std::string MissingImages::message(const std::vector<Failure>& first, std::size_t count) {
    // A lone failure that was kept gets the reader's own message, with its reason.
    if (count == 1 && first.size() == 1)
        return ImageFaultMessage(first.front().path, first.front().why);
    const bool allMissing = std::all_of(first.begin(), first.end(), [](const Failure& failure) {
        return failure.why.fault == ImageFault::Missing;
    });
    // With count 8 and 5 kept this gives ", the first of them: "; when all were kept it gives ":
    // ".
    const char* opening = first.size() < count ? ", the first of them: " : ": ";
    if (allMissing) {
        // Missing files share their advice: the paths in a row, the advice once.
        std::string text = std::to_string(count) + " image files could not be opened" + opening;
        for (std::size_t i = 0; i < first.size(); ++i)
            text += (i == 0 ? "" : ", ") + first[i].path;
        return text + ". Please check the paths in your .db and .okc files.";
    }
    std::string text = std::to_string(count) + " images are not shown" + opening;
    for (const Failure& failure : first)
        text += "\n" + ImageFaultMessage(failure.path, failure.why);
    return text;
}

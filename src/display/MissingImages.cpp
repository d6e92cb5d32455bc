#include "display/MissingImages.h"

#include "basic/AfterPaint.h"
#include "basic/Feedback.h"

void MissingImages::add(int id, const std::string& path) {
    if (id >= 0) {
        if (static_cast<std::size_t>(id) >= ids_.size())
            ids_.resize(static_cast<std::size_t>(id) + 1);
        if (ids_[id])
            return;
        ids_[id] = true;
    }
    if (path.empty()) {
        unnamedUnreported_ = unnamedUnreported_ || !noImagesTold_;
        return;
    }
    if (unreportedPaths_.size() < kNamedPaths)
        unreportedPaths_.push_back(path);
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
    std::string text = unreported_ == 0 ? message("") : message(unreportedPaths_, unreported_);
    RunAfterPaint([text = std::move(text)] { ShowMessage("", text); });
    unreportedPaths_.clear();
    unreported_ = 0;
    unnamedUnreported_ = false;
}

void MissingImages::clear() {
    ids_.clear();
    unreportedPaths_.clear();
    unreported_ = 0;
    unnamedUnreported_ = false;
    noImagesTold_ = false;
}

std::string MissingImages::message(const std::string& path) {
    if (path.empty())
        return "This dataset names no images, so the image display has none to show.";
    return "File " + path +
           " could not be opened. Please check the path in your .db and .okc files.";
}

std::string MissingImages::message(const std::vector<std::string>& paths, std::size_t count) {
    if (count == 1 && paths.size() == 1)
        return message(paths.front());
    std::string text = std::to_string(count) + " image files could not be opened";
    text += paths.size() < count ? ", the first of them: " : ": ";
    for (std::size_t i = 0; i < paths.size(); ++i)
        text += (i == 0 ? "" : ", ") + paths[i];
    return text + ". Please check the paths in your .db and .okc files.";
}

#include "display/MissingImages.h"

#include "basic/AfterPaint.h"
#include "basic/Feedback.h"

void MissingImages::add(int id, const std::string& path, const ImageReadResult& why) {
    if (id >= 0) {
        if (static_cast<std::size_t>(id) >= ids_.size())
            ids_.resize(static_cast<std::size_t>(id) + 1);
        if (ids_[id])
            return;
        ids_[id] = true;
    }
    if (!unreported_ && !(path.empty() && noImagesTold_))
        unreported_ = path.empty() ? message(path) : ImageFaultMessage(path, why);
}

void MissingImages::tellNoImages() {
    if (noImagesTold_)
        return;
    noImagesTold_ = true;
    ShowMessage("", message(""));
}

void MissingImages::reportAfterPaint() {
    if (!unreported_)
        return;
    RunAfterPaint([text = *unreported_] { ShowMessage("", text); });
    unreported_.reset();
}

void MissingImages::clear() {
    ids_.clear();
    unreported_.reset();
    noImagesTold_ = false;
}

std::string MissingImages::message(const std::string& path) {
    if (path.empty())
        return "This dataset names no images, so the image display has none to show.";
    return ImageFaultMessage(path, {ImageFault::Missing});
}

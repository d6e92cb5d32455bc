#include "display/MissingImages.h"

#include "basic/Feedback.h"
#include "basic/AfterPaint.h"

void MissingImages::add(const std::string& path) {
    if (paths_.insert(path).second && !unreported_)
        unreported_ = path;
}

void MissingImages::reportAfterPaint() {
    if (!unreported_)
        return;
    RunAfterPaint([text = message(*unreported_)] { ShowMessage("", text); });
    unreported_.reset();
}

void MissingImages::clear() {
    paths_.clear();
    unreported_.reset();
}

std::string MissingImages::message(const std::string& path) {
    if (path.empty())
        return "This dataset names no images, so the image display has none to show.";
    return "File " + path +
           " could not be opened. Please check the path in your .db and .okc files.";
}

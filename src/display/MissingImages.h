#pragma once

#include "display/ImageReader.h"

#include <optional>
#include <string>
#include <vector>

// The items whose image could not be read, remembered by id so that each is tried once per
// dataset, and the user is told once, after the paint, about the first file that failed since
// last telling, with its reason. Only that file's message is kept.
class MissingImages {
public:
    bool contains(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < ids_.size() && ids_[id];
    }
    // The item's image at `path` could not be read, for the reason `why` gives; the empty path
    // stands for an item that names no image.
    void add(int id, const std::string& path, const ImageReadResult& why = {ImageFault::Missing});
    // Shows the message about the first file added since the last report, once the paint is
    // over; nothing when no file was added.
    void reportAfterPaint();
    // Says at once that the dataset names no images, before any paint; the items that name none
    // are not reported again.
    void tellNoImages();
    // Every image is tried again, as for another dataset.
    void clear();

    // What the user is told about a missing file at `path`, or, for the empty path, about a
    // dataset that names no images.
    static std::string message(const std::string& path);

private:
    std::vector<bool> ids_;
    std::optional<std::string> unreported_;
    bool noImagesTold_ = false;
};

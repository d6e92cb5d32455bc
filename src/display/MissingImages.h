#pragma once

#include "display/ImageReader.h"

#include <string>
#include <vector>

// The items whose image could not be read, remembered by id so that each is tried once per
// dataset, and the user is told once, after the paint, about the files that failed since last
// telling, each with its reason: all of them when they are few, else their count and the first
// few.
class MissingImages {
public:
    // The most files that one message names.
    static constexpr std::size_t kNamedPaths = 5;

    bool contains(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < ids_.size() && ids_[id];
    }
    // The item's image at `path` could not be read, for the reason `why` gives; the empty path
    // stands for an item that names no image.
    void add(int id, const std::string& path, const ImageReadResult& why = {ImageFault::Missing});
    // Shows the message about the files added since the last report, once the paint is over;
    // nothing when no file was added.
    void reportAfterPaint();
    // Says at once that the dataset names no images, before any paint; the items that name none
    // are not reported again.
    void tellNoImages();
    // Every image is tried again, as for another dataset.
    void clear();

    // What the user is told about a missing file at `path`, or, for the empty path, about a
    // dataset that names no images.
    static std::string message(const std::string& path);
    // A file that was not shown, and why.
    struct Failure {
        std::string path;
        ImageReadResult why;
    };
    // The message about `count` files, of which `first` are the first.
    static std::string message(const std::vector<Failure>& first, std::size_t count);

private:
    std::vector<bool> ids_;
    // The first files added since the last report, and how many were added in all.
    std::vector<Failure> unreportedFiles_;
    std::size_t unreported_ = 0;
    bool unnamedUnreported_ = false;
    bool noImagesTold_ = false;
};

#pragma once

#include <optional>
#include <set>
#include <string>

// The image files that could not be read, remembered so that each is tried once, and the
// user is told once, after the paint, naming the first file that failed since last telling.
class MissingImages {
public:
    bool contains(const std::string& path) const { return paths_.count(path) > 0; }
    void add(const std::string& path);
    // Shows the message about the first file added since the last report, once the paint is
    // over; nothing when no file was added.
    void reportAfterPaint();
    // Every file is tried again, as for another dataset.
    void clear();

    // The empty path stands for items that name no image.
    static std::string message(const std::string& path);

private:
    std::set<std::string> paths_;
    std::optional<std::string> unreported_;
};

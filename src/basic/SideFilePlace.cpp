#include "basic/SideFilePlace.h"

#include "basic/AfterPaint.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "basic/PathKey.h"
#include "basic/PathText.h"
#include "basic/ReplacingFile.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace {

// Room left in a cache folder's name for the dataset's name beside the key.
constexpr std::size_t kFolderNameBytes = 64;

std::mutex placeMutex;
FolderWritableCheck writableCheck;
// The datasets whose side files the user was told of in this run.
std::set<std::string> told;

bool FolderWritable(const std::string& folder) {
    FolderWritableCheck check;
    {
        std::lock_guard<std::mutex> lock(placeMutex);
        check = writableCheck;
    }
    if (check)
        return check(folder);
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool FirstTimeFor(const std::string& basePath) {
    std::lock_guard<std::mutex> lock(placeMutex);
    return told.insert(AbsolutePath(basePath)).second;
}

void Tell(const std::string& text) {
    ReportFailure(text);
    // Outside a command (a layout asked for by a control frame, while drawing) no one would
    // show it; the box must not open inside the paint.
    if (!CollectingFailures())
        RunAfterPaint([text] { ShowMessage("Message", text); });
}

// The user's cache folder by the XDG rules: $XDG_CACHE_HOME when it is an absolute path,
// else .cache in the home folder; empty without either.
std::string CacheRoot() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? std::string(home) + "/.cache" : std::string();
}

// At most `bytes` bytes of the text, not cutting a UTF-8 character in two.
std::string Cut(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

FolderWritableCheck SetFolderWritableCheck(FolderWritableCheck check) {
    std::lock_guard<std::mutex> lock(placeMutex);
    std::swap(writableCheck, check);
    return check;
}

SideFilePlace::SideFilePlace(std::string basePath) : basePath_(std::move(basePath)) {}

SideFilePlace SideFilePlace::forDataset(const std::string& datasetPath) {
    return SideFilePlace(PathWithoutExtension(datasetPath));
}

std::string SideFilePlace::folder() const {
    const std::size_t slash = basePath_.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : basePath_.substr(0, slash);
}

std::string SideFilePlace::name() const {
    const std::size_t slash = basePath_.rfind('/');
    return slash == std::string::npos ? basePath_ : basePath_.substr(slash + 1);
}

bool SideFilePlace::writesBeside(const std::string& extension) const {
    const std::string beside = folder();
    return name().size() + extension.size() <= replacing_file::NameLimit(beside) &&
           FolderWritable(beside);
}

std::string SideFilePlace::cacheFolder() const {
    const std::string root = CacheRoot();
    if (root.empty())
        return std::string();
    return root + "/nurk/side-files/" + Cut(name(), kFolderNameBytes) + "-" + PathKey(basePath_);
}

std::string SideFilePlace::cachePath(const std::string& extension) const {
    const std::string cache = cacheFolder();
    if (cache.empty())
        return std::string();
    const std::size_t limit = replacing_file::NameLimit(cache);
    const std::size_t room = limit > extension.size() ? limit - extension.size() : 0;
    return cache + "/" + Cut(name(), room) + extension;
}

std::string SideFilePlace::readPath(const std::string& extension) const {
    const std::string beside = besidePath(extension);
    const std::string cached = cachePath(extension);
    if (cached.empty())
        return beside;
    const bool besideFirst = writesBeside(extension);
    const std::string& first = besideFirst ? beside : cached;
    const std::string& second = besideFirst ? cached : beside;
    std::error_code error;
    if (std::filesystem::exists(first, error) || !std::filesystem::exists(second, error))
        return first;
    return second;
}

std::string SideFilePlace::writePath(const std::string& extension) const {
    if (writesBeside(extension))
        return besidePath(extension);
    const std::string beside = folder();
    const bool nameTooLong = FolderWritable(beside);
    const std::string why =
        nameTooLong ? "the name " + name() + extension + " is longer than the file system takes"
                    : "the folder " + beside + " cannot be written";
    const std::string cache = cacheFolder();
    if (cache.empty()) {
        if (FirstTimeFor(basePath_))
            Tell("Side files of " + basePath_ + " cannot be written beside it (" + why +
                 "), and there is no home folder to keep them in.");
        return besidePath(extension);
    }
    std::error_code error;
    std::filesystem::create_directories(cache, error);
    if (error && FirstTimeFor(basePath_))
        Tell("Side files of " + basePath_ + " can be written neither beside it (" + why +
             ") nor in " + cache + " (" + error.message() + ").");
    else if (!error && FirstTimeFor(basePath_))
        Tell("Side files of " + basePath_ + " cannot be written beside it (" + why + "), so " +
             (nameTooLong ? "those that do not fit" : "they") + " are kept in " + cache +
             ", where later opens find them.");
    return cachePath(extension);
}

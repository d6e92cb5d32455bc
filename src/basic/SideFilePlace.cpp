/*
 * Chooses where a dataset's side files go and finds them again. prepare tries a temporary beside
 * the dataset, then one in the user's cache folder, else holds the content;
 * PendingSideFile::commit renames the temporary into place or stores the content in a process-wide
 * map. read and look try that map first, then the path readPath picks. One mutex guards the map,
 * the notices already given and the writable-check hook.
 */
#include "basic/SideFilePlace.h"

#include "basic/AfterPaint.h"
#include "basic/FileKind.h"
#include "basic/PathKey.h"
#include "basic/PathText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Room left in a cache folder's name for the dataset's name beside the key.
constexpr std::size_t kFolderNameBytes = 64;

// Held only around reads and changes of writableCheck, told and inMemory; the hook itself is
// called after release.
std::mutex placeMutex;
FolderWritableCheck writableCheck;
// What the user was told of in this run: a dataset and where its side files went.
std::set<std::string> told;
// The side files that could be written nowhere, by absolute base path and extension.
std::map<std::string, std::string> inMemory;

// The check is copied and called outside the lock, so a check that calls SetFolderWritableCheck
// does not deadlock on the non-recursive mutex.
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

// The key joins the absolute base path and the kind's number, so a dataset is told once for the
// cache (|1) and once for memory (|2).
bool FirstTimeFor(const std::string& basePath, SideFilePlace::Kept kept) {
    std::lock_guard<std::mutex> lock(placeMutex);
    return told.insert(AbsolutePath(basePath) + "|" + std::to_string(static_cast<int>(kept)))
        .second;
}

void Tell(const std::string& text) {
    TellAfterPaint("Message", text);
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
    // Steps back over UTF-8 continuation bytes: "aé" is 61 C3 A9; a cut at 2 finds A9, steps to
    // C3, a lead byte, and returns "a".
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The state of the file at the path: missing, readable, or why it cannot be read. A file
// that is no regular one (a named pipe would wait for a writer) is not opened.
SideFilePlace::Found Look(const std::string& path) {
    SideFilePlace::Found found;
    found.where = path;
    struct stat info;
    // A missing file stays Missing with no problem text; any other stat error makes it Unreadable
    // with the system's reason.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            found.state = SideFilePlace::Found::Unreadable;
            found.problem = std::strerror(errno);
        }
        return found;
    }
    found.modifiedNs = ModifiedNs(path);
    if (!S_ISREG(info.st_mode)) {
        found.state = SideFilePlace::Found::Unreadable;
        found.problem = "is " + NonRegularFileKind(path);
        return found;
    }
    if (access(path.c_str(), R_OK) != 0) {
        found.state = SideFilePlace::Found::Unreadable;
        found.problem = std::strerror(errno);
        return found;
    }
    found.state = SideFilePlace::Found::Read;
    return found;
}

} // namespace

std::string WriteErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    default:
        return std::strerror(error);
    }
}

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

std::string SideFilePlace::memoryKey(const std::string& extension) const {
    return AbsolutePath(basePath_) + extension;
}

bool SideFilePlace::writesBeside(const std::string& extension) const {
    return whyNotBeside(extension).empty();
}

std::string SideFilePlace::whyNotBeside(const std::string& extension) const {
    // The folder is checked first, so the name reason appears only for a writable folder; a
    // 250-byte name with ".dims.cg" makes 258 bytes, over a 255 limit.
    const std::string beside = folder();
    if (!FolderWritable(beside))
        return "the folder " + beside + " cannot be written";
    if (name().size() + extension.size() > replacing_file::NameLimit(beside))
        return "the name " + name() + extension + " is longer than the file system takes";
    return "";
}

std::string SideFilePlace::cacheFolder() const {
    const std::string root = CacheRoot();
    if (root.empty())
        return std::string();
    // The base name is cut to kFolderNameBytes, whole UTF-8 characters kept, before the PathKey of
    // the base path.
    return root + "/nurk/side-files/" + Cut(name(), kFolderNameBytes) + "-" + PathKey(basePath_);
}

std::string SideFilePlace::cachePath(const std::string& extension) const {
    const std::string cache = cacheFolder();
    if (cache.empty())
        return std::string();
    // The folder may not exist yet, and NameLimit then gives 255; with ".cov" at most 251 bytes of
    // the name remain, and the extension is never cut.
    const std::size_t limit = replacing_file::NameLimit(cache);
    const std::size_t room = limit > extension.size() ? limit - extension.size() : 0;
    return cache + "/" + Cut(name(), room) + extension;
}

std::string SideFilePlace::readPath(const std::string& extension) const {
    const std::string beside = besidePath(extension);
    const std::string cached = cachePath(extension);
    if (cached.empty())
        return beside;
    // The place a write would go now comes first; the other is used only when the first is missing
    // and it exists. An error from exists counts as missing.
    const bool besideFirst = writesBeside(extension);
    const std::string& first = besideFirst ? beside : cached;
    const std::string& second = besideFirst ? cached : beside;
    std::error_code error;
    if (std::filesystem::exists(first, error) || !std::filesystem::exists(second, error))
        return first;
    return second;
}

SideFilePlace::Found SideFilePlace::look(const std::string& extension) const {
    {
        std::lock_guard<std::mutex> lock(placeMutex);
        // A side file kept in memory shadows any file on disk; TakeSourceRecord gets a copy, so
        // the map's entry stays as it was.
        const auto kept = inMemory.find(memoryKey(extension));
        if (kept != inMemory.end()) {
            Found found;
            found.state = Found::Read;
            found.where = "memory";
            std::string text = kept->second;
            found.record = TakeSourceRecord(text);
            return found;
        }
    }
    Found found = Look(readPath(extension));
    if (found.state == Found::Read)
        found.record = ReadSourceRecord(found.where);
    return found;
}

SideFilePlace::Found SideFilePlace::read(const std::string& extension) const {
    Found found;
    {
        std::lock_guard<std::mutex> lock(placeMutex);
        const auto kept = inMemory.find(memoryKey(extension));
        if (kept != inMemory.end()) {
            found.state = Found::Read;
            found.where = "memory";
            found.text = kept->second;
        }
    }
    if (found.state == Found::Missing) {
        found = Look(readPath(extension));
        if (found.state != Found::Read)
            return found;
        std::ifstream in(found.where, std::ios::binary);
        found.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A failed open or a bad stream makes the file Unreadable, and any partial text is
        // dropped.
        if (!in || in.bad()) {
            found.state = Found::Unreadable;
            found.problem = "cannot be read";
            found.text.clear();
            return found;
        }
    }
    found.record = TakeSourceRecord(found.text);
    return found;
}

PendingSideFile SideFilePlace::prepare(const std::string& extension,
                                       const std::string& content) const {
    PendingSideFile pending(*this, extension);
    pending.content_ = content;
    const std::string beside = besidePath(extension);
    const std::string cache = cacheFolder();
    // Temporaries that a gone process left beside are cleared before any write, whichever place
    // this write ends in.
    RemoveLeftTemporaries(beside);
    std::string why = whyNotBeside(extension);
    if (why.empty()) {
        pending.besideTried_ = true;
        ReplacingFile file(beside);
        const int error = file.write(content);
        if (error == 0) {
            pending.file_.emplace(std::move(file));
            pending.path_ = beside;
            return pending;
        }
        why = WriteErrorText(error);
    }
    const std::string besideWhy = "cannot be written beside it (" + why + ")";
    std::string cacheWhy;
    if (cache.empty()) {
        cacheWhy = "there is no home folder to keep them in";
    } else {
        std::error_code error;
        std::filesystem::create_directories(cache, error);
        if (!error) {
            RemoveLeftTemporaries(cachePath(extension));
            ReplacingFile file(cachePath(extension));
            const int written = file.write(content);
            if (written == 0) {
                pending.kept_ = Kept::InCache;
                pending.file_.emplace(std::move(file));
                pending.path_ = cachePath(extension);
                // A reason beginning "the name " came from the length check, so only extensions
                // too long to fit go to the cache, and the notice says so.
                const bool nameTooLong = why.rfind("the name ", 0) == 0;
                pending.notice_ = "Side files of " + basePath_ + " " + besideWhy + ", so " +
                                  (nameTooLong ? "those that do not fit" : "they") +
                                  " are kept in " + cache + ", where later opens find them.";
                return pending;
            }
            cacheWhy = "nor in " + cache + " (" + WriteErrorText(written) + ")";
        } else {
            cacheWhy = "nor in " + cache + " (" + error.message() + ")";
        }
    }
    // Nothing is on disk and path_ is the beside path; without a cache folder the notice names the
    // missing home folder.
    pending.kept_ = Kept::InMemory;
    pending.path_ = beside;
    pending.notice_ = cache.empty()
                          ? "Side files of " + basePath_ + " " + besideWhy + ", and " + cacheWhy +
                                ": they are kept in memory until the program ends."
                          : "Side files of " + basePath_ + " can be written neither beside it (" +
                                why + ") " + cacheWhy +
                                ", so they are kept in memory until the program ends.";
    return pending;
}

SideFilePlace::Kept PendingSideFile::commit() {
    if (file_) {
        // The ReplacingFile is dropped either way; a failed rename has already removed its
        // temporary.
        const int error = file_->commit();
        file_.reset();
        if (error != 0) {
            // Something in the way of the name (a folder, say): kept for the run instead.
            notice_ = "Side file " + path_ + " could not be put in place (" +
                      WriteErrorText(error) + "), so it is kept in memory until the program ends.";
            kept_ = SideFilePlace::Kept::InMemory;
        }
    }
    {
        // Memory keeping stores the content; any other result erases an older memory entry, which
        // would otherwise shadow the new file in read and look.
        std::lock_guard<std::mutex> lock(placeMutex);
        if (kept_ == SideFilePlace::Kept::InMemory)
            inMemory[place_.memoryKey(extension_)] = std::move(content_);
        else
            inMemory.erase(place_.memoryKey(extension_));
    }
    // A side file beside the dataset, left from before, would be found before the new one.
    if (kept_ != SideFilePlace::Kept::Beside && besideTried_)
        unlink(place_.besidePath(extension_).c_str());
    // Told after the file is in place, at most once per base path and kind; a Beside result is
    // never told.
    if (kept_ != SideFilePlace::Kept::Beside && FirstTimeFor(place_.basePath(), kept_))
        Tell(notice_);
    return kept_;
}

SideFilePlace::Kept SideFilePlace::write(const std::string& extension,
                                         const std::string& content) const {
    return prepare(extension, content).commit();
}

void SideFilePlace::remove(const std::string& extension) const {
    {
        std::lock_guard<std::mutex> lock(placeMutex);
        inMemory.erase(memoryKey(extension));
    }
    // The beside file is unlinked only in a writable folder; the cache copy whenever a cache path
    // exists, with unlink failures ignored.
    if (FolderWritable(folder()))
        unlink(besidePath(extension).c_str());
    const std::string cached = cachePath(extension);
    if (!cached.empty())
        unlink(cached.c_str());
}

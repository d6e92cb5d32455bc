#pragma once

// Header-only so that the libraries above the model that must stay free of the toolkit
// (the layout computation) can write their side files the same way without linking it.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace replacing_file {

// The longest file name that the folder takes.
inline std::size_t NameLimit(const std::string& folder) {
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// What the writes of a test fail with: given the path to be written, an errno (ENOSPC, say)
// that the write then fails with as a full disk would, or 0 to write. Unset in the program.
using WriteFault = std::function<int(const std::string& path)>;
inline WriteFault& InstalledWriteFault() {
    static WriteFault fault;
    return fault;
}

inline const char kTemporaryMark[] = ".part";

inline void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    name = path.substr(folder.size());
}

// A new file beside the path, created exclusively so that no other file is overwritten; -1
// (errno set) when the folder does not take one. Its name is the path's own name, ".part",
// the process id, "-" and a serial number: it never ends in a dataset extension, so it cannot
// meet the side files of the same base name, and it is cut short where the path's own name
// leaves no room for the suffix within the folder's name limit.
inline int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    static unsigned serial = 0;
    std::string folder, name;
    SplitPath(path, folder, name);
    const std::size_t limit = NameLimit(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string suffix =
            kTemporaryMark + std::to_string(getpid()) + "-" + std::to_string(serial++);
        const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
        temporaryPath = folder + name.substr(0, room) + suffix;
        int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// 0, or the errno of the failed write.
inline int WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// The process id of a temporary name that CreateTemporaryBeside made for `name` in a folder
// of that name limit, or 0 when `entry` is none of them. A name cut short to fit is a prefix
// of `name`, and the temporary's name then as long as the folder takes.
inline pid_t TemporaryOwner(const std::string& entry, const std::string& name, std::size_t limit) {
    const std::size_t mark = entry.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0 || mark > name.size() ||
        name.compare(0, mark, entry, 0, mark) != 0 || (mark < name.size() && entry.size() != limit))
        return 0;
    std::size_t at = mark + sizeof kTemporaryMark - 1;
    const std::size_t dash = entry.find('-', at);
    if (dash == std::string::npos || dash == at || dash + 1 == entry.size() ||
        entry.find_first_not_of("0123456789", at) != dash ||
        entry.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::strtol(entry.c_str() + at, nullptr, 10));
}

} // namespace replacing_file

// A file's new content, written under a temporary name in the file's folder and put in place
// by commit(), so that the path never holds a half-made file (and keeps an older file of
// that name until the commit). Dropped without a commit, the temporary goes again.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path) : path_(std::move(path)) {}
    ~ReplacingFile() { discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ReplacingFile(ReplacingFile&& other) noexcept
        : path_(std::move(other.path_)), temporaryPath_(std::move(other.temporaryPath_)) {
        other.temporaryPath_.clear();
    }

    const std::string& path() const { return path_; }

    // Writes the whole content under the temporary name; 0, or the errno of the failure
    // (ENOSPC for a full disk), which leaves no temporary behind.
    int write(const std::string& content) {
        discard();
        if (const replacing_file::WriteFault& fault = replacing_file::InstalledWriteFault())
            if (const int error = fault(path_))
                return error;
        const int fd = replacing_file::CreateTemporaryBeside(path_, temporaryPath_);
        if (fd < 0) {
            const int error = errno ? errno : EIO;
            temporaryPath_.clear();
            return error;
        }
        int error = replacing_file::WriteAll(fd, content);
        if (close(fd) != 0 && error == 0)
            error = errno ? errno : EIO;
        if (error != 0)
            discard();
        return error;
    }
    // Renames the written temporary over the path; 0, or the errno of the failure.
    int commit() {
        if (temporaryPath_.empty())
            return EINVAL;
        if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
            const int error = errno;
            discard();
            return error;
        }
        temporaryPath_.clear();
        return 0;
    }
    void discard() {
        if (!temporaryPath_.empty())
            unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }

private:
    std::string path_;
    std::string temporaryPath_;
};

// Writes the content with a ReplacingFile and commits it at once: 0, or the errno of the
// failure, with an older file of that name left as it was.
inline int ReplaceFile(const std::string& path, const std::string& content) {
    ReplacingFile file(path);
    const int error = file.write(content);
    return error != 0 ? error : file.commit();
}

// Writes the content over an existing file in place, for a folder that takes no temporary:
// 0, or the errno of the failure, which may leave the file cut short.
inline int OverwriteFile(const std::string& path, const std::string& content) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = replacing_file::WriteAll(fd, content);
    if (close(fd) != 0 && error == 0)
        error = errno ? errno : EIO;
    return error;
}

inline bool WriteFileReplacing(const std::string& path, const std::string& content) {
    return ReplaceFile(path, content) == 0;
}

// Removes the temporaries of `path` that a process which is gone left behind (killed while it
// wrote, say): those of a process that still runs are its own.
inline void RemoveLeftTemporaries(const std::string& path) {
    std::string folder, name;
    replacing_file::SplitPath(path, folder, name);
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (!entries)
        return;
    const std::size_t limit = replacing_file::NameLimit(folder);
    while (const dirent* entry = readdir(entries)) {
        const pid_t owner = replacing_file::TemporaryOwner(entry->d_name, name, limit);
        if (owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH)
            unlink((folder + entry->d_name).c_str());
    }
    closedir(entries);
}

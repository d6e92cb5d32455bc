#pragma once

// Header-only so that the libraries above the model that must stay free of the toolkit
// (the layout computation) can write their side files the same way without linking it.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace replacing_file {

// The longest file name that the folder takes.
inline std::size_t NameLimit(const std::string& folder) {
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// A new file beside the path, created exclusively so that no other file is overwritten; -1
// when the folder does not take one. The name never ends in a dataset extension, so it cannot
// meet the side files of the same base name, and it is cut short where the path's own name
// leaves no room for the suffix within the folder's name limit.
inline int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    static unsigned serial = 0;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    const std::size_t limit = NameLimit(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string suffix =
            ".part" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        const std::size_t room = limit > suffix.size() ? limit - suffix.size() : 0;
        temporaryPath = folder + name.substr(0, room) + suffix;
        int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

inline bool WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace replacing_file

// Writes the content under a fresh temporary name in the same folder and renames it over the
// path only once it is completely written, so a failure never leaves a half-made file (and
// leaves an older file of that name as it was). False on any failure.

// On failure `reason` says why, as the system tells it for the step that failed (a folder
// that does not exist or cannot be written, a full disk, ...).
inline bool WriteFileReplacing(const std::string& path, const std::string& content,
                               std::string& reason) {
    std::string temporaryPath;
    const int fd = replacing_file::CreateTemporaryBeside(path, temporaryPath);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    errno = 0;
    const bool written = replacing_file::WriteAll(fd, content);
    // A write that stopped short without an error left no room for the rest.
    const int writeError = written ? 0 : (errno != 0 ? errno : ENOSPC);
    const bool closed = close(fd) == 0;
    const int closeError = closed ? 0 : errno;
    if (written && closed && std::rename(temporaryPath.c_str(), path.c_str()) == 0)
        return true;
    reason = std::strerror(!written ? writeError : !closed ? closeError : errno);
    unlink(temporaryPath.c_str());
    return false;
}

inline bool WriteFileReplacing(const std::string& path, const std::string& content) {
    std::string reason;
    return WriteFileReplacing(path, content, reason);
}

#pragma once

// Header-only so that the libraries above the model that must stay free of the toolkit
// (the layout computation) can write their side files the same way without linking it.

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace replacing_file {

// A new file beside the path, created exclusively so that no other file is overwritten; -1
// when the folder does not take one. The name never ends in a dataset extension, so it cannot
// meet the side files of the same base name.
inline int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = path + ".part" + std::to_string(getpid()) + "-" + std::to_string(serial++);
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

inline bool WriteFileReplacing(const std::string& path, const std::string& content) {
    std::string temporaryPath;
    int fd = replacing_file::CreateTemporaryBeside(path, temporaryPath);
    if (fd < 0)
        return false;
    bool written = replacing_file::WriteAll(fd, content);
    bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporaryPath.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporaryPath.c_str());
    return false;
}

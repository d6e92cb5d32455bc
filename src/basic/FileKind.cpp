/*
 * Names the kind of a non-regular path using stat, which follows links; a failed stat and a
 * regular file both give an empty string.
 */
#include "basic/FileKind.h"

#include <sys/stat.h>

std::string NonRegularFileKind(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return "";
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISFIFO(info.st_mode))
        return "a named pipe";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "a device";
    return "a socket";
}

/*
 * Opens a read-only descriptor at construction and takes a non-blocking exclusive flock, retried
 * only when a signal interrupts it. Closing the descriptor in the destructor drops the lock.
 */
#include "basic/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // which also lets go of the lock
}

FileLock::Outcome FileLock::tryLock() {
    if (fd_ < 0)
        return Outcome::Unavailable;
    int result;
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return Outcome::Held;
    return errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Unavailable;
}

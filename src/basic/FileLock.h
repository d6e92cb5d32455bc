#pragma once

#include <string>

// An advisory lock on a file that the processes of this program take alike (flock): held from
// a successful tryLock() until the lock goes. It is taken on the file itself, opened for
// reading, so it needs no file of its own and works in folders that cannot be written, and
// every process that can read the file sees it, whatever path it opened it by.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Outcome {
        Held,       // this lock has it now
        Busy,       // another holds it
        Unavailable // the file cannot be opened, or its file system keeps no such locks
    };
    // Tries once, without waiting.
    Outcome tryLock();

private:
    int fd_;
};

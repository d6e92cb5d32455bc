#pragma once

#include "basic/SideFilePlace.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Points the user's cache folder ($XDG_CACHE_HOME) at a folder of the test while it lives.
class ScopedCacheHome {
public:
    explicit ScopedCacheHome(const std::string& folder) {
        if (const char* previous = std::getenv("XDG_CACHE_HOME")) {
            hadPrevious_ = true;
            previous_ = previous;
        }
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~ScopedCacheHome() {
        if (hadPrevious_)
            setenv("XDG_CACHE_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    ScopedCacheHome(const ScopedCacheHome&) = delete;
    ScopedCacheHome& operator=(const ScopedCacheHome&) = delete;

private:
    bool hadPrevious_ = false;
    std::string previous_;
};

// Makes an existing folder one that the program cannot write while this lives: put what the
// test needs into it first. For an ordinary user the folder loses its write permission. The
// superuser writes wherever the permission bits say no (and the tests run as root on the CI
// machines), so for root the program's own check, SetFolderWritableCheck, is told instead that
// the folder cannot be written. The folder itself stays writable then, so a side file written
// past SideFilePlace still lands in it, where the test's look at the folder finds it.
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::string path) : path_(std::move(path)) {
        if (geteuid() != 0) {
            std::filesystem::permissions(path_,
                                         std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove);
            return;
        }
        previous_ = SetFolderWritableCheck([this](const std::string& folder) {
            std::error_code error;
            if (std::filesystem::equivalent(folder, path_, error))
                return false;
            return previous_ ? previous_(folder) : access(folder.c_str(), W_OK | X_OK) == 0;
        });
        checkInstalled_ = true;
    }
    ~UnwritableFolder() {
        if (checkInstalled_)
            SetFolderWritableCheck(std::move(previous_));
        else
            std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    std::string path_;
    FolderWritableCheck previous_;
    bool checkInstalled_ = false;
};

#pragma once

#include "basic/ReplacingFile.h"
#include "basic/SourceStamp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Where the side files of a dataset live: the files made from a dataset and kept for later
// opens (".db", ".cov", ".pos", ".tre", ".dims.cg", ".iov", ".ios"), each named by the
// dataset's base path (its path without the extension) and an extension.
//
// A side file goes beside the dataset when the dataset's folder can be written, the name
// fits the file system and the write succeeds. Otherwise (a folder that cannot be written, a
// full disk) it goes into the user's cache folder, in a folder of the dataset's own, keyed by
// its absolute path:
//     $XDG_CACHE_HOME/nurk/side-files/<base name>-<PathKey of the base path>/
// ($XDG_CACHE_HOME being ~/.cache when unset), and when that fails too it is kept in memory
// until the program ends. The first time in a run that one of a dataset's side files goes to
// the cache, and again the first time one is kept in memory, the user is told where and why
// (through ReportFailure, or in a message box when no command collects the reasons), once
// the file is there.
//
// A side file is read from memory when it is kept there, else from where it would be written
// or, when it is not there, from the other place: a read-only folder may come with side files
// of its own, and those rebuilt in the cache because they were stale are found before the
// stale ones.
class PendingSideFile;

class SideFilePlace {
public:
    explicit SideFilePlace(std::string basePath);
    // The place of a dataset file's side files: its base path is the path up to the last dot
    // of the file name.
    static SideFilePlace forDataset(const std::string& datasetPath);

    const std::string& basePath() const { return basePath_; }

    // What a side file holds, and what it records of the flat file it was made from.
    struct Found {
        enum State { Missing, Read, Unreadable };
        State state = Missing;
        std::string text; // without its record line
        std::optional<SourceStamp> record;
        // The file's modification time; none for a file kept in memory.
        std::optional<std::int64_t> modifiedNs;
        std::string where;   // its path, or "memory"
        std::string problem; // why it cannot be read: "is a folder", "Permission denied"
    };
    Found read(const std::string& extension) const;
    // The same without the text, read from the file's last bytes alone.
    Found look(const std::string& extension) const;

    enum class Kept { Beside, InCache, InMemory };
    // Writes the content where it can go first (beside, the cache, memory) under a temporary
    // name; temporaries that a process which is gone left for this side file are removed.
    PendingSideFile prepare(const std::string& extension, const std::string& content) const;
    // prepare() and commit() at once.
    Kept write(const std::string& extension, const std::string& content) const;
    // Removes the side file wherever it is kept (one in a folder that cannot be written stays).
    void remove(const std::string& extension) const;

    // The side file with this extension (".cov") on disk, to be read; the path it would be
    // written to when it exists nowhere.
    std::string readPath(const std::string& extension) const;
    std::string besidePath(const std::string& extension) const { return basePath_ + extension; }
    // Empty when no cache folder can be found (no home folder).
    std::string cachePath(const std::string& extension) const;
    // The dataset's folder in the cache; empty when there is none.
    std::string cacheFolder() const;

private:
    bool writesBeside(const std::string& extension) const;
    // Why a side file does not go beside the dataset, before any write.
    std::string whyNotBeside(const std::string& extension) const;
    std::string folder() const;
    std::string name() const;
    std::string memoryKey(const std::string& extension) const;

    friend class PendingSideFile;
    std::string basePath_;
};

// A side file written in its place under a temporary name, which commit() puts in place.
// Dropped without a commit, it leaves nothing.
class PendingSideFile {
public:
    // Puts the file in place, saying where when that is not beside the dataset.
    SideFilePlace::Kept commit();
    // Where it is to be: the path on disk, or beside the dataset for one kept in memory.
    const std::string& path() const { return path_; }

private:
    friend class SideFilePlace;
    PendingSideFile(SideFilePlace place, std::string extension)
        : place_(std::move(place)), extension_(std::move(extension)) {}

    SideFilePlace place_;
    std::string extension_;
    SideFilePlace::Kept kept_ = SideFilePlace::Kept::Beside;
    std::optional<ReplacingFile> file_;
    std::string content_;      // kept in memory when no file takes it
    bool besideTried_ = false; // a file left beside from before is older than this one
    std::string path_;
    std::string notice_; // told at the commit
};

// A write error in words: "the disk is full" (ENOSPC), "the disk quota is used up" (EDQUOT),
// otherwise the system's text of the errno.
std::string WriteErrorText(int error);

// Whether the program may make files in a folder. The default asks the file system (access
// with W_OK); tests replace it, since the superuser may write everywhere. Returns the check
// installed before; an empty one puts back the default.
using FolderWritableCheck = std::function<bool(const std::string& folder)>;
FolderWritableCheck SetFolderWritableCheck(FolderWritableCheck check);

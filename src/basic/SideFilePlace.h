#pragma once

#include <functional>
#include <string>

// Where the side files of a dataset live: the files made from a dataset and kept for later
// opens (".db", ".cov", ".pos", ".tre", ".dims.cg", ".iov", ".ios"), each named by the
// dataset's base path (its path without the extension) and an extension.
//
// A side file goes beside the dataset when the dataset's folder can be written and the name
// fits the file system. Otherwise it goes into the user's cache folder, in a folder of the
// dataset's own, keyed by its absolute path:
//     $XDG_CACHE_HOME/nurk/side-files/<base name>-<PathKey of the base path>/
// ($XDG_CACHE_HOME being ~/.cache when unset), and the first time in a run that one of a
// dataset's side files goes there, the user is told where (through ReportFailure, or in a
// message box when no command collects the reasons).
//
// A side file is read from where it would be written or, when it is not there, from the
// other place: a read-only folder may come with side files of its own, and those rebuilt in
// the cache because they were stale are found before the stale ones.
class SideFilePlace {
public:
    explicit SideFilePlace(std::string basePath);
    // The place of a dataset file's side files: its base path is the path up to the last dot
    // of the file name.
    static SideFilePlace forDataset(const std::string& datasetPath);

    const std::string& basePath() const { return basePath_; }
    // The side file with this extension (".cov"), to be read; the path it would be written to
    // when it exists nowhere.
    std::string readPath(const std::string& extension) const;
    // Where to write it. Makes the cache folder when it goes there; when that fails, says why
    // and gives the path anyway, so that the write fails and says which file it was.
    std::string writePath(const std::string& extension) const;

    std::string besidePath(const std::string& extension) const { return basePath_ + extension; }
    // Empty when no cache folder can be found (no home folder).
    std::string cachePath(const std::string& extension) const;
    // The dataset's folder in the cache; empty when there is none.
    std::string cacheFolder() const;

private:
    bool writesBeside(const std::string& extension) const;
    std::string folder() const;
    std::string name() const;

    std::string basePath_;
};

// Whether the program may make files in a folder. The default asks the file system (access
// with W_OK); tests replace it, since the superuser may write everywhere. Returns the check
// installed before; an empty one puts back the default.
using FolderWritableCheck = std::function<bool(const std::string& folder)>;
FolderWritableCheck SetFolderWritableCheck(FolderWritableCheck check);

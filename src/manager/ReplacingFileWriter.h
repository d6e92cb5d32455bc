#pragma once

#include <string>

// Writes a file piece by piece under a temporary name beside its path and renames it over the
// path only once it is complete, as WriteFileReplacing does for a text held whole: for side
// files too large to hold as one text. Until commit() succeeds the path keeps what it held;
// a writer destroyed uncommitted removes its temporary file.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::string path);
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    // The text waiting to be written: append to it, then call written().
    std::string& text() { return text_; }
    // Writes the waiting text once it has grown large.
    void written();
    // Writes the rest and renames the file into place; false, with the path as it was, when
    // anything failed.
    bool commit();

private:
    void flush();
    void discard();

    std::string path_;
    std::string temporaryPath_;
    int fd_ = -1;
    bool failed_ = false;
    std::string text_;
};

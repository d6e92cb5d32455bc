/*
 * Collects text in text_ and hands it to the temporary file in written() once it reaches
 * kFlushBytes (1 MiB), and the rest in commit(). A failed write only sets failed_: later text is
 * dropped, and commit() then removes the temporary file and returns false.
 */
#include "manager/ReplacingFileWriter.h"

#include "basic/ReplacingFile.h"

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

} // namespace

ReplacingFileWriter::ReplacingFileWriter(std::string path) : path_(std::move(path)) {
    fd_ = replacing_file::CreateTemporaryBeside(path_, temporaryPath_);
    failed_ = fd_ < 0;
    if (failed_)
        temporaryPath_.clear(); // not ours to remove
}

ReplacingFileWriter::~ReplacingFileWriter() {
    discard();
}

void ReplacingFileWriter::written() {
    if (text_.size() >= kFlushBytes)
        flush();
}

void ReplacingFileWriter::flush() {
    if (!failed_ && !replacing_file::WriteAll(fd_, text_))
        failed_ = true;
    text_.clear();
}

bool ReplacingFileWriter::commit() {
    flush();
    const bool closed = fd_ >= 0 && close(fd_) == 0;
    fd_ = -1;
    if (failed_ || !closed || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        failed_ = true;
        discard();
        return false;
    }
    // Cleared so that the destructor's discard() leaves the renamed file alone.
    temporaryPath_.clear();
    return true;
}

void ReplacingFileWriter::discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporaryPath_.empty())
        unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

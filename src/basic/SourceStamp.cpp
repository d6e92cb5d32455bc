/*
 * Computes a flat file's stamp, writes it as a record line and reads it back, then judges from it
 * whether a file made from the flat file is current. recordLine() prints exactly the form that
 * ParseRecord accepts, so a record read back compares equal to its stamp. ReadSourceRecord passes
 * only a file's last bytes to TakeSourceRecord.
 */
#include "basic/SourceStamp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kSampleBytes = 4096;
constexpr char kRecordStart[] = "made from: ";
// More than the longest record line.
constexpr std::int64_t kRecordTailBytes = 160;

// Whole seconds and nanoseconds become one count: 1765843200 s and 123456789 ns give
// 1765843200123456789.
std::int64_t Nanoseconds(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// FNV-1a over the bytes, continuing from `hash`.
std::uint64_t Hash(const char* bytes, std::size_t count, std::uint64_t hash) {
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Reads `count` bytes at `offset`; false when fewer could be read.
bool ReadAt(int fd, char* buffer, std::int64_t count, std::int64_t offset) {
    // pread may return fewer bytes than asked, so the rest is asked for again; a return of 0 (end
    // of file) or -1 fails, and a count of 0 succeeds without a read.
    while (count > 0) {
        const ssize_t got = pread(fd, buffer, static_cast<std::size_t>(count), offset);
        if (got <= 0)
            return false;
        buffer += got;
        count -= got;
        offset += got;
    }
    return true;
}

std::optional<SourceStamp> ParseRecord(const std::string& line) {
    if (line.compare(0, sizeof kRecordStart - 1, kRecordStart) != 0)
        return std::nullopt;
    long long size = 0, seconds = 0, nanoseconds = 0;
    unsigned long long sample = 0;
    int end = 0;
    // %n is not counted in the return, so 4 means every field was read; only line ends may follow,
    // and %9lld takes at most nine digits, matching recordLine's %09lld.
    if (std::sscanf(line.c_str() + sizeof kRecordStart - 1,
                    "size %lld, modified %lld.%9lld, sample %16llx%n", &size, &seconds,
                    &nanoseconds, &sample, &end) != 4 ||
        line.find_first_not_of("\r\n", sizeof kRecordStart - 1 + static_cast<std::size_t>(end)) !=
            std::string::npos ||
        size < 0 || nanoseconds < 0)
        return std::nullopt;
    SourceStamp stamp;
    stamp.size = size;
    stamp.modifiedNs = seconds * 1000000000 + nanoseconds;
    stamp.sample = sample;
    return stamp;
}

// The file opened for reading, with what fstat says of it; -1 when it is no regular file,
// which is not opened: a named pipe would wait for a writer.
int OpenRegularFile(const std::string& path, struct stat& info) {
    // stat comes first so a named pipe is never opened; fstat on the descriptor then checks the
    // file actually opened, which may have been replaced in between.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::optional<SourceStamp> SourceStamp::of(const std::string& path) {
    struct stat info;
    const int fd = OpenRegularFile(path, info);
    if (fd < 0)
        return std::nullopt;
    SourceStamp stamp;
    stamp.size = info.st_size;
    stamp.modifiedNs = Nanoseconds(info);
    char buffer[kSampleBytes];
    // The tail starts where the head ends, so no byte is hashed twice: size 5000 hashes bytes 0 to
    // 4095, then 4096 to 4999; size 100 has an empty tail.
    const std::int64_t head = std::min<std::int64_t>(kSampleBytes, stamp.size);
    const std::int64_t tail = std::min<std::int64_t>(kSampleBytes, stamp.size - head);
    bool read = ReadAt(fd, buffer, head, 0);
    const std::uint64_t hash =
        Hash(buffer, static_cast<std::size_t>(head), 14695981039346656037ull);
    read = read && ReadAt(fd, buffer, tail, stamp.size - tail);
    stamp.sample = Hash(buffer, static_cast<std::size_t>(tail), hash);
    ::close(fd);
    return read ? std::optional<SourceStamp>(stamp) : std::nullopt;
}

std::string SourceStamp::recordLine() const {
    char line[160];
    std::snprintf(
        line, sizeof line, "%ssize %lld, modified %lld.%09lld, sample %016llx\n", kRecordStart,
        static_cast<long long>(size), static_cast<long long>(modifiedNs / 1000000000),
        static_cast<long long>(modifiedNs % 1000000000), static_cast<unsigned long long>(sample));
    return line;
}

std::optional<SourceStamp> TakeSourceRecord(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    // The record is the line after the last '\n' before the trailing line ends; erasing from there
    // leaves "a\nmade from: ...\n" as "a\n".
    const std::size_t start = end == 0 ? 0 : text.rfind('\n', end - 1);
    const std::size_t lineStart = start == std::string::npos ? 0 : start + 1;
    const std::optional<SourceStamp> record = ParseRecord(text.substr(lineStart));
    if (record)
        text.erase(lineStart);
    return record;
}

std::optional<SourceStamp> ReadSourceRecord(const std::string& path) {
    struct stat info;
    const int fd = OpenRegularFile(path, info);
    if (fd < 0)
        return std::nullopt;
    // At most the last kRecordTailBytes bytes are read, or the whole file when it is shorter, so a
    // large file is never read through.
    const std::int64_t count = std::min<std::int64_t>(kRecordTailBytes, info.st_size);
    std::string tail(static_cast<std::size_t>(count), '\0');
    if (!ReadAt(fd, tail.data(), count, info.st_size - count))
        tail.clear();
    ::close(fd);
    return TakeSourceRecord(tail);
}

std::optional<std::int64_t> ModifiedNs(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Nanoseconds(info);
}

bool MadeFromCurrent(const std::optional<SourceStamp>& record, std::optional<std::int64_t> madeAtNs,
                     const std::optional<SourceStamp>& flatNow) {
    // No flat stamp gives true; a record must match all three fields; without a record, a flat
    // file modified no later than the made time counts as current, and so does one with no made
    // time.
    if (!flatNow)
        return true;
    if (record)
        return *record == *flatNow;
    return !madeAtNs || flatNow->modifiedNs <= *madeAtNs;
}

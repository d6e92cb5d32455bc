#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a dataset description or a side file records of the flat file it was made from, so
// that an open tells whether the flat file is still that one: its size, its modification
// time to the nanosecond and a hash of its first and last 4 KiB. Device and inode are left
// out: they change with every mount of a removable disc while the file stays the same, and a
// file put in place of another (another disc at the same mount point, an editor's save) has
// another time, most often another size, and another first or last block.
//
// The record is the last line of the file that holds it:
//     made from: size 30518, modified 1765843200.123456789, sample 0123456789abcdef
// Readers of the files before records came stop before it, or take it for a malformed file.
struct SourceStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t sample = 0;

    // The stamp of the file as it is now; none when it is not a regular file that can be read.
    static std::optional<SourceStamp> of(const std::string& path);

    // The record line, with its line end.
    std::string recordLine() const;

    bool operator==(const SourceStamp& other) const {
        return size == other.size && modifiedNs == other.modifiedNs && sample == other.sample;
    }
    bool operator!=(const SourceStamp& other) const { return !(*this == other); }
};

// Takes the record line off the end of a text: the record, with the text left as it was
// before it; none, with the text untouched, when its last line is no record.
std::optional<SourceStamp> TakeSourceRecord(std::string& text);

// The record at the end of a file, read from its last bytes alone; none without one.
std::optional<SourceStamp> ReadSourceRecord(const std::string& path);

// The modification time of a file in nanoseconds; none when it cannot be told.
std::optional<std::int64_t> ModifiedNs(const std::string& path);

// Whether a file made from the flat file (a description, a side file) was made from it as it
// is now: its record equals the flat file's stamp or, for a file without a record, the flat
// file is not newer than it. True when the flat file's stamp is unknown (no such file, or it
// cannot be read): nothing then tells the file stale.
bool MadeFromCurrent(const std::optional<SourceStamp>& record, std::optional<std::int64_t> madeAtNs,
                     const std::optional<SourceStamp>& flatNow);

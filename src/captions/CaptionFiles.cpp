/*
 * Path helpers and file readers for the caption folder: slash paths joined and split, files read
 * whole or as lines without a leading byte-order mark, caption files listed in sorted order.
 * Failures return false with a message.
 */
#include "captions/CaptionFiles.h"

#include "basic/TextTokens.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string OpenError(const std::string& path) {
    return "Cannot open " + path + ": " + std::strerror(errno);
}

} // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    // A slash is added only when the folder lacks one: "dir" and "dir/" with "x.cc" both give
    // "dir/x.cc".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string LastPathComponent(std::string_view path) {
    // Trailing slashes are skipped first, so "a/b/" gives "b"; a path of slashes only, or an empty
    // one, gives "".
    const size_t end = path.find_last_not_of('/');
    if (end == std::string_view::npos)
        return "";
    const size_t slash = path.find_last_of('/', end);
    const size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(path.substr(begin, end + 1 - begin));
}

std::string FolderName(const std::string& path) {
    const std::string name = LastPathComponent(path);
    if (name != "." && name != "..")
        return name;
    std::error_code failure;
    // "." and ".." name no folder by themselves, so the path is resolved first; a failure gives an
    // empty name.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failure);
    return failure ? "" : LastPathComponent(resolved.string());
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = OpenError(path);
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "Cannot read " + path;
        return false;
    }
    EraseByteOrderMark(content);
    return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::string content;
    if (!ReadWholeFile(path, content, error))
        return false;
    lines.clear();
    size_t begin = 0;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        if (end == std::string::npos)
            end = content.size();
        // A '\r' before the '\n' is dropped, and a final line end adds no empty line: "a\r\nb\n"
        // gives "a" and "b".
        size_t lineEnd = end;
        if (lineEnd > begin && content[lineEnd - 1] == '\r')
            --lineEnd;
        lines.emplace_back(content, begin, lineEnd - begin);
        begin = end + 1;
    }
    return true;
}

bool ListCaptionFiles(const std::string& folder, std::vector<std::string>& names,
                      std::string& error) {
    namespace fs = std::filesystem;
    names.clear();
    std::error_code failure;
    // Iteration stops at the first error, which then fails the whole listing.
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        const bool captionName =
            name.size() > 3 && name.front() != '.' && name.compare(name.size() - 3, 3, ".cc") == 0;
        std::error_code ignored; // an entry that vanished or cannot be examined is no file
        if (captionName && entry->is_regular_file(ignored))
            names.push_back(name);
    }
    if (failure) {
        error = "Cannot list the folder " + folder + ": " + failure.message();
        return false;
    }
    // Sorted so the order does not depend on how the directory lists its entries.
    std::sort(names.begin(), names.end());
    return true;
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    // Only A to Z change, so every other byte, those of UTF-8 sequences included, keeps its value.
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

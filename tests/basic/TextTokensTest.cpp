#include "basic/TextTokens.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// The first line of a file after SkipByteOrderMark, read through a C file or a stream.
std::string FirstLineAfterSkip(const std::string& path, bool throughStream, long from = 0) {
    char line[16] = {};
    if (throughStream) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(from);
        SkipByteOrderMark(in);
        in.getline(line, sizeof line);
        return in ? line : "(unreadable)";
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "(no file)";
    std::fseek(file, from, SEEK_SET);
    SkipByteOrderMark(file);
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return read ? text : "(unreadable)";
}

} // namespace

// Windows editors save text with a byte-order mark: the readers see the text behind it, and
// the same three bytes anywhere else are text.
TEST(ByteOrderMark, IsSkippedAtTheStartOfAFileOnly) {
    TempFolder folder;
    const std::string mark = "\xEF\xBB\xBF";
    folder.write("marked", mark + "name\n");
    folder.write("inside", "nam" + mark + "e\n");
    folder.write("short", "\xEF\xBB");
    folder.write("afterMark", "ab" + mark + "name\n");
    const struct {
        const char* file;
        long from;
        std::string line;
    } cases[] = {
        {"marked", 0, "name"},
        {"inside", 0, "nam" + mark + "e"},
        {"short", 0, "\xEF\xBB"},
        {"afterMark", 2, mark + "name"},
    };
    for (const bool throughStream : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (throughStream ? " as a stream" : " as a C file"));
            EXPECT_EQ(FirstLineAfterSkip(folder.path(c.file), throughStream, c.from), c.line);
        }
    }

    std::string text = mark + "2 0\n";
    EXPECT_EQ(WithoutByteOrderMark(text), "2 0\n");
    EraseByteOrderMark(text);
    EXPECT_EQ(text, "2 0\n");
    EraseByteOrderMark(text);
    EXPECT_EQ(text, "2 0\n");
}

#include "layout/TextFile.h"

#include <fstream>
#include <iterator>

namespace {

const char* const kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

bool ReadTextFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (content.compare(0, 3, kByteOrderMark) == 0)
        content.erase(0, 3);
    return !in.bad();
}

void SkipByteOrderMark(FILE* file) {
    const long start = std::ftell(file);
    char bytes[3];
    if (start == 0 && std::fread(bytes, 1, 3, file) == 3 && std::string(bytes, 3) == kByteOrderMark)
        return;
    if (start >= 0)
        std::fseek(file, start, SEEK_SET);
}

/*
 * Reads a whole file into a string, dropping a leading byte-order mark.
 */
#include "layout/TextFile.h"

#include "basic/TextTokens.h"

#include <fstream>
#include <iterator>

bool ReadTextFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EraseByteOrderMark(content);
    // Reading to the end sets eof and fail, so only bad marks a read error.
    return !in.bad();
}

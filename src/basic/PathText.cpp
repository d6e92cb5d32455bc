#include "basic/PathText.h"

std::string PathWithExtension(const std::string& path, std::string_view extension) {
    const size_t nameStart = path.find_last_of('/') + 1; // 0 without a folder
    const size_t dot = path.rfind('.');
    const size_t end = dot == std::string::npos || dot < nameStart ? path.size() : dot;
    std::string twin = path.substr(0, end);
    twin += '.';
    twin += extension;
    return twin;
}

#include "basic/PathText.h"

std::string PathWithoutExtension(const std::string& path) {
    const std::size_t nameStart = path.find_last_of('/') + 1; // 0 without a folder
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < nameStart ? path : path.substr(0, dot);
}

std::string PathWithExtension(const std::string& path, std::string_view extension) {
    std::string twin = PathWithoutExtension(path);
    twin += '.';
    twin += extension;
    return twin;
}

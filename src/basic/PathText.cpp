/*
 * Path helpers that swap a file's extension and check that a relative name cannot leave its
 * folder.
 */
#include "basic/PathText.h"

std::string PathWithoutExtension(const std::string& path) {
    const std::size_t nameStart = path.find_last_of('/') + 1; // 0 without a folder
    // A dot before the last '/' belongs to a folder: "data.v2/file" has no extension and comes
    // back whole.
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < nameStart ? path : path.substr(0, dot);
}

std::string PathWithExtension(const std::string& path, std::string_view extension) {
    std::string twin = PathWithoutExtension(path);
    twin += '.';
    twin += extension;
    return twin;
}

bool NameStaysInFolder(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    std::size_t stepStart = 0;
    for (;;) {
        const std::size_t stepEnd = name.find_first_of("/\\", stepStart);
        // Each step between separators is checked in turn, so "a/../b" and "C:x" fail while "a/b"
        // passes.
        const std::string_view step = name.substr(stepStart, stepEnd - stepStart);
        // A drive ("C:") is absolute, and a step with a colon nothing this program writes.
        if (step == ".." || (stepStart == 0 && step.size() >= 2 && step[1] == ':'))
            return false;
        if (stepEnd == std::string_view::npos)
            return true;
        stepStart = stepEnd + 1;
    }
}

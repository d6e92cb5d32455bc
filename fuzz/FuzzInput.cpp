/*
 * Gives each fuzz process one temporary folder named by its process id, created on first use and
 * removed at exit. Each input is written into it under a fixed name, so every run overwrites the
 * previous run's file.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ProcessFolder(), ignored);
}

} // namespace

const std::string& ProcessFolder() {
    // Never destroyed: the folder is removed at exit, after static destructors may have run.
    static const std::string* folder = [] {
        auto* path = new std::string(
            (std::filesystem::temp_directory_path() / ("nurk-fuzz-" + std::to_string(getpid())))
                .string());
        std::filesystem::create_directories(*path);
        // Registered only once, inside the one-time initialiser; removal errors are ignored.
        std::atexit(removeFolder);
        return path;
    }();
    return *folder;
}

std::string WriteInputFile(const uint8_t* data, size_t size, const std::string& extension) {
    return WriteNamedInputFile(data, size, "input." + extension);
}

std::string WriteNamedInputFile(const uint8_t* data, size_t size, const std::string& name) {
    const std::string path = ProcessFolder() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    // A zero-size input still leaves an empty file, and a failed open or a short write aborts.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

/*
 * A test helper that makes a fresh uniquely named folder under the system temporary folder with
 * mkdtemp, throwing if that fails, and deletes the folder and everything in it when destroyed. Its
 * reading, writing and listing helpers all take names relative to that folder. Copying is deleted,
 * so only one object ever removes the folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nurk-layout-XXXXXX");
        // mkdtemp rewrites the XXXXXX in the string's own buffer, so pattern then holds the real
        // folder name.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    void write(const std::string& name, const std::string& content) const {
        // Binary mode writes the bytes unchanged; the temporary stream is closed at the end of the
        // statement, and a failed open is silent.
        std::ofstream(path(name), std::ios::binary) << content;
    }

    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        // A missing file reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool has(const std::string& name) const { return std::filesystem::exists(root_ / name); }

    // The names of everything in the folder: shows that no temporary file was left behind.
    std::set<std::string> names() const {
        std::set<std::string> result;
        // The iterator is not recursive: only names directly in the folder are listed.
        for (const auto& entry : std::filesystem::directory_iterator(root_))
            result.insert(entry.path().filename().string());
        return result;
    }

private:
    std::filesystem::path root_;
};

/*
 * These helpers are shared by the colour tests. They build Colors from 0..255 components, compare
 * colours component by component within a tolerance, read palette entries back as Colors, and
 * produce a text colour table whose lines all differ. Each test can run inside a throwaway working
 * folder, so relative file names land there.
 */
#pragma once

#include "basic/Color.h"
#include "display/TransferFunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

inline Color Rgb255(int r, int g, int b) {
    // Alpha is fixed at 1, and dividing by 255.0f maps 255 to exactly 1.0f.
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

inline void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

inline Color PaletteColor(const TransferFunction& palette, int i) {
    return Color(palette.sample(i, 0), palette.sample(i, 1), palette.sample(i, 2),
                 palette.sample(i, 3));
}

// Entry i of the test colour tables: every entry differs from every other.
inline Color RampEntry(int i) {
    // For i = 10 this gives 10, 245 and 5 out of 255; the first component alone already differs
    // for each i in 0..255.
    return Rgb255(i, 255 - i, i / 2);
}

// The first `entries` entries of the test table, one a line.
inline std::string RampTable(int entries) {
    std::ostringstream text;
    for (int i = 0; i < entries; ++i)
        text << i << ' ' << 255 - i << ' ' << i / 2 << '\n';
    return text.str();
}

// A fresh temporary folder that is the working folder while the object lives.
class WorkingFolder {
public:
    // The old working folder is saved before the switch so that the destructor can return to it.
    WorkingFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "nurk-display-XXXXXX");
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable string,
        // and root_ is taken from it only after the call succeeds.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
        std::filesystem::current_path(root_);
    }
    ~WorkingFolder() {
        // The error_code overloads keep the destructor from throwing; the folder is left before it
        // is removed.
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    // Two copies would each restore the working folder and remove the same folder.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    void write(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // Parent folders are created first so that names like ColorData/ramp.dat work, and binary
        // mode writes the bytes unchanged.
        std::ofstream(path(relative), std::ios::binary) << content;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

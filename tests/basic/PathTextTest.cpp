/*
 * Tests two kinds of path helper. One replaces or drops only the file name's extension. The other,
 * NameStaysInFolder, decides whether a name stays inside its folder.
 */
#include "basic/PathText.h"

#include <gtest/gtest.h>

TEST(PathWithExtension, ReplacesTheFileNamesExtensionOnly) {
    const struct {
        const char* path;
        // A dot in a folder name such as "v1.2" is not an extension, and a file name without one
        // gets the extension appended. Only the last dot of the file name counts, so
        // "cars.old.okc" keeps ".old".
        const char* extension;
        const char* twin;
    } cases[] = {
        {"/data/cars.okc", "db", "/data/cars.db"},
        {"/data/cars.db", "okc", "/data/cars.okc"},
        {"cars.cg", "okc", "cars.okc"},
        {"/data/v1.2/cars.okc", "cov", "/data/v1.2/cars.cov"},
        {"/data/v1.2/cars", "cov", "/data/v1.2/cars.cov"},
        {"/data/cars.old.okc", "db", "/data/cars.old.db"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathWithExtension(c.path, c.extension), c.twin) << c.path;
    EXPECT_EQ(PathWithoutExtension("/data/v1.2/cars.okc"), "/data/v1.2/cars");
    EXPECT_EQ(PathWithoutExtension("/data/v1.2/cars"), "/data/v1.2/cars");
}

TEST(NameStaysInFolder, RefusesAbsoluteNamesAndStepsUpWithEitherSeparator) {
    // Only a whole ".." component steps out, with either separator, while "..7.jpg" and "..b" are
    // ordinary names. Absolute paths with either separator, drive prefixes such as "C:" or "c:",
    // and the empty name are all refused.
    const struct {
        const char* name;
        bool stays;
    } cases[] = {
        {"7.jpg", true},
        {"red/7.jpg", true},
        {"red\\7.jpg", true},
        {"..7.jpg", true},
        {"a/..b/7.jpg", true},
        {"./7.jpg", true},
        {"../7.jpg", false},
        {"..\\7.jpg", false},
        {"red/../../7.jpg", false},
        {"red\\..\\..\\x", false},
        {"red/..", false},
        {"/etc/passwd", false},
        {"\\etc\\passwd", false},
        {"C:\\images\\7.jpg", false},
        {"c:7.jpg", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameStaysInFolder(c.name), c.stays) << c.name;
}

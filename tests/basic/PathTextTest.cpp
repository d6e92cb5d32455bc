#include "basic/PathText.h"

#include <gtest/gtest.h>

TEST(PathWithExtension, ReplacesTheFileNamesExtensionOnly) {
    const struct {
        const char* path;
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

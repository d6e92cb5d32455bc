#include "display/ColorTableFile.h"

#include "ColourTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTableFile, ReadsAllEntriesWhateverTheSeparatorOfTheStoredName) {
    WorkingFolder folder;
    folder.write("ColorData/ramp.dat", RampTable(256));
    for (const char* name : {"ColorData\\ramp.dat", "ColorData/ramp.dat"}) {
        SCOPED_TRACE(name);
        auto table = readColorTable(name);
        ASSERT_TRUE(table);
        for (int i : {0, 1, 127, 255})
            ExpectColor((*table)[i], RampEntry(i));
    }
}

TEST(ColorTableFile, MissingOrMalformedFilesGiveNoTable) {
    WorkingFolder folder;
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"255 entries", RampTable(255)},
        {"an entry cut short", RampTable(255) + "1 2\n"},
        {"text for a number", "x 0 0\n" + RampTable(255)},
        {"a value above 255", "256 0 0\n" + RampTable(255)},
        {"a negative value", "0 -1 0\n" + RampTable(255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("bad.dat", c.content);
        EXPECT_FALSE(readColorTable("bad.dat"));
    }
    EXPECT_FALSE(readColorTable("ColorData\\absent.dat"));
}

} // namespace

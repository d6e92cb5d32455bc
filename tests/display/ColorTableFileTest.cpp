/*
 * Checks that readColorTable loads a 256-entry table of three 0..255 numbers per line, whichever
 * path separator the name uses and with or without a leading byte-order mark. On a missing or
 * malformed file it returns an empty result, and a FailureCollector receives a reason that names
 * the file and the first bad entry.
 */
#include "display/ColorTableFile.h"

#include "ColourTestSupport.h"
#include "basic/FailureReasons.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTableFile, ReadsAllEntriesWhateverTheSeparatorOfTheStoredName) {
    WorkingFolder folder;
    folder.write("ColorData/ramp.dat", RampTable(256));
    // The file is written under a forward slash only, so both spellings must reach that same file.
    for (const char* name : {"ColorData\\ramp.dat", "ColorData/ramp.dat"}) {
        SCOPED_TRACE(name);
        auto table = readColorTable(name);
        ASSERT_TRUE(table);
        // Because RampEntry differs for every index, checking the ends and the middle is enough to
        // catch a shifted or misread line.
        for (int i : {0, 1, 127, 255})
            ExpectColor((*table)[i], RampEntry(i));
    }
}

TEST(ColorTableFile, MissingOrMalformedFilesGiveNoTable) {
    WorkingFolder folder;
    struct Case {
        const char* what;
        std::string content;
        int badEntry; // the entry that the reason names
    };
    // Entries count from 0, so with 255 good lines the missing or broken line is entry 255, and a
    // bad first line is entry 0.
    const Case cases[] = {
        {"empty", "", 0},
        {"255 entries", RampTable(255), 255},
        {"an entry cut short", RampTable(255) + "1 2\n", 255},
        {"text for a number", "x 0 0\n" + RampTable(255), 0},
        {"a value above 255", "256 0 0\n" + RampTable(255), 0},
        {"a negative value", RampTable(3) + "0 -1 0\n" + RampTable(252), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("bad.dat", c.content);
        FailureCollector why;
        EXPECT_FALSE(readColorTable("bad.dat"));
        EXPECT_EQ(why.text(), "bad.dat: entry " + std::to_string(c.badEntry) +
                                  " is not three numbers in 0 .. 255 (the table needs 256)");
    }
    // With a byte-order mark before it, a good table reads.
    folder.write("marked.dat", "\xEF\xBB\xBF" + RampTable(256));
    EXPECT_TRUE(readColorTable("marked.dat"));
    EXPECT_FALSE(readColorTable("ColorData\\absent.dat"));
}

} // namespace

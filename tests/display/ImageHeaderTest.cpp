#include "display/ImageHeader.h"
#include "display/ImageReader.h"
#include "support/BlankPng.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

std::optional<ImageSize> SizeOf(const std::string& file) {
    std::istringstream in(file);
    return ReadImageHeaderSize(in);
}

const std::string kPngStart =
    Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}) + "IHDR";

TEST(ImageHeader, GivesTheSizeOfEachFormatWithoutItsPixels) {
    const struct {
        const char* what;
        std::string file;
        long long width, height;
    } cases[] = {
        {"png", kPngStart + Bytes({0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80, 8, 2}), 16000, 16000},
        // An application segment and fill bytes before the baseline frame.
        {"jpeg",
         Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xFF, 0xC0, 0, 11, 8, 0x01, 0x2C,
                0x02, 0x58, 3}),
         600, 300},
        {"progressive jpeg", Bytes({0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, 0, 2, 0, 3, 3}), 3, 2},
        {"gif", "GIF89a" + Bytes({0x40, 0x01, 0xF0, 0x00, 0}), 320, 240},
        {"bmp",
         "BM" + std::string(12, '\0') + Bytes({40, 0, 0, 0, 0x80, 2, 0, 0, 0x20, 0xFE, 0xFF, 0xFF}),
         640, 480},
        {"old bmp", "BM" + std::string(12, '\0') + Bytes({12, 0, 0, 0, 10, 0, 20, 0}), 10, 20},
        {"ppm", "P6\n# made by hand\n 1234 \t5678\n255\n", 1234, 5678},
    };
    for (const auto& c : cases) {
        const std::optional<ImageSize> size = SizeOf(c.file);
        ASSERT_TRUE(size) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

TEST(ImageHeader, GivesNothingForAHeaderCutShortOrAnotherFormat) {
    const std::string cases[] = {
        "",
        kPngStart + Bytes({0, 0, 1}),
        Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 20, 'J'}),           // a segment longer than the file
        Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 5}), // no height
        "GIF89a",
        "P6 12",
        "II*\0 a TIFF file",
        "plain text",
    };
    for (const std::string& file : cases)
        EXPECT_FALSE(SizeOf(file)) << file;
}

TEST(CheckImageFile, NamesWhatIsWrongBeforeAnyDecoding) {
    TempFolder folder;
    folder.write("small.png", kPngStart + Bytes({0, 0, 0, 64, 0, 0, 0, 48, 8, 2}));
    ASSERT_TRUE(WriteBlankPng(folder.path("huge.png"), 16000, 16000));
    ASSERT_TRUE(WriteBlankPng(folder.path("largest.png"), 4096, 4096));
    EXPECT_LT(std::filesystem::file_size(folder.path("huge.png")), 1000000u);

    EXPECT_EQ(CheckImageFile(folder.path("small.png")).fault, ImageFault::None);
    EXPECT_EQ(CheckImageFile(folder.path("largest.png")).fault, ImageFault::None);
    EXPECT_EQ(CheckImageFile(folder.path("absent.png")).fault, ImageFault::Missing);
    EXPECT_EQ(CheckImageFile(folder.path("")).fault, ImageFault::NotAFile);
    EXPECT_EQ(CheckImageFile("/dev/null").fault, ImageFault::NotAFile);

    const std::string huge = folder.path("huge.png");
    const ImageReadResult tooLarge = CheckImageFile(huge);
    EXPECT_EQ(tooLarge.fault, ImageFault::TooLarge);
    EXPECT_EQ(tooLarge.size.width, 16000);
    EXPECT_EQ(tooLarge.size.height, 16000);
    EXPECT_EQ(ImageFaultMessage(huge, tooLarge),
              "Image " + huge +
                  " is not shown: it has 16000 x 16000 pixels, more than the 16 million that an "
                  "image may have.");

    if (geteuid() != 0) { // the superuser reads any file
        folder.write("locked.png", "");
        chmod(folder.path("locked.png").c_str(), 0);
        const ImageReadResult locked = CheckImageFile(folder.path("locked.png"));
        EXPECT_EQ(locked.fault, ImageFault::CannotOpen);
        EXPECT_EQ(ImageFaultMessage("x.png", locked),
                  "File x.png exists but could not be opened: Permission denied.");
    }
}

} // namespace

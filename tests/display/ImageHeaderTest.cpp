/*
 * Checks that image sizes come from headers alone, that files are screened for absence, access and
 * size before decoding, and that large PNGs are read with rows and columns skipped. Header cases
 * are parsed from in-memory strings through SizeOf. CheckImageFile and ReadReducedImage cases work
 * on files written into a TempFolder, some by helpers that write only a PNG header or a blank
 * image. Each table-driven test streams its case's name into failures, so one bad case cannot hide
 * which one failed.
 */
#include "display/ImageHeader.h"
#include "display/ImageReader.h"
#include "display/ReducedImage.h"
#include "support/BlankPng.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Builds a binary string from byte values written as ints, so headers can be spelled out byte by
// byte, including values above 127.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

// Parses from an in-memory stream, so these tests touch no file and only the header reader decides
// the result.
std::optional<ImageSize> SizeOf(const std::string& file) {
    std::istringstream in(file);
    return ReadImageHeaderSize(in);
}

// The bytes every PNG case shares before its width and height, so each case appends only what
// differs.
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
        // The directory at 8: three entries, a long width after another tag, a short height.
        {"little-endian tiff", Bytes({'I',    'I', 42, 0, 8, 0, 0, 0, 3,    0,    /**/ 254, 0,
                                      4,      0,   1,  0, 0, 0, 0, 0, 0,    0,
                                      /**/ 0, 1,   4,  0, 1, 0, 0, 0, 0x80, 0x3E, 0,        0,
                                      /**/ 1, 1,   3,  0, 1, 0, 0, 0, 0x20, 0x4E, 0,        0}),
         16000, 20000},
        {"big-endian tiff",
         Bytes({'M',    'M', 0, 42, 0, 0, 0, 8, 0, 2, /**/ 1, 0, 0, 3, 0, 0, 0, 1, 0, 7, 0, 0,
                /**/ 1, 1,   0, 3,  0, 0, 0, 1, 0, 9, 0,      0}),
         7, 9},
    };
    // ASSERT_TRUE stops at the first case without a size, because dereferencing an empty optional
    // below would be undefined.
    for (const auto& c : cases) {
        const std::optional<ImageSize> size = SizeOf(c.file);
        ASSERT_TRUE(size) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

// Each input must give an empty optional rather than a partial size: a header that ends early, a
// segment length past the end, or a format that is not recognised at all.
TEST(ImageHeader, GivesNothingForAHeaderCutShortOrAnotherFormat) {
    const std::string cases[] = {
        "",
        kPngStart + Bytes({0, 0, 1}),
        Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 20, 'J'}),           // a segment longer than the file
        Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 5}), // no height
        "GIF89a",
        "P6 12",
        Bytes({'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0, 1, 3, 0, 1, 0, 0, 0, 7, 0, 0, 0}), // no height
        "plain text",
    };
    for (const std::string& file : cases)
        EXPECT_FALSE(SizeOf(file)) << file;
}

// The header-only and blank PNGs keep these files small while their stated sizes are huge, so
// refusal has to come from the header and not from decoding.
TEST(CheckImageFile, NamesWhatIsWrongBeforeAnyDecoding) {
    TempFolder folder;
    folder.write("small.png", kPngStart + Bytes({0, 0, 0, 64, 0, 0, 0, 48, 8, 2}));
    ASSERT_TRUE(WritePngHeader(folder.path("huge.png"), 16000, 16000, false));
    ASSERT_TRUE(WritePngHeader(folder.path("largest.png"), 4096, 4096, false));

    EXPECT_EQ(CheckImageFile(folder.path("small.png")).fault, ImageFault::None);
    EXPECT_EQ(CheckImageFile(folder.path("largest.png")).fault, ImageFault::None);
    EXPECT_EQ(CheckImageFile(folder.path("absent.png")).fault, ImageFault::Missing);
    // An empty name gives the temporary folder itself, a directory, which counts as not a file
    // rather than as missing; /dev/null exists but is not a regular file either.
    EXPECT_EQ(CheckImageFile(folder.path("")).fault, ImageFault::NotAFile);
    EXPECT_EQ(CheckImageFile("/dev/null").fault, ImageFault::NotAFile);

    // A TooLarge result still carries the size read from the header, and the message quotes it.
    const std::string huge = folder.path("huge.png");
    const ImageReadResult tooLarge = CheckImageFile(huge);
    EXPECT_EQ(tooLarge.fault, ImageFault::TooLarge);
    EXPECT_EQ(tooLarge.size.width, 16000);
    EXPECT_EQ(tooLarge.size.height, 16000);
    EXPECT_EQ(ImageFaultMessage(huge, tooLarge),
              "Image " + huge +
                  " is not shown: it has 16000 x 16000 pixels, more than the 16 million that an "
                  "image of its format may have.");

    // Sides whose product passes what a number holds are too large all the same.
    folder.write("endless.ppm", "P6\n9999999999999 9999999999999\n255\n");
    folder.write("endless.tif", Bytes({'M', 'M', 0, 42, 0, 0, 0,    8,    0,    2,    /**/ 1, 0,
                                       0,   4,   0, 0,  0, 1, 0xFF, 0xFF, 0xFF, 0xFF, /**/ 1, 1,
                                       0,   4,   0, 0,  0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Both sides fit in a long long, but their product does not; the check must not wrap around to
    // a small or negative count.
    for (const char* name : {"endless.ppm", "endless.tif"})
        EXPECT_EQ(CheckImageFile(folder.path(name)).fault, ImageFault::TooLarge) << name;

    // Skipped for root, who can open a file whatever its mode, so CannotOpen could not be
    // produced.
    if (geteuid() != 0) { // the superuser reads any file
        folder.write("locked.png", "");
        // Mode 0 leaves the file present but unreadable, so the fault is CannotOpen and the
        // message adds the system's text for the error.
        chmod(folder.path("locked.png").c_str(), 0);
        const ImageReadResult locked = CheckImageFile(folder.path("locked.png"));
        EXPECT_EQ(locked.fault, ImageFault::CannotOpen);
        EXPECT_EQ(ImageFaultMessage("x.png", locked),
                  "File x.png exists but could not be opened: Permission denied.");

        // Behind a folder that may not be searched, a file is not said to be missing.
        std::filesystem::create_directory(folder.path("shut"));
        folder.write("shut/inside.png", "");
        chmod(folder.path("shut").c_str(), 0);
        const ImageReadResult shut = CheckImageFile(folder.path("shut/inside.png"));
        // The folder's mode is restored before the checks, so later steps can search the folder
        // again; the recorded error must be EACCES rather than a missing file's ENOENT.
        chmod(folder.path("shut").c_str(), 0700);
        EXPECT_EQ(shut.fault, ImageFault::CannotOpen);
        EXPECT_EQ(shut.error, EACCES);
    }
}

// A large PNG keeps every n-th pixel of every n-th row, the smallest n that fits.
TEST(ReducedImage, APngKeepsEveryNthPixelOfEveryNthRow) {
    TempFolder folder;
    // Each pixel's grey level depends on both coordinates, so keeping the wrong row or column
    // shows up as a wrong value.
    auto grey = [](int x, int y) { return static_cast<unsigned char>((x + 7 * y) % 256); };
    ASSERT_TRUE(WriteGreyPng(folder.path("pattern.png"), 100, 60, grey));
    RgbImage image;
    // Every second pixel would be 50 x 30, too many; every third is 34 x 20.
    ASSERT_TRUE(ReadReducedImage(folder.path("pattern.png"), 1000, image).ok());
    ASSERT_EQ(image.width, 34);
    ASSERT_EQ(image.height, 20);
    ASSERT_EQ(image.rgb.size(), 34u * 20 * 3);
    // Output pixel (x, y) must equal source pixel (3x, 3y), the same grey in each of the three
    // channels.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_EQ(image.rgb[3 * (y * image.width + x) + channel], grey(3 * x, 3 * y))
                    << x << "," << y;

    // With 6000 allowed, 100 x 60 = 6000 fits exactly, so n is 1 and the last pixel (99, 59) is
    // kept as it is.
    ASSERT_TRUE(ReadReducedImage(folder.path("pattern.png"), 6000, image).ok());
    EXPECT_EQ(image.width, 100); // small enough as it is
    EXPECT_EQ(image.rgb[3 * (59 * 100 + 99)], grey(99, 59));
}

TEST(ReducedImage, A16000By16000PngIsReadAtAQuarterOfItsSide) {
    TempFolder folder;
    ASSERT_TRUE(WriteBlankPng(folder.path("huge.png"), 16000, 16000));
    EXPECT_LT(std::filesystem::file_size(folder.path("huge.png")), 1000000u);
    RgbImage image;
    // Keeping every third pixel would leave 5334 x 5334, too many for the limit; every fourth
    // gives 4000 x 4000.
    ASSERT_TRUE(ReadReducedImage(folder.path("huge.png"), kMaxImagePixels, image).ok());
    EXPECT_EQ(image.width, 4000);
    EXPECT_EQ(image.height, 4000);
    EXPECT_EQ(image.rgb.size(), 4000u * 4000 * 3);
}

TEST(ReducedImage, WhatCannotBeReadReducedIsRefusedOrNamedDamaged) {
    TempFolder folder;
    const std::string truncated = folder.path("truncated.png");
    // Half of the file is cut off, so decoding fails partway, and the result must hold no pixels
    // and a zero size.
    ASSERT_TRUE(WriteGreyPng(truncated, 3000, 3000, [](int x, int y) { return x ^ y; }));
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);
    ASSERT_TRUE(WritePngHeader(folder.path("interlaced.png"), 300, 200, true));
    ASSERT_TRUE(WritePngHeader(folder.path("enormous.png"), 40000, 30000, false));
    folder.write("picture.gif", "GIF89a" + Bytes({0x40, 0x01, 0xF0, 0x00, 0}));

    const struct {
        const char* name;
        ImageFault fault;
        long long width, height;
    } cases[] = {
        {"truncated.png", ImageFault::Undecodable, 0, 0},
        {"interlaced.png", ImageFault::TooLarge, 300, 200},
        {"enormous.png", ImageFault::TooLarge, 40000, 30000}, // more rows than are worth reading
        {"picture.gif", ImageFault::TooLarge, 0, 0},          // another format: not read reduced
    };
    // Each refusal leaves image.rgb empty, so a caller never sees half-filled pixels.
    for (const auto& c : cases) {
        RgbImage image;
        const ImageReadResult result = ReadReducedImage(folder.path(c.name), 1000, image);
        EXPECT_EQ(result.fault, c.fault) << c.name;
        EXPECT_EQ(result.size.width, c.width) << c.name;
        EXPECT_EQ(result.size.height, c.height) << c.name;
        EXPECT_TRUE(image.rgb.empty()) << c.name;
    }
}

} // namespace

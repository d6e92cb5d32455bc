/*
 * Keeps one process-wide reader that ReadImage passes each decode to, and rejects results without
 * pixels. CheckImageFile looks at a path and at the image header before any decoding.
 * ImageFaultMessage turns either kind of result into a sentence for the user.
 */
#include "display/ImageReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

ImageReader* installed = nullptr;

std::string PixelCount(long long pixels) {
    // Counts whole millions only: kMaxImagePixels, 16777216, reads as 16 million.
    return std::to_string(pixels / 1000000) + " million";
}

} // namespace

ImageReader* InstallImageReader(ImageReader* reader) {
    // Returning the old reader lets ScopedImageReader put it back when it ends.
    ImageReader* previous = installed;
    installed = reader;
    return previous;
}

ImageReadResult ReadImage(const std::string& path, RgbImage& image) {
    if (!installed)
        return {ImageFault::Undecodable, {}};
    const ImageReadResult result = installed->read(path, image);
    // For example, a 2 x 3 result needs 18 bytes of rgb; fewer bytes, or a side of 0, count as
    // Undecodable even when the reader reported success.
    if (!result.ok())
        return result;
    // The thumbnail fitting divides by the image's sides.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3)
        return {ImageFault::Undecodable, {}};
    return result;
}

ImageReadResult CheckImageFile(const std::string& path) {
    std::error_code error;
    // Not-found and not-a-directory errors fall through to the exists test below and give Missing,
    // as for a/b when a is a file; any other error is CannotOpen with its code.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A folder on the way that may not be searched is no missing file.
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory)
        return {ImageFault::CannotOpen, {}, error.value()};
    if (!std::filesystem::exists(status))
        return {ImageFault::Missing, {}};
    // A pipe or a device would block the reading, or never end it.
    if (!std::filesystem::is_regular_file(status))
        return {ImageFault::NotAFile, {}};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {ImageFault::CannotOpen, {}, errno};
    // A format whose header is not read, or a header cut short, gives no size and passes as None,
    // leaving the decoder to judge the file.
    const std::optional<ImageSize> size = ReadImageHeaderSize(in);
    if (size && size->pixels() > kMaxImagePixels)
        return {ImageFault::TooLarge, *size};
    return {};
}

std::string ImageFaultMessage(const std::string& path, const ImageReadResult& result) {
    switch (result.fault) {
    case ImageFault::None:
        return {};
    case ImageFault::Missing:
        return "File " + path +
               " could not be opened. Please check the path in your .db and .okc files.";
    case ImageFault::NotAFile:
        return path + " is not a file (a folder or a device), so it is not shown as an image.";
    case ImageFault::CannotOpen:
        return "File " + path + " exists but could not be opened: " + std::strerror(result.error) +
               ".";
    case ImageFault::Undecodable:
        return "File " + path +
               " could not be read as an image: it is truncated, damaged or in a format that "
               "cannot be read.";
    case ImageFault::TooLarge:
        return "Image " + path + " is not shown: it has " + std::to_string(result.size.width) +
               " x " + std::to_string(result.size.height) + " pixels, more than the " +
               PixelCount(kMaxImagePixels) + " that an image of its format may have.";
    case ImageFault::OutsideFolder:
        return "File " + path +
               " is not opened: its item's name leads outside the dataset's image folder.";
    }
    return {};
}

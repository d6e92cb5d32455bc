#pragma once

#include "display/ImageHeader.h"

#include <string>
#include <vector>

// An image decoded to 8 bits of red, green and blue per pixel, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // width x height x 3 bytes
};

// Why an image file gave no image.
enum class ImageFault {
    None,
    Missing,       // nothing at the path
    NotAFile,      // a folder, a device or a pipe
    CannotOpen,    // a file that this user may not read
    Undecodable,   // a file that no format reads: truncated, damaged or of an unknown format
    TooLarge,      // more pixels than kMaxImagePixels, in a format not read reduced
    OutsideFolder, // the item's name leads out of its image folder
};

// The most pixels an image is decoded at: its pixels and the decoder's copies of them take some
// 11 bytes each, so 4096 x 4096 of them stay below 200 MB. A larger PNG or JPEG image is read
// reduced to as many (ReducedImage.h), one of another format refused.
constexpr long long kMaxImagePixels = 4096LL * 4096;

struct ImageReadResult {
    ImageReadResult() = default;
    // A fault converts, so that a reader can return its fault alone.
    ImageReadResult(ImageFault why, ImageSize headerSize = {}, int errorNumber = 0)
        : fault(why), size(headerSize), error(errorNumber) {}

    ImageFault fault = ImageFault::None;
    // The image's size as its header gives it, for TooLarge.
    ImageSize size;
    // The system's error number, for CannotOpen.
    int error = 0;

    bool ok() const { return fault == ImageFault::None; }
};

// Reads image files for the displays, which know no GUI toolkit: the application installs the
// toolkit's reader at start-up. Without one nothing can be read.
class ImageReader {
public:
    virtual ~ImageReader() = default;
    // The first image of the file. An image whose header gives more than kMaxImagePixels
    // pixels is not decoded at its full size: read reduced, or refused (TooLarge, with the
    // header's size).
    virtual ImageReadResult read(const std::string& path, RgbImage& image) = 0;
};

// Makes `reader` (not owned; null for none) the one that ReadImage uses. Returns the reader
// installed before, so that it can be put back.
ImageReader* InstallImageReader(ImageReader* reader);

// Undecodable without an installed reader, and for an image without pixels.
ImageReadResult ReadImage(const std::string& path, RgbImage& image);

// What is wrong with the file at `path` before decoding it: Missing, NotAFile, CannotOpen,
// TooLarge by its header (when its format has a header that ImageHeader reads), else None.
ImageReadResult CheckImageFile(const std::string& path);

// The sentence that tells the user why the image at `path` is not shown.
std::string ImageFaultMessage(const std::string& path, const ImageReadResult& result);

// Installs a reader for the lifetime of this object and then puts back the previous one.
class ScopedImageReader {
public:
    explicit ScopedImageReader(ImageReader& reader) : previous_(InstallImageReader(&reader)) {}
    ~ScopedImageReader() { InstallImageReader(previous_); }
    ScopedImageReader(const ScopedImageReader&) = delete;
    ScopedImageReader& operator=(const ScopedImageReader&) = delete;

private:
    ImageReader* previous_;
};

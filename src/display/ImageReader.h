#pragma once

#include <string>
#include <vector>

// An image decoded to 8 bits of red, green and blue per pixel, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // width x height x 3 bytes
};

// Reads image files for the displays, which know no GUI toolkit: the application installs the
// toolkit's reader at start-up. Without one nothing can be read.
class ImageReader {
public:
    virtual ~ImageReader() = default;
    // The first image of the file; false when the file is missing or no format reads it.
    virtual bool read(const std::string& path, RgbImage& image) = 0;
};

// Makes `reader` (not owned; null for none) the one that ReadImage uses. Returns the reader
// installed before, so that it can be put back.
ImageReader* InstallImageReader(ImageReader* reader);

// False without an installed reader, and for an image without pixels.
bool ReadImage(const std::string& path, RgbImage& image);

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

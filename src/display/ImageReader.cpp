#include "display/ImageReader.h"

namespace {

ImageReader* installed = nullptr;

} // namespace

ImageReader* InstallImageReader(ImageReader* reader) {
    ImageReader* previous = installed;
    installed = reader;
    return previous;
}

bool ReadImage(const std::string& path, RgbImage& image) {
    if (!installed || !installed->read(path, image))
        return false;
    // The thumbnail fitting divides by the image's sides.
    return image.width > 0 && image.height > 0 &&
           image.rgb.size() >= static_cast<size_t>(image.width) * image.height * 3;
}

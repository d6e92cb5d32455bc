#pragma once

#include "display/ImageReader.h"

// Image files read through the toolkit's image handlers, in any format that they know.
class WxImageReader : public ImageReader {
public:
    bool read(const std::string& path, RgbImage& image) override;
};

// What the displays need of the toolkit for images, for the rest of the run: registers every
// image handler of the toolkit (once, however often it is called), installs the toolkit's
// reader, and lets the event loop run what must wait until a paint is over. Call it once the
// toolkit is initialized.
void InstallWxImageSupport();

// Registers the toolkit's handlers of every image format, the first time only.
void RegisterImageHandlers();

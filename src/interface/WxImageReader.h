#pragma once

#include "display/ImageReader.h"

class wxImage;

// Image files read through the toolkit's image handlers, in any format that they know.
class WxImageReader : public ImageReader {
public:
    ImageReadResult read(const std::string& path, RgbImage& image) override;
};

// The first image of the file at `path` through the toolkit's handlers, after the checks of
// CheckImageFile; the toolkit's own complaints are kept quiet, the result says what failed.
ImageReadResult LoadImageFile(const std::string& path, wxImage& image);

// What the displays need of the toolkit for images, for the rest of the run: registers every
// image handler of the toolkit (once, however often it is called), installs the toolkit's
// reader, and lets the event loop run what must wait until a paint is over. Call it once the
// toolkit is initialized.
void InstallWxImageSupport();

// Registers the toolkit's handlers of every image format, the first time only.
void RegisterImageHandlers();

#include "interface/WxImageReader.h"

#include "basic/AfterPaint.h"
#include "display/ReducedImage.h"
#include "interface/grcanvas/WxText.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>

namespace {

// An image that the toolkit would decode at its full size, read reduced instead where its
// format allows; otherwise refused with the size that its header gives.
ImageReadResult ReadTooLarge(const std::string& path, const ImageReadResult& checked,
                             RgbImage& image) {
    const ImageReadResult reduced = ReadReducedImage(path, kMaxImagePixels, image);
    return reduced.fault == ImageFault::TooLarge && reduced.size.pixels() == 0 ? checked : reduced;
}

// The toolkit's decoding of a file that passed CheckImageFile; its own complaints are kept
// quiet, the caller reports the failure.
ImageReadResult DecodeChecked(const std::string& path, wxImage& image) {
    RegisterImageHandlers();
    wxLogNull quiet;
    if (!image.LoadFile(PathToWx(path), wxBITMAP_TYPE_ANY) || !image.IsOk())
        return ImageFault::Undecodable;
    return {};
}

} // namespace

ImageReadResult LoadImageFile(const std::string& path, wxImage& image) {
    // Checked before any toolkit call: a first frame tries every item's file, most of them
    // perhaps missing, and the toolkit's decoders would take all the pixels of a huge one.
    const ImageReadResult checked = CheckImageFile(path);
    if (checked.fault == ImageFault::TooLarge) {
        RgbImage reduced;
        const ImageReadResult read = ReadTooLarge(path, checked, reduced);
        if (read.ok()) {
            image.Create(reduced.width, reduced.height, false);
            std::copy(reduced.rgb.begin(), reduced.rgb.end(), image.GetData());
        }
        return read;
    }
    if (!checked.ok())
        return checked;
    return DecodeChecked(path, image);
}

ImageReadResult WxImageReader::read(const std::string& path, RgbImage& image) {
    const ImageReadResult checked = CheckImageFile(path);
    if (checked.fault == ImageFault::TooLarge)
        return ReadTooLarge(path, checked, image);
    if (!checked.ok())
        return checked;
    wxImage decoded;
    const ImageReadResult result = DecodeChecked(path, decoded);
    if (!result.ok())
        return result;
    image.width = decoded.GetWidth();
    image.height = decoded.GetHeight();
    const unsigned char* rgb = decoded.GetData();
    image.rgb.assign(rgb, rgb + static_cast<size_t>(image.width) * image.height * 3);
    return result;
}

void RegisterImageHandlers() {
    static const bool registered = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)registered;
}

void InstallWxImageSupport() {
    RegisterImageHandlers();
    static WxImageReader reader;
    InstallImageReader(&reader);
    InstallAfterPaintPoster([](AfterPaintCall call) {
        if (wxTheApp)
            wxTheApp->CallAfter(std::move(call));
        else
            call();
    });
}

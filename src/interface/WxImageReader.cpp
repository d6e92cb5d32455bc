#include "interface/WxImageReader.h"

#include "basic/AfterPaint.h"
#include "interface/grcanvas/WxText.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>
#include <system_error>

bool WxImageReader::read(const std::string& path, RgbImage& image) {
    // Checked before any toolkit call: a first frame tries every item's file, most of them
    // perhaps missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const wxString file = PathToWx(path);
    wxLogNull quiet; // a file no handler reads is the caller's to report
    wxImage decoded;
    if (!decoded.LoadFile(file) || !decoded.IsOk())
        return false;
    image.width = decoded.GetWidth();
    image.height = decoded.GetHeight();
    const unsigned char* rgb = decoded.GetData();
    image.rgb.assign(rgb, rgb + static_cast<size_t>(image.width) * image.height * 3);
    return true;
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

/*
 * Opens an image file in a frame of its own: the constructor reads the file, shrinks the image
 * with FitWithin to the work area minus the frame's extra size, and keeps it as a bitmap. open
 * shows the frame, or destroys it and reports the read result when there is no bitmap. Each paint
 * draws the bitmap at the client area's origin.
 */
#include "interface/ImageViewerFrame.h"

#include "interface/WxImageReader.h"

#include "basic/Feedback.h"
#include "interface/WindowPlacement.h"
#include "interface/WindowTitle.h"
#include "interface/grcanvas/WxText.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>

namespace {

// The frame's outer size beyond the image: its borders and title bar.
constexpr int kFrameExtraWidth = 8;
// Fixed allowances: the frame is sized as the image plus these, and the room for the image is the
// work area minus them.
constexpr int kFrameExtraHeight = 54;

} // namespace

wxSize FitWithin(const wxSize& image, const wxSize& room) {
    if (image.x <= room.x && image.y <= room.y)
        return image;
    // The side that meets the room's edge first takes the room's, the other keeps the aspect.
    const int64_t width = std::max(room.x, 1), height = std::max(room.y, 1);
    // Example: image 2000 x 1000 in room 1000 x 800: 2000 x 800 is at least 1000 x 1000, so the
    // width becomes 1000 and the height 1000 x 1000 / 2000 = 500.
    if (static_cast<int64_t>(image.x) * height >= static_cast<int64_t>(image.y) * width)
        return wxSize(static_cast<int>(width),
                      static_cast<int>(std::max<int64_t>(1, image.y * width / image.x)));
    return wxSize(static_cast<int>(std::max<int64_t>(1, image.x * height / image.y)),
                  static_cast<int>(height));
}

ImageViewerFrame::ImageViewerFrame(const wxString& path)
    : wxFrame(nullptr, wxID_ANY, path, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame") {
    wxImage image;
    read_ = LoadImageFile(PathFromWx(path), image);
    // If the read fails the size stays 0 x 0, so the frame gets only its extra size and no bitmap.
    wxSize imageSize(0, 0);
    if (read_.ok()) {
        const wxRect screen = WorkAreaOf(*this);
        imageSize = FitWithin(image.GetSize(), wxSize(screen.width - kFrameExtraWidth,
                                                      screen.height - kFrameExtraHeight));
        if (imageSize != image.GetSize())
            image.Rescale(imageSize.x, imageSize.y, wxIMAGE_QUALITY_HIGH);
        bitmap_ = wxBitmap(image);
    }
    SetSize(imageSize.x + kFrameExtraWidth, imageSize.y + kFrameExtraHeight);
    SetTitle(FileNameTitle(path));
}

ImageViewerFrame* ImageViewerFrame::open(const wxString& path) {
    auto* viewer = new ImageViewerFrame(path);
    if (!viewer->hasImage()) {
        // The read result is copied before Destroy, so the message is built without touching the
        // viewer.
        const ImageReadResult read = viewer->read_;
        viewer->Destroy();
        ShowMessage("Error Message", ImageFaultMessage(PathFromWx(path), read));
        return nullptr;
    }
    viewer->Show();
    return viewer;
}

void ImageViewerFrame::draw(wxDC& dc) const {
    if (hasImage())
        dc.DrawBitmap(bitmap_, 0, 0, false);
}

void ImageViewerFrame::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    draw(dc);
}

// clang-format off
wxBEGIN_EVENT_TABLE(ImageViewerFrame, wxFrame)
    EVT_PAINT(ImageViewerFrame::OnPaint)
wxEND_EVENT_TABLE()

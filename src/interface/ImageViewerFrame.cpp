#include "interface/ImageViewerFrame.h"

#include "interface/WxImageReader.h"

#include "basic/Feedback.h"
#include "interface/WindowTitle.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

// The frame's outer size beyond the image: its borders and title bar.
constexpr int kFrameExtraWidth = 8;
constexpr int kFrameExtraHeight = 54;

// An invalid image when the file cannot be read; the caller reports that, so the toolkit's own
// complaint is kept quiet.
wxImage ReadImage(const wxString& path) {
    RegisterImageHandlers();
    wxLogNull quiet;
    wxImage image;
    if (wxFileExists(path))
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    return image;
}

} // namespace

ImageViewerFrame::ImageViewerFrame(const wxString& path)
    : wxFrame(nullptr, wxID_ANY, path, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame") {
    const wxImage image = ReadImage(path);
    wxSize imageSize(0, 0);
    if (image.IsOk()) {
        imageSize = image.GetSize();
        bitmap_ = wxBitmap(image);
    }
    SetSize(imageSize.x + kFrameExtraWidth, imageSize.y + kFrameExtraHeight);
    SetTitle(FileNameTitle(path));
}

ImageViewerFrame* ImageViewerFrame::open(const wxString& path) {
    auto* viewer = new ImageViewerFrame(path);
    if (!viewer->hasImage()) {
        viewer->Destroy();
        ShowMessage("Error Message", "Cannot read the image file " + path.utf8_string());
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

#pragma once

#include "display/ImageReader.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

class wxDC;
class wxPaintEvent;

// One image at its full size in a window of its own, titled with the file's name; an image
// larger than the screen is shrunk to fit it. Each viewer lives on its own until the user
// closes it and does not follow later changes of the file.
class ImageViewerFrame : public wxFrame {
public:
    // Reads the image (any format the toolkit reads) and sizes the frame to it. Not shown yet;
    // a file that cannot be read, or an image with too many pixels, leaves the viewer without
    // an image.
    explicit ImageViewerFrame(const wxString& path);

    // A new viewer on the screen, or, when the file cannot be read, a message saying why and no
    // viewer (nullptr).
    static ImageViewerFrame* open(const wxString& path);

    bool hasImage() const { return bitmap_.IsOk(); }
    const wxBitmap& bitmap() const { return bitmap_; }
    // What a paint shows: the image with its top-left corner at the client area's; the rest of
    // the client area keeps the background.
    void draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);

    ImageReadResult read_;
    wxBitmap bitmap_;

    wxDECLARE_EVENT_TABLE();
};

// The size of an image shrunk, its aspect kept, to fit within `room`, at least 1 x 1; the
// image's own size when it fits.
wxSize FitWithin(const wxSize& image, const wxSize& room);

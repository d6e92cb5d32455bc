/*
 * Carries out the two-step fit. fitWithin records the area and the frame's present decoration
 * extent, then cuts the client size to the room left. Later, OnSize notices the first change of
 * that extent. If the grown frame then spills outside the area, it is shrunk and moved back, and
 * frameGrown runs.
 */
#include "interface/AppFrame.h"

#include "interface/WindowPlacement.h"

#include <algorithm>

AppFrame::AppFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                   int height)
    : wxFrame(parent, id, title, wxPoint(x, y), wxSize(width, height), wxDEFAULT_FRAME_STYLE,
              "frame") {
    Bind(wxEVT_SIZE, &AppFrame::OnSize, this);
}

void AppFrame::fitWithin(const wxRect& area) {
    fit_ = Fit{area, GetSize() - GetClientSize()};
    setClientSizeWithin(area);
}

void AppFrame::setClientSizeWithin(const wxRect& area) {
    // The room is the area's size minus the present decoration: an 800x600 area with 0x20 of bars
    // leaves 800x580 for the client.
    SetClientSize(clientSizeFor(area.GetSize() - (GetSize() - GetClientSize())));
}

wxSize AppFrame::clientSizeFor(const wxSize& room) const {
    const wxSize client = GetClientSize();
    return wxSize(std::min(client.x, room.x), std::min(client.y, room.y));
}

void AppFrame::OnSize(wxSizeEvent& event) {
    // Skip comes first, so the toolkit's own size handling runs even when this handler returns
    // early.
    event.Skip();
    if (!fit_ || IsIconized() || IsMaximized() || IsFullScreen() ||
        GetSize() - GetClientSize() == fit_->extent)
        return;
    const wxRect area = fit_->area;
    // Cleared before resizing, so the size events that the resize and move below raise end at the
    // check above.
    fit_.reset();
    if (KeepWithin(GetRect(), area) != GetRect()) {
        setClientSizeWithin(area);
        SetPosition(KeepWithin(GetRect(), area).GetPosition());
    }
    frameGrown();
}

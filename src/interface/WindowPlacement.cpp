/*
 * Screen geometry for the program's frames: the work area of a window's display, a rectangle
 * shrunk and moved into an area, and a control frame's place beside the main one, chosen by how
 * much of it Area finds on screen, with KeepWithin as the fallback.
 */
#include "interface/WindowPlacement.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

int Area(const wxRect& rect) {
    // Empty counts as 0, so a place wholly off screen never beats bestShown's initial 0.
    return rect.IsEmpty() ? 0 : rect.GetWidth() * rect.GetHeight();
}

} // namespace

wxRect WorkAreaOf(const wxWindow& window) {
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

wxRect KeepWithin(const wxRect& rect, const wxRect& area) {
    wxRect kept(rect.GetPosition(),
                wxSize(std::min(rect.width, area.width), std::min(rect.height, area.height)));
    // The size was shrunk first, so the upper bound never falls below area.x: in an area at x 0
    // and 1920 wide, a 400-wide rect at 1800 moves to 1520.
    kept.x = std::clamp(kept.x, area.x, area.GetRight() + 1 - kept.width);
    kept.y = std::clamp(kept.y, area.y, area.GetBottom() + 1 - kept.height);
    return kept;
}

wxRect PlaceBeside(const wxRect& main, const wxRect& other, const wxSize& size,
                   const wxRect& workArea) {
    std::vector<wxPoint> places{wxPoint(main.GetRight() + 1, main.GetTop())};
    if (!other.IsEmpty()) {
        places.emplace_back(other.GetRight() + 1, other.GetTop());
        places.emplace_back(other.GetLeft(), other.GetBottom() + 1);
    }
    std::optional<wxPoint> best;
    int bestShown = 0;
    for (const wxPoint& place : places) {
        const wxRect rect(place, size);
        if (rect.Intersects(main) || (!other.IsEmpty() && rect.Intersects(other)))
            continue;
        const int shown = Area(rect.Intersect(workArea));
        if (shown > bestShown) {
            best = place;
            bestShown = shown;
        }
        // A place that shows the whole frame ends the search; before that, ties go to the earlier
        // place, as the > above is strict.
        if (shown == Area(rect))
            break;
    }
    const wxPoint place =
        best ? *best : KeepWithin(wxRect(places.front(), size), workArea).GetTopLeft();
    return wxRect(place, workArea.GetBottomRight()).Intersect(workArea);
}

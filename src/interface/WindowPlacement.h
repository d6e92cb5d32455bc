#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// Where the program's windows go on the screen. Rectangles are outer frames (title bar and
// borders included) in screen pixels.

// The part of the screen that windows may take (panels and docks left out) on the display that
// shows the window, or on the first display when none does.
wxRect WorkAreaOf(const wxWindow& window);

// The rectangle moved, and first shrunk where it is larger, so that it lies within the area.
wxRect KeepWithin(const wxRect& rect, const wxRect& area);

// Where a control frame of the size goes: beside the main frame at its top, or beside or below
// the other control frame when that one is shown (`other` is empty when not), over neither of
// them. Of these places the first that holds the whole frame within the work area is taken,
// else the one that holds most of it; where none lies on the screen at all, the place beside
// the main frame moved into the work area, where the frame covers another. The answer is the
// part of the work area that the frame is to keep to: from the place (its top left corner) to
// the work area's right and bottom edges.
wxRect PlaceBeside(const wxRect& main, const wxRect& other, const wxSize& size,
                   const wxRect& workArea);

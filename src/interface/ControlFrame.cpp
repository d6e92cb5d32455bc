#include "interface/ControlFrame.h"

#include <wx/menu.h>
#include <wx/sizer.h>

ControlFrame::ControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y,
                           int width, int height)
    : AppFrame(parent, id, title, x, y, width, height) {
    // Light grey as (192, 192, 192): this toolkit's "LIGHT GREY" is a lighter shade.
    SetBackgroundColour(wxColour(192, 192, 192));
    SetForegroundColour(*wxBLUE);
    SetMenuBar(new wxMenuBar);
    CreateStatusBar(3);
    SetStatusText("Ready", 0);
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
}

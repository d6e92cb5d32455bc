#include "interface/AppFrame.h"

AppFrame::AppFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                   int height)
    : wxFrame(parent, id, title, wxPoint(x, y), wxSize(width, height), wxDEFAULT_FRAME_STYLE,
              "frame") {}

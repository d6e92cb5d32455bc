#pragma once

#include "interface/AppFrame.h"

#include <string>

class wxBoxSizer;

// A tool window beside the main frame that the main frame creates, shows, hides and refreshes:
// the VaR and the image control frames. All share one look: blue on light grey, an empty menu
// bar, a status bar of three fields that starts at "Ready", and a vertical main sizer that the
// frame fills with its controls.
class ControlFrame : public AppFrame {
public:
    ControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                 int height);

    wxBoxSizer* mainSizer() const { return mainSizer_; }

    // Fills the frame's lists (dimensions, item names) from the data manager.
    virtual void refreshLists() = 0;
    // Selections that a display makes in the frame's lists; a frame without the list ignores
    // them.
    virtual void selectSampleDimension(const std::string& /*name*/) {}
    virtual void selectOrderDimension(const std::string& /*name*/) {}
    virtual void selectSampleImage(const std::string& /*name*/) {}

private:
    wxBoxSizer* mainSizer_ = nullptr;
};

#pragma once

#include "interface/AppFrame.h"

#include <string>

// A tool window beside the main frame that the main frame creates, shows, hides and refreshes:
// the VaR and the image control frames.
class ControlFrame : public AppFrame {
public:
    using AppFrame::AppFrame;

    // Fills the frame's lists (dimensions, item names) from the data manager.
    virtual void refreshLists() = 0;
    // Selections that a display makes in the frame's lists; a frame without the list ignores
    // them.
    virtual void selectSampleDimension(const std::string& /*name*/) {}
    virtual void selectOrderDimension(const std::string& /*name*/) {}
    virtual void selectSampleImage(const std::string& /*name*/) {}
};

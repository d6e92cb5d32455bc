#pragma once

#include "interface/AppFrame.h"

#include <string>

class wxBoxSizer;
class wxScrolledWindow;
class wxSlider;

// A tool window beside the main frame that the main frame creates, shows, hides and refreshes:
// the VaR and the image control frames. All share one look: blue on light grey, an empty menu
// bar, a status bar of three fields that starts at "Ready", and a vertical main sizer that the
// frame fills with its controls. Its status bar says whether a dataset is open.
class ControlFrame : public AppFrame {
public:
    ControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                 int height);

    // The parent of every control of the frame, which scrolls them when the frame is smaller
    // than they need, and the sizer that lays them out in it.
    wxScrolledWindow* controlPanel() const { return controlPanel_; }
    wxBoxSizer* mainSizer() const { return mainSizer_; }
    // The frame's outer size with all its controls in view.
    wxSize wholeSize() const;

    // Shows the data manager's state, after an open that succeeded or failed: the lists filled
    // from the dataset (empty without one), each slider where the setting it changes stands,
    // and "Ready" or "No dataset open" in the status bar.
    void refresh();
    // Fills the frame's lists (dimensions, item names) from the data manager.
    virtual void refreshLists() = 0;
    // Puts each slider where the setting that it changes stands.
    virtual void showSettings() {}
    // Selections that a display makes in the frame's lists; a frame without the list ignores
    // them.
    virtual void selectSampleDimension(const std::string& /*name*/) {}
    virtual void selectOrderDimension(const std::string& /*name*/) {}
    virtual void selectSampleImage(const std::string& /*name*/) {}

protected:
    // Sizes the frame to show all its controls within the work area of its display; a frame
    // calls it once its controls are made.
    void fitControls();
    // The controls' best size, or what the room leaves of it, the rest scrolled.
    wxSize clientSizeFor(const wxSize& room) const override;
    // A slider's positions count thousandths of the unit: position 1000 is one unit.
    static float SliderValue(int position, float unit);
    // The positions of a slider that spans one unit.
    static constexpr int kSliderMax = 1000;
    // The rainfall time at a rainfall slider's position 1000.
    static constexpr float kRainfallTimeRange = 100.0f;
    // Moves the slider, without an event, to the position of the value, held to its range.
    static void ShowOnSlider(wxSlider* slider, float value, float unit);

private:
    wxScrolledWindow* controlPanel_ = nullptr;
    wxBoxSizer* mainSizer_ = nullptr;
};

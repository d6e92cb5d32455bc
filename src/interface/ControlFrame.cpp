/*
 * Builds the shell that the tool windows share: a scrolled panel that fills the frame and holds a
 * vertical sizer for subclasses to fill, sizing that fits the frame to that sizer's minimum size,
 * and conversion between slider positions and values counted in thousandths of a unit. wholeSize
 * and clientSizeFor both read the sizer's minimum size, so they reflect the controls only after a
 * subclass has added them. refresh calls refreshLists, then showSettings, then sets the first
 * status field.
 */
#include "interface/ControlFrame.h"

#include "interface/WindowPlacement.h"
#include "manager/DataManager.h"

#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include <algorithm>
#include <cmath>

namespace {

// Slider positions per unit: SliderValue and ShowOnSlider both scale by it, so position 1000 is
// one unit.
constexpr float kThousandths = 1000.0f;
// Pixels per scroll step of the control panel.
constexpr int kScrollStep = 10;

} // namespace

ControlFrame::ControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y,
                           int width, int height)
    : AppFrame(parent, id, title, x, y, width, height) {
    // Light grey as (192, 192, 192): this toolkit's "LIGHT GREY" is a lighter shade.
    const wxColour lightGrey(192, 192, 192);
    SetBackgroundColour(lightGrey);
    SetForegroundColour(*wxBLUE);
    SetMenuBar(new wxMenuBar);
    CreateStatusBar(3);
    SetStatusText("Ready", 0);

    controlPanel_ = new wxScrolledWindow(this);
    controlPanel_->SetScrollRate(kScrollStep, kScrollStep);
    // The controls take their colours from the panel.
    controlPanel_->SetBackgroundColour(lightGrey);
    controlPanel_->SetForegroundColour(*wxBLUE);
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    controlPanel_->SetSizer(mainSizer_);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    // With proportion 1 and wxEXPAND the panel fills the whole client area, and because the
    // controls sit in the panel's sizer, the panel scrolls them instead of the frame clipping
    // them.
    frameSizer->Add(controlPanel_, 1, wxEXPAND);
    SetSizer(frameSizer);
}

void ControlFrame::fitControls() {
    fitWithin(WorkAreaOf(*this));
}

wxSize ControlFrame::wholeSize() const {
    // Outer size minus client size is the frame's borders, title, menu and status bars; adding the
    // controls' minimum size gives the outer size that shows them all.
    return GetSize() - GetClientSize() + mainSizer_->GetMinSize();
}

wxSize ControlFrame::clientSizeFor(const wxSize& room) const {
    const wxSize best = mainSizer_->GetMinSize();
    // Example: best 400 x 900 in room 450 x 700 gives height 700, which is short, so the width
    // grows by the vertical scroll bar's width, capped at 450.
    wxSize client(std::min(best.x, room.x), std::min(best.y, room.y));
    // A scrolled side needs room for the scroll bar across the other.
    if (client.y < best.y)
        client.x = std::min(best.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), room.x);
    if (client.x < best.x)
        client.y = std::min(best.y + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this), room.y);
    return client;
}

void ControlFrame::refresh() {
    refreshLists();
    showSettings();
    // A missing data manager counts as no dataset open.
    const bool open = dataManager() && !dataManager()->isEmpty();
    SetStatusText(open ? "Ready" : "No dataset open", 0);
}

float ControlFrame::SliderValue(int position, float unit) {
    return static_cast<float>(position) / kThousandths * unit;
}

void ControlFrame::ShowOnSlider(wxSlider* slider, float value, float unit) {
    // Example: value 25 with unit 100 gives position 250; a NaN or infinite value becomes 0 before
    // the clamp to the slider's range.
    const long position = std::isfinite(value) ? std::lround(value / unit * kThousandths) : 0;
    slider->SetValue(
        static_cast<int>(std::clamp<long>(position, slider->GetMin(), slider->GetMax())));
}

#include "interface/ControlFrame.h"

#include "manager/DataManager.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kThousandths = 1000.0f;

} // namespace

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

void ControlFrame::refresh() {
    refreshLists();
    showSettings();
    const bool open = dataManager() && !dataManager()->isEmpty();
    SetStatusText(open ? "Ready" : "No dataset open", 0);
}

float ControlFrame::SliderValue(int position, float unit) {
    return static_cast<float>(position) / kThousandths * unit;
}

void ControlFrame::ShowOnSlider(wxSlider* slider, float value, float unit) {
    const long position = std::isfinite(value) ? std::lround(value / unit * kThousandths) : 0;
    slider->SetValue(
        static_cast<int>(std::clamp<long>(position, slider->GetMin(), slider->GetMax())));
}

/*
 * Builds a frame whose sizer puts a zoom row above a two-by-two grid holding the canvas, the
 * vertical bar, the horizontal bar and an empty corner. Zoom buttons and fields set the canvas
 * zoom, and syncScrollBar then recomputes that axis's bar from the canvas's zoom and pan.
 * Scrolling writes the pan back as a negative fraction of the range. An accepted zoom or scroll
 * ends in a render. Saving goes through a file dialog, adds ".bmp" when missing, asks before
 * replacing a file and reports a failure in a message.
 */
#include "interface/CanvasFrame.h"

#include "basic/Feedback.h"
#include "basic/NumberText.h"
#include "interface/grcanvas/GlCanvas.h"
#include "interface/grcanvas/WxText.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Scroll bars work in thousandths of the world: a pan fraction p maps to thumb position 1000 * p,
// and a zoom z to a thumb of 1000 / z.
constexpr int kScrollRange = 1000;

// One button of a zoom row: its command id, label and width in pixels.
struct ZoomButton {
    int id;
    const char* label;
    int width;
};

// In the order they stand in a zoom row.
constexpr ZoomButton kXZoomButtons[] = {
    {CanvasFrame::ID_XZOOM_DOUBLE, " ++ ", 20}, {CanvasFrame::ID_XZOOM_IN, " + ", 15},
    {CanvasFrame::ID_XZOOM_RESET, "Reset", 15}, {CanvasFrame::ID_XZOOM_OUT, " - ", 15},
    {CanvasFrame::ID_XZOOM_HALVE, " - - ", 20},
};
// Same labels and widths as the X row but with the Y command ids, so the two halves of the row
// match.
constexpr ZoomButton kYZoomButtons[] = {
    {CanvasFrame::ID_YZOOM_DOUBLE, " ++ ", 20}, {CanvasFrame::ID_YZOOM_IN, " + ", 15},
    {CanvasFrame::ID_YZOOM_RESET, "Reset", 15}, {CanvasFrame::ID_YZOOM_OUT, " - ", 15},
    {CanvasFrame::ID_YZOOM_HALVE, " - - ", 20},
};

} // namespace

CanvasFrame::CanvasFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y,
                         int width, int height)
    : AppFrame(parent, id, title, x, y, width, height) {
    menuBar_ = new wxMenuBar;
    SetMenuBar(menuBar_);
    // Three status fields; only field 0 is written here, with "Ready" and with the zoom refusal
    // message.
    CreateStatusBar(3);
    SetStatusText("Ready", 0);

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);
    auto* zoomRow = new wxBoxSizer(wxHORIZONTAL);
    addZoomRow(zoomRow, Axis::X);
    addZoomRow(zoomRow, Axis::Y);
    // The zoom row keeps its natural height (proportion 0); the canvas row below takes all
    // remaining height (proportion 1).
    mainSizer->Add(zoomRow, 0, wxEXPAND | wxALL, 1);

    auto* canvasRow = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(canvasRow, 1, wxEXPAND | wxALL, 1);
    // Only row 0 and column 0 grow, so the canvas takes all extra space while the bars and the
    // corner keep their natural thickness.
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableRow(0);
    grid->AddGrowableCol(0);
    canvasRow->Add(grid, 1, wxEXPAND, 0);

    // Both bars share ID_SCROLLBAR; OnScroll reads both whenever either moves, so the id need not
    // tell them apart.
    verticalScrollBar_ = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxDefaultSize,
                                         wxSB_VERTICAL, wxDefaultValidator, "vScrBar");
    horizontalScrollBar_ = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxDefaultSize,
                                           wxSB_HORIZONTAL, wxDefaultValidator, "hScrBar");
    canvas_ = new GlCanvas(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "GLCanvas");
    canvas_->setParentFrame(this);
    auto* corner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    // The grid fills row by row: canvas, vertical bar, then the horizontal bar under the canvas
    // and the corner panel under the vertical bar.
    grid->Add(canvas_, 1, wxEXPAND, 0);
    grid->Add(verticalScrollBar_, 0, wxEXPAND, 0);
    grid->Add(horizontalScrollBar_, 0, wxEXPAND, 0);
    grid->Add(corner, 0, wxEXPAND, 0);

    auto* saveMenu = new wxMenu;
    saveMenu->Append(ID_SAVE_IMAGE, "&Save Image", "");
    menuBar_->Append(saveMenu, "&Save");

    // Sets both bars from the canvas's starting zoom and pan, so they match before the first
    // scroll or zoom.
    syncVerticalScrollBar();
    syncHorizontalScrollBar();
}

void CanvasFrame::addZoomRow(wxSizer* row, Axis axis) {
    const bool isX = axis == Axis::X;
    // The label, each button and the field all take proportion 1, so the row's width is shared
    // among them.
    row->Add(new wxStaticText(this, wxID_ANY, isX ? "XZoom" : "YZoom"), 1,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    for (const ZoomButton& button : isX ? kXZoomButtons : kYZoomButtons)
        row->Add(new wxButton(this, button.id, button.label, wxDefaultPosition,
                              wxSize(button.width, -1)),
                 1, wxEXPAND | wxALL, 1);
    // Enter reaches the frame as a command only with this style.
    auto* field = new wxTextCtrl(this, isX ? ID_XZOOM_TEXT : ID_YZOOM_TEXT, "1.0",
                                 wxDefaultPosition, wxSize(40, -1), wxTE_PROCESS_ENTER);
    (isX ? xZoomText_ : yZoomText_) = field;
    row->Add(field, 1, wxALIGN_CENTER_VERTICAL, 0);
}

// The zoom is read from the canvas each time; the frame keeps no zoom of its own.
float CanvasFrame::zoom(Axis axis) const {
    return static_cast<float>(axis == Axis::X ? canvas_->xZoom() : canvas_->yZoom());
}

void CanvasFrame::setZoom(Axis axis, float zoom) {
    if (axis == Axis::X)
        canvas_->setXZoom(zoom);
    else
        canvas_->setYZoom(zoom);
    (axis == Axis::X ? xZoomText_ : yZoomText_)->ChangeValue(FormatNumber(zoom));
    syncScrollBar(axis);
    canvas_->render();
}

void CanvasFrame::zoomFromField(Axis axis) {
    wxTextCtrl* field = axis == Axis::X ? xZoomText_ : yZoomText_;
    const std::string text = field->GetValue().utf8_string();
    const float zoom = static_cast<float>(ParseLeadingDouble(text));
    // A zoom of 0 or below (or a text that is not a number) would make the view and the scroll
    // bar meaningless: it is refused, the view stays as it was and the field shows its zoom
    // again, the status bar why.
    if (!(zoom > 0.0f)) {
        const std::string inForce = FormatNumber(this->zoom(axis));
        field->ChangeValue(inForce);
        SetStatusText(wxString::FromUTF8("The zoom must be a number above 0: \"" + text +
                                         "\" was not taken; it stays " + inForce + "."),
                      0);
        return;
    }
    // Unlike setZoom, an accepted value is not written back, so the field keeps the text as the
    // user typed it.
    if (axis == Axis::X)
        canvas_->setXZoom(zoom);
    else
        canvas_->setYZoom(zoom);
    syncScrollBar(axis);
    canvas_->render();
}

void CanvasFrame::syncVerticalScrollBar() {
    syncScrollBar(Axis::Y);
}

void CanvasFrame::syncHorizontalScrollBar() {
    syncScrollBar(Axis::X);
}

void CanvasFrame::syncScrollBar(Axis axis) {
    const bool isX = axis == Axis::X;
    const float zoom = this->zoom(axis);
    // A zoom within 0.00001 of 1 shows the whole world, so any pan left on the axis is dropped and
    // the thumb returns to 0.
    if (std::fabs(zoom - 1.0f) < 0.00001f) {
        if (isX)
            canvas_->setXPan(0.0f);
        else
            canvas_->setYPan(0.0f);
    }
    // Only the pan's size is used, since OnScroll stores pans as negative fractions.
    const float pan = static_cast<float>(std::fabs(isX ? canvas_->xPan() : canvas_->yPan()));
    // The visible fraction of the world, at most all of it and at least one step: far zooms
    // would overflow the int otherwise.
    const int thumb = static_cast<int>(
        std::clamp(kScrollRange / static_cast<double>(zoom), 1.0, double(kScrollRange)));
    // With zoom 4 and pan -0.25, the thumb is 250 and the position 250; the page size equals the
    // thumb, so one page step moves one screenful.
    const int position = static_cast<int>(kScrollRange * pan);
    (isX ? horizontalScrollBar_ : verticalScrollBar_)
        ->SetScrollbar(position, thumb, kScrollRange, thumb, true);
}

// The pan is the thumb position over the range, negated: a thumb at 300 of 1000 gives a pan of
// -0.3. Both axes are set from their bars, whichever one moved.
void CanvasFrame::OnScroll(wxScrollEvent&) {
    canvas_->setXPan(-static_cast<float>(horizontalScrollBar_->GetThumbPosition()) /
                     horizontalScrollBar_->GetRange());
    canvas_->setYPan(-static_cast<float>(verticalScrollBar_->GetThumbPosition()) /
                     verticalScrollBar_->GetRange());
    canvas_->render();
}

bool CanvasFrame::saveImage(const std::string& chosen) {
    // The image is a bitmap whatever the name: a name typed without an extension gets ".bmp".
    // The file dialog saw only the name typed, so the question is asked here, of the file
    // that is written.
    const std::string path =
        std::filesystem::path(chosen).has_extension() ? chosen : chosen + ".bmp";
    // The error_code form of exists does not throw; on an error it returns false, so the question
    // is skipped and the write below is tried.
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        wxMessageDialog question(this,
                                 PathToWx(path) + " already exists.\nDo you want to replace it?",
                                 "Save Image", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        // Any answer but Yes, including closing the dialog, returns without writing; No is the
        // default button.
        if (question.ShowModal() != wxID_YES)
            return false;
    }
    std::string reason;
    bool saved;
    {
        const wxLogNull quiet; // the message below says it
        // The block ends the silencing of toolkit log messages right after the write, so later
        // messages are shown again.
        saved = canvas_->saveImage(path, reason);
    }
    // The message quotes whatever reason the canvas wrote.
    if (!saved)
        ShowMessage("Error Message",
                    "Save Image failed: " + path + " could not be written: " + reason + ".");
    return saved;
}

void CanvasFrame::OnSaveImage(wxCommandEvent&) {
    // The dialog has no overwrite prompt; saveImage asks about replacing, because it checks the
    // name after the extension is added.
    wxFileDialog dialog(this, kSaveImageTitle, "", "", "bmp files (*.bmp)|*.bmp", wxFD_SAVE);
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    saveImage(PathFromWx(dialog.GetPath()));
}

// The event table, laid out by hand.
// clang-format off
wxBEGIN_EVENT_TABLE(CanvasFrame, AppFrame)
    EVT_SCROLL(CanvasFrame::OnScroll)
    EVT_MENU(CanvasFrame::ID_SAVE_IMAGE, CanvasFrame::OnSaveImage)
    EVT_TEXT_ENTER(CanvasFrame::ID_XZOOM_TEXT, CanvasFrame::OnXZoomEnter)
    EVT_TEXT_ENTER(CanvasFrame::ID_YZOOM_TEXT, CanvasFrame::OnYZoomEnter)
    EVT_BUTTON(CanvasFrame::ID_XZOOM_DOUBLE, CanvasFrame::OnXZoomDouble)
    EVT_BUTTON(CanvasFrame::ID_XZOOM_IN, CanvasFrame::OnXZoomIn)
    EVT_BUTTON(CanvasFrame::ID_XZOOM_HALVE, CanvasFrame::OnXZoomHalve)
    EVT_BUTTON(CanvasFrame::ID_XZOOM_OUT, CanvasFrame::OnXZoomOut)
    EVT_BUTTON(CanvasFrame::ID_XZOOM_RESET, CanvasFrame::OnXZoomReset)
    EVT_BUTTON(CanvasFrame::ID_YZOOM_DOUBLE, CanvasFrame::OnYZoomDouble)
    EVT_BUTTON(CanvasFrame::ID_YZOOM_IN, CanvasFrame::OnYZoomIn)
    EVT_BUTTON(CanvasFrame::ID_YZOOM_HALVE, CanvasFrame::OnYZoomHalve)
    EVT_BUTTON(CanvasFrame::ID_YZOOM_OUT, CanvasFrame::OnYZoomOut)
    EVT_BUTTON(CanvasFrame::ID_YZOOM_RESET, CanvasFrame::OnYZoomReset)
wxEND_EVENT_TABLE()

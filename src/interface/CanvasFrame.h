#pragma once

#include "interface/AppFrame.h"

#include <string>

class GlCanvas;
class wxMenuBar;
class wxScrollBar;
class wxScrollEvent;
class wxTextCtrl;

// A frame around one GlCanvas: two scroll bars that pan the view, a row of x and y zoom
// buttons and fields, a three-field status bar and the "&Save" menu that writes the canvas to
// a bitmap file.
class CanvasFrame : public AppFrame {
public:
    enum {
        ID_SCROLLBAR = 101,
        ID_SAVE_IMAGE = 103,
        ID_XZOOM_TEXT = 104,
        ID_YZOOM_TEXT = 105,
        ID_XZOOM_DOUBLE = 106,
        ID_XZOOM_IN = 107,
        ID_XZOOM_HALVE = 108,
        ID_XZOOM_OUT = 109,
        ID_XZOOM_RESET = 110,
        ID_YZOOM_DOUBLE = 111,
        ID_YZOOM_IN = 112,
        ID_YZOOM_HALVE = 113,
        ID_YZOOM_OUT = 114,
        ID_YZOOM_RESET = 115,
    };

    // The title of the file dialog of "&Save Image".
    static constexpr const char* kSaveImageTitle = "Save the canvas as a bitmap image (.bmp)";

    CanvasFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                int height);

    GlCanvas* canvas() const { return canvas_; }
    wxScrollBar* verticalScrollBar() const { return verticalScrollBar_; }
    wxScrollBar* horizontalScrollBar() const { return horizontalScrollBar_; }
    wxTextCtrl* xZoomText() const { return xZoomText_; }
    wxTextCtrl* yZoomText() const { return yZoomText_; }

    // Bring a scroll bar in line with the canvas's zoom and pan: the thumb shows the visible
    // part of the range 1000; a zoom back at 1 drops the pan of its axis.
    void syncVerticalScrollBar();
    void syncHorizontalScrollBar();

    // What "&Save Image" does with the chosen path; ".bmp" is added to a name without an
    // extension. A file of that name is replaced only when the user says so; a failure is
    // told with the system's reason. True when the image was written.
    bool saveImage(const std::string& chosen);

protected:
    wxMenuBar* menuBar() const { return menuBar_; }

private:
    enum class Axis { X, Y };

    void addZoomRow(wxSizer* row, Axis axis);
    float zoom(Axis axis) const;
    // Sets the zoom, shows it in the axis's field, syncs the axis's scroll bar and renders.
    void setZoom(Axis axis, float zoom);
    void zoomTimes(Axis axis, float factor) { setZoom(axis, zoom(axis) * factor); }
    void zoomOver(Axis axis, float divisor) { setZoom(axis, zoom(axis) / divisor); }
    void zoomFromField(Axis axis);
    void syncScrollBar(Axis axis);

    void OnScroll(wxScrollEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnXZoomEnter(wxCommandEvent&) { zoomFromField(Axis::X); }
    void OnYZoomEnter(wxCommandEvent&) { zoomFromField(Axis::Y); }
    void OnXZoomDouble(wxCommandEvent&) { zoomTimes(Axis::X, 2.0f); }
    void OnXZoomIn(wxCommandEvent&) { zoomTimes(Axis::X, 1.1f); }
    void OnXZoomHalve(wxCommandEvent&) { zoomOver(Axis::X, 2.0f); }
    void OnXZoomOut(wxCommandEvent&) { zoomOver(Axis::X, 1.1f); }
    void OnXZoomReset(wxCommandEvent&) { setZoom(Axis::X, 1.0f); }
    void OnYZoomDouble(wxCommandEvent&) { zoomTimes(Axis::Y, 2.0f); }
    void OnYZoomIn(wxCommandEvent&) { zoomTimes(Axis::Y, 1.1f); }
    void OnYZoomHalve(wxCommandEvent&) { zoomOver(Axis::Y, 2.0f); }
    void OnYZoomOut(wxCommandEvent&) { zoomOver(Axis::Y, 1.1f); }
    void OnYZoomReset(wxCommandEvent&) { setZoom(Axis::Y, 1.0f); }

    GlCanvas* canvas_ = nullptr;
    wxMenuBar* menuBar_ = nullptr;
    wxScrollBar* verticalScrollBar_ = nullptr;
    wxScrollBar* horizontalScrollBar_ = nullptr;
    wxTextCtrl* xZoomText_ = nullptr;
    wxTextCtrl* yZoomText_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

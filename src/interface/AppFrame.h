#pragma once

#include <wx/frame.h>

#include <optional>

class DataManager;
class ModeManager;
class wxSizeEvent;

// The base of the program's own frames that talk to the two managers. The creator sets both
// right after construction, so nothing may use them while the frame is being built.
class AppFrame : public wxFrame {
public:
    AppFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
             int height);

    void setModeManager(ModeManager* modeManager) { modeManager_ = modeManager; }
    void setDataManager(DataManager* dataManager) { dataManager_ = dataManager; }
    ModeManager* modeManager() const { return modeManager_; }
    DataManager* dataManager() const { return dataManager_; }

    // Sizes the frame within the area (an outer frame in screen pixels: the work area, or the
    // part of it where the frame goes) to the client size that `clientSizeFor` chooses. It sets
    // the client size, not the frame's, and so the toolkit shows the frame at once where it was
    // put: a frame given its outer size before the window manager has told the size of any
    // title bar is held back until it has, laid out at a pixel's size meanwhile, and lands
    // where the manager likes. When the title bar and borders come, the toolkit keeps the
    // client size and grows the frame; a frame that then reaches past the area is fitted and
    // moved into it again.
    void fitWithin(const wxRect& area);

protected:
    // The client size to take when the area leaves `room` for the client area: by default the
    // frame's own, cut to the room.
    virtual wxSize clientSizeFor(const wxSize& room) const;
    // Runs once the frame, fitted before its title bar and borders were known, has them.
    virtual void frameGrown() {}

private:
    void setClientSizeWithin(const wxRect& area);
    void OnSize(wxSizeEvent& event);

    ModeManager* modeManager_ = nullptr;
    DataManager* dataManager_ = nullptr;
    // The area of the last fit and what the frame then added around its client area (bars,
    // title bar and borders); nothing before a fit, or once the title bar was known after it.
    struct Fit {
        wxRect area;
        wxSize extent;
    };
    std::optional<Fit> fit_;
};

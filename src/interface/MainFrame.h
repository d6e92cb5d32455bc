#pragma once

#include "display/DisplayMode.h"
#include "display/WindowLinks.h"
#include "interface/CanvasFrame.h"
#include "interface/ControlFrame.h"
#include "interface/MediaFiles.h"

#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

class DisplayInterface;

// The main window: the canvas frame with the "&File" menu, which opens a dataset, and the
// "&View" menu, which switches the display of the main canvas and opens the control frames.
// It creates, shows, hides and refreshes the two control frames and is the displays' way into
// the windows.
class MainFrame : public CanvasFrame, public WindowLinks {
public:
    enum {
        ID_OPEN_FILE = 201,
        ID_EMPTY_COMMAND = 202,
        ID_VIEW_PARALLEL = 204,
        ID_VIEW_VAR = 205,
        ID_VIEW_IMAGE = 206,
        ID_VIEW_BIN = 207,
        ID_VAR_CONTROL_FRAME = 208,
        ID_IMAGE_CONTROL_FRAME = 209,
        ID_SHOW_VAR_CONTROL = 210,
        ID_SHOW_IMAGE_CONTROL = 211,
    };

    // Where a control frame is made: its window id, title, position and size. It is then moved
    // beside the main frame and the other control frame.
    struct ControlFramePlace {
        int id;
        const char* title;
        wxPoint position;
        wxSize size;
    };
    static const ControlFramePlace kVarControlPlace;
    static const ControlFramePlace kImageControlPlace;
    // Makes a control frame, a child of the main frame, at its place; it must not use the
    // managers while it is being made.
    using ControlFrameMaker =
        std::function<ControlFrame*(MainFrame& parent, const ControlFramePlace& place)>;

    MainFrame(const wxString& title, int x, int y, int width, int height);

    // How the control frames are made; a frame without a maker is never shown.
    void setVarControlFrameMaker(ControlFrameMaker maker) { varMaker_ = std::move(maker); }
    void setImageControlFrameMaker(ControlFrameMaker maker) { imageMaker_ = std::move(maker); }

    // Attaches the display of the mode to the main canvas; the VaR (101) and image (111)
    // displays bring their control frame and hide the other one. It does not render.
    void setDisplayMode(DisplayMode displayMode);
    // Shows the control frame, making it (and filling its lists) when it does not exist; a frame
    // that would lie over the other control frame goes beside or below it.
    void showVarControlFrame();
    void showImageControlFrame();
    // Refreshes the control frames that exist: lists, sliders and status.
    void updateControlFrames();
    // Status field 1 says, for as long as it holds, that the program reads datasets from their
    // files because it works without the database; it is empty while connected.
    static constexpr const char* kWithoutDatabase =
        "Without the database: datasets are read from files";
    void showDatabaseUse();
    // Null while the frame does not exist; a frame that is closed and destroyed drops out.
    ControlFrame* varControlFrame() const { return varControlFrame_.get(); }
    ControlFrame* imageControlFrame() const { return imageControlFrame_.get(); }

    // What "&Open file" does with the chosen path: opens the dataset under the progress
    // dialog, refreshes the control frames and the displays, or says "File open failed" with
    // the control frames showing that no dataset is open.
    bool openFile(const std::string& path);

    void selectSampleDimension(const std::string& name) override;
    void selectOrderDimension(const std::string& name) override;
    void selectSampleImage(const std::string& name) override;
    void openImageViewer(const std::string& imagePath) override;
    void openVideoWall(const std::vector<std::string>& videoPaths) override;
    // The media backend of the video walls (the platform's own unless changed).
    void setVideoBackend(const wxString& backend) { videoBackend_ = backend; }

private:
    void buildMenus();
    // Makes the frame beside the main frame and the other control frame, or moves it there
    // when it lies over the other one, and shows it.
    void showControlFrame(wxWeakRef<ControlFrame>& frame, const ControlFrameMaker& maker,
                          const ControlFramePlace& place, const ControlFrame* other);
    // Moves the frame beside the main frame and the other control frame, if that is shown.
    void placeControlFrame(ControlFrame& frame, const ControlFrame* other);
    void frameGrown() override;
    // setDisplayMode, then the main canvas renders.
    void viewDisplay(DisplayMode displayMode);
    // Before the work of a view of the open dataset: what makes it pointless (a dataset that
    // names no images, in the image display).
    void tellWhatTheViewLacks(DisplayInterface* display);

    void OnOpenFile(wxCommandEvent& event);
    void OnEmptyCommand(wxCommandEvent&) {}
    void OnViewParallelCoordinates(wxCommandEvent& event);
    void OnViewVar(wxCommandEvent& event);
    void OnViewImage(wxCommandEvent& event);
    void OnViewBin(wxCommandEvent& event);
    void OnShowVarControl(wxCommandEvent&) { showVarControlFrame(); }
    void OnShowImageControl(wxCommandEvent&) { showImageControlFrame(); }

    ControlFrameMaker varMaker_;
    ControlFrameMaker imageMaker_;
    wxWeakRef<ControlFrame> varControlFrame_;
    wxWeakRef<ControlFrame> imageControlFrame_;
    wxString videoBackend_ = kVideoBackend;

    wxDECLARE_EVENT_TABLE();
};

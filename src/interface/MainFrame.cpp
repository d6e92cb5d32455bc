#include "interface/MainFrame.h"

#include "basic/DeferredProgress.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "display/DisplayMode.h"
#include "display/ImageDisplay.h"
#include "display/ModeManager.h"
#include "interface/ImageViewerFrame.h"
#include "interface/VideoWallFrame.h"
#include "interface/WindowPlacement.h"
#include "interface/grcanvas/GlCanvas.h"
#include "interface/grcanvas/WxText.h"
#include "manager/DataManager.h"

#include <wx/filedlg.h>
#include <wx/menu.h>

#include <utility>
#include <vector>

const MainFrame::ControlFramePlace MainFrame::kVarControlPlace{
    MainFrame::ID_VAR_CONTROL_FRAME, "VaR Control", wxPoint(700, 0), wxSize(450, 900)};
const MainFrame::ControlFramePlace MainFrame::kImageControlPlace{
    MainFrame::ID_IMAGE_CONTROL_FRAME, "Image Control", wxPoint(700, 0), wxSize(450, 700)};

MainFrame::MainFrame(const wxString& title, int x, int y, int width, int height)
    : CanvasFrame(nullptr, wxID_ANY, title, x, y, width, height) {
    buildMenus();
    // The field that tells whether the database is used takes the room of its sentence.
    const int widths[] = {-2, GetTextExtent(kWithoutDatabase).x + 20, -1};
    GetStatusBar()->SetStatusWidths(3, widths);
    // On a screen smaller than asked for, the frame keeps to what the screen leaves free.
    const wxRect workArea = WorkAreaOf(*this);
    Move(KeepWithin(GetRect(), workArea).GetPosition());
    fitWithin(workArea);
}

void MainFrame::buildMenus() {
    auto* file = new wxMenu;
    file->Append(ID_OPEN_FILE, "&Open file", "");
    menuBar()->Insert(0, file, "&File");

    auto* view = new wxMenu;
    view->AppendRadioItem(ID_VIEW_VAR, "VaR", "Show dataset in Value and Relation display");
    view->AppendRadioItem(ID_VIEW_IMAGE, "Image", "Show image data items");
    view->AppendSeparator();
    view->Append(ID_SHOW_VAR_CONTROL, "Var Control Frame", "");
    view->Append(ID_SHOW_IMAGE_CONTROL, "Image Control Frame", "");
    menuBar()->Insert(1, view, "&View");
}

void MainFrame::setDisplayMode(DisplayMode displayMode) {
    modeManager()->setMode(canvas(), displayMode);
    if (displayMode == DisplayMode::Var) {
        if (imageControlFrame_)
            imageControlFrame_->Hide();
        showVarControlFrame();
    } else if (displayMode == DisplayMode::Image) {
        if (varControlFrame_)
            varControlFrame_->Hide();
        showImageControlFrame();
    }
}

void MainFrame::showVarControlFrame() {
    showControlFrame(varControlFrame_, varMaker_, kVarControlPlace, imageControlFrame_);
}

void MainFrame::showImageControlFrame() {
    showControlFrame(imageControlFrame_, imageMaker_, kImageControlPlace, varControlFrame_);
}

void MainFrame::showControlFrame(wxWeakRef<ControlFrame>& frame, const ControlFrameMaker& maker,
                                 const ControlFramePlace& place, const ControlFrame* other) {
    const bool made = !frame;
    if (made) {
        if (!maker || !(frame = maker(*this, place)))
            return;
        frame->setModeManager(modeManager());
        frame->setDataManager(dataManager());
    }
    // A frame the user has moved away from the other one stays where it is.
    if (made || (other && other->IsShown() && frame->GetRect().Intersects(other->GetRect())))
        placeControlFrame(*frame, other);
    frame->Show();
    if (made)
        frame->refresh();
}

// A frame that the place leaves too little room for scrolls its controls.
void MainFrame::placeControlFrame(ControlFrame& frame, const ControlFrame* other) {
    const wxRect otherRect = other && other->IsShown() ? other->GetRect() : wxRect();
    const wxRect room = PlaceBeside(GetRect(), otherRect, frame.wholeSize(), WorkAreaOf(*this));
    frame.fitWithin(room);
    frame.Move(room.GetTopLeft());
}

// The control frames of the start were placed before the main frame had its title bar and
// borders, which may now reach over them.
void MainFrame::frameGrown() {
    for (const auto& [frame, other] : {std::pair(varControlFrame(), imageControlFrame()),
                                       std::pair(imageControlFrame(), varControlFrame())})
        if (frame && frame->IsShown() && frame->GetRect().Intersects(GetRect()))
            placeControlFrame(*frame, other);
}

void MainFrame::showDatabaseUse() {
    SetStatusText(dataManager()->usesDatabase() ? "" : kWithoutDatabase, 1);
}

void MainFrame::updateControlFrames() {
    if (varControlFrame_)
        varControlFrame_->refresh();
    if (imageControlFrame_)
        imageControlFrame_->refresh();
}

bool MainFrame::openFile(const std::string& path) {
    StartProgress("Open in progress", "Load dataset", 100);
    FailureCollector why;
    const bool opened = dataManager()->openDataset(path);
    // What the status bar said of the dataset before, such as a dimension's name, is gone.
    SetStatusText("Ready", 0);
    // An open that lost the connection goes on without the database.
    showDatabaseUse();
    if (!opened) {
        EndProgress();
        // The open closed the dataset the control frames showed.
        updateControlFrames();
        ShowMessage("Error Message", FailureMessage("File open failed", why));
        return false;
    }
    tellWhatTheViewLacks(modeManager()->displayOf(canvas()));
    // The first frame may lay the dimensions out and choose the glyphs' order: the control
    // frames show what it left in force.
    UpdateProgress(50, "Refresh displays");
    modeManager()->refreshAll();
    UpdateProgress(60, "Update control frames");
    updateControlFrames();
    EndProgress();
    // Opened another way than asked (a dataset too wide for the database, say): say why.
    if (!why.empty())
        ShowMessage("Message", why.text());
    return true;
}

void MainFrame::OnOpenFile(wxCommandEvent&) {
    wxFileDialog dialog(this, "Select a file", "", "",
                        "Flat_Data files (*.okc)|*.okc|Cluster_Data files (*.cg)|*.cg|"
                        "Database_data files (*.db)|*.db",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    openFile(PathFromWx(dialog.GetPath()));
}

// A view's control frame may read the item names, and its first frame lay the items out or
// read their images: the progress dialog comes up when that takes long. What makes that work
// pointless is said before it.
void MainFrame::viewDisplay(DisplayMode displayMode) {
    tellWhatTheViewLacks(modeManager()->displayFor(displayMode));
    DeferredProgress progress("View in progress");
    setDisplayMode(displayMode);
    canvas()->render();
}

void MainFrame::tellWhatTheViewLacks(DisplayInterface* display) {
    if (auto* image = dynamic_cast<ImageDisplay*>(display))
        image->tellIfNoImages();
}

void MainFrame::OnViewParallelCoordinates(wxCommandEvent&) {
    viewDisplay(DisplayMode::ParallelCoordinates);
}

void MainFrame::OnViewVar(wxCommandEvent&) {
    viewDisplay(DisplayMode::Var);
}

void MainFrame::OnViewImage(wxCommandEvent&) {
    viewDisplay(DisplayMode::Image);
}

void MainFrame::OnViewBin(wxCommandEvent&) {
    viewDisplay(DisplayMode::Bin);
}

void MainFrame::selectSampleDimension(const std::string& name) {
    if (varControlFrame_)
        varControlFrame_->selectSampleDimension(name);
}

void MainFrame::selectOrderDimension(const std::string& name) {
    if (varControlFrame_)
        varControlFrame_->selectOrderDimension(name);
}

void MainFrame::selectSampleImage(const std::string& name) {
    if (imageControlFrame_)
        imageControlFrame_->selectSampleImage(name);
}

// The image viewer and the video wall have no parent and live on their own; nothing keeps them.
void MainFrame::openImageViewer(const std::string& imagePath) {
    ImageViewerFrame::open(PathToWx(imagePath));
}

void MainFrame::openVideoWall(const std::vector<std::string>& videoPaths) {
    std::vector<wxString> paths;
    for (const std::string& path : videoPaths)
        paths.push_back(PathToWx(path));
    VideoWallFrame::open(paths, videoBackend_);
}

// The event table, laid out by hand.
// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, CanvasFrame)
    EVT_MENU(MainFrame::ID_OPEN_FILE, MainFrame::OnOpenFile)
    EVT_MENU(MainFrame::ID_EMPTY_COMMAND, MainFrame::OnEmptyCommand)
    EVT_MENU(MainFrame::ID_VIEW_PARALLEL, MainFrame::OnViewParallelCoordinates)
    EVT_MENU(MainFrame::ID_VIEW_VAR, MainFrame::OnViewVar)
    EVT_MENU(MainFrame::ID_VIEW_IMAGE, MainFrame::OnViewImage)
    EVT_MENU(MainFrame::ID_VIEW_BIN, MainFrame::OnViewBin)
    EVT_MENU(MainFrame::ID_SHOW_VAR_CONTROL, MainFrame::OnShowVarControl)
    EVT_MENU(MainFrame::ID_SHOW_IMAGE_CONTROL, MainFrame::OnShowImageControl)
wxEND_EVENT_TABLE()

/*
 * Drives the program's main frame through the session that start-up builds in file mode. Menu,
 * button, text-enter, scroll and mouse events go straight to the handlers, and the tests check the
 * window, scroll bars, zoom fields, dialogs and displays that result. Before each test the fixture
 * starts the session and waits for the canvas to be on screen; after it, it deletes the frame,
 * lets the toolkit run and stops the session. attachProbe and useFakeControlFrames write into one
 * log, so the order of redraws and list refreshes shows in a single vector. Dialogs are
 * intercepted rather than shown, and tests read them with TakeInterceptedDialogs.
 */
#include "InterfaceTestSupport.h"

#include "AppTestSupport.h"
#include "DatabaseModeSupport.h"
#include "database/DatabaseSettings.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"
#include "support/RecordingFeedback.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A control frame that says when its lists are refreshed; its controls take kControls.
class FakeControlFrame : public ControlFrame {
public:
    // The frame's only content is a spacer of this size, so a frame fitted to its controls has
    // exactly this client size.
    static inline const wxSize kControls{400, 500};

    // Takes the id, title, position and size from the place the main frame hands its maker; log_
    // refers to the fixture's log, so the frame must not outlive the fixture.
    FakeControlFrame(MainFrame& parent, const MainFrame::ControlFramePlace& place,
                     std::vector<std::string>& log)
        : ControlFrame(&parent, place.id, place.title, place.position.x, place.position.y,
                       place.size.x, place.size.y),
          log_(log) {
        mainSizer()->Add(kControls.x, kControls.y);
    }
    // The title is logged with the call so that refreshes of the VaR and the image frame can be
    // told apart in the one log.
    void refreshLists() override {
        ++refreshes;
        log_.push_back(GetTitle().utf8_string() + " refreshLists");
    }
    int refreshes = 0;

private:
    std::vector<std::string>& log_;
};

// The program as it starts, with its main frame on screen.
class MainFrameTest : public testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body when the canvas is not on screen within the
    // wait's five seconds.
    void SetUp() override {
        StartInFileMode(session);
        frame = session.mainFrame();
        ASSERT_TRUE(WaitUntilShownOnScreen(frame->canvas()));
    }
    // Deleting the frame and then letting the toolkit run finishes the deferred deletions of its
    // windows before the session they refer to is stopped.
    void TearDown() override {
        delete frame;
        LetToolkitRun();
        session.stop();
    }

    // A probe display on the main canvas in place of the VaR display, which start-up has made:
    // the probe has a display id of its own.
    ProbeDisplay* attachProbe() {
        static constexpr DisplayMode kProbeMode = static_cast<DisplayMode>(199);
        frame->setDisplayMode(DisplayMode::Var);
        // The factory captures the fixture, so every display it makes appends "frame" to the
        // fixture's log for each frame it begins.
        session.modeManager()->registerDisplay(kProbeMode, [this] {
            auto display = std::make_unique<ProbeDisplay>();
            display->drawing = [this](Canvas&) { log.push_back("frame"); };
            return display;
        });
        session.modeManager()->setMode(frame->canvas(), kProbeMode);
        // The static_cast holds because the factory registered just above is the only thing that
        // makes this mode's display.
        return static_cast<ProbeDisplay*>(session.modeManager()->display(kProbeMode));
    }
    void useFakeControlFrames() {
        // One maker serves both kinds of control frame; the place it receives decides the frame's
        // id, title and geometry.
        auto maker = [this](MainFrame& parent, const MainFrame::ControlFramePlace& place) {
            return new FakeControlFrame(parent, place, log);
        };
        frame->setVarControlFrameMaker(maker);
        frame->setImageControlFrameMaker(maker);
        // Start-up made the program's own frames for the VaR display; the fakes replace them.
        for (ControlFrame* made : {frame->varControlFrame(), frame->imageControlFrame()})
            if (made)
                made->Destroy();
        // Destroy is deferred, so the toolkit must run before the main frame stops returning the
        // destroyed frames.
        LetToolkitRun();
    }
    // The cast is right only after useFakeControlFrames has replaced the program's own frames.
    FakeControlFrame* varFrame() {
        return static_cast<FakeControlFrame*>(frame->varControlFrame());
    }
    FakeControlFrame* imageFrame() {
        return static_cast<FakeControlFrame*>(frame->imageControlFrame());
    }
    // Sending the event to the frame's handler needs no visible menu item, so ids that no menu
    // carries, such as ID_VIEW_PARALLEL, reach the frame too.
    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    void press(int buttonId) {
        wxCommandEvent event(wxEVT_BUTTON, buttonId);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    void enter(wxTextCtrl* field, const char* text) {
        // ChangeValue sets the text without a text-change event, so the frame reads the field only
        // on the enter event that follows.
        field->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
        frame->GetEventHandler()->ProcessEvent(event);
    }
    void scroll(wxScrollBar* bar, int position) {
        // The thumb is moved before the event is sent, so a handler that reads the bar's position
        // sees the new one; the event object tells the handler which bar moved.
        bar->SetThumbPosition(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, bar->GetId(), position,
                            bar->IsVertical() ? wxVERTICAL : wxHORIZONTAL);
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    }
    std::string tempFile(const char* extension, const char* contents) {
        const std::string path =
            (wxFileName::CreateTempFileName("nurk-open") + extension).utf8_string();
        std::ofstream(path) << contents;
        temporaries.push_back(path);
        return path;
    }
    ~MainFrameTest() override {
        // Removal happens in the destructor, after TearDown, so the files stay until the session
        // has stopped.
        for (const std::string& path : temporaries)
            wxRemoveFile(path);
    }

    AppSession session;
    MainFrame* frame = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> temporaries;
};

// Range and page size are fixed at 1000 and the page size follows the thumb; in the tests below
// the thumb is 1000 divided by the zoom, e.g. zoom 8 gives 125.
void ExpectBar(wxScrollBar* bar, int position, int thumb) {
    EXPECT_EQ(bar->GetThumbPosition(), position);
    EXPECT_EQ(bar->GetThumbSize(), thumb);
    EXPECT_EQ(bar->GetRange(), 1000);
    EXPECT_EQ(bar->GetPageSize(), thumb);
}

TEST_F(MainFrameTest, StartsAsTheTitledMainWindowAtTheOriginWithItsMenus) {
    EXPECT_EQ(frame->GetTitle(), "NURK - Orbelin");
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(frame->GetSize(), wxSize(700, 850));
    EXPECT_TRUE(frame->IsShown());

    wxMenuBar* bar = frame->GetMenuBar();
    // The menu bar has three menus: File, View and Save.
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&View");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Save");
    EXPECT_EQ(bar->GetLabel(MainFrame::ID_OPEN_FILE), "&Open file");
    EXPECT_EQ(bar->GetLabel(CanvasFrame::ID_SAVE_IMAGE), "&Save Image");

    wxMenu* view = bar->GetMenu(1);
    // View holds five items: the two radio views, a separator and the two control-frame items; the
    // parallel and bin views have no item.
    ASSERT_EQ(view->GetMenuItemCount(), 5u);
    const wxMenuItemList& items = view->GetMenuItems();
    EXPECT_EQ(items[0]->GetId(), MainFrame::ID_VIEW_VAR);
    EXPECT_EQ(items[0]->GetItemLabel(), "VaR");
    EXPECT_TRUE(items[0]->IsRadio());
    EXPECT_TRUE(items[0]->IsChecked());
    EXPECT_EQ(items[0]->GetHelp(), "Show dataset in Value and Relation display");
    EXPECT_EQ(items[1]->GetId(), MainFrame::ID_VIEW_IMAGE);
    EXPECT_EQ(items[1]->GetItemLabel(), "Image");
    EXPECT_TRUE(items[1]->IsRadio());
    EXPECT_EQ(items[1]->GetHelp(), "Show image data items");
    EXPECT_TRUE(items[2]->IsSeparator());
    EXPECT_EQ(items[3]->GetItemLabel(), "Var Control Frame");
    EXPECT_EQ(items[4]->GetItemLabel(), "Image Control Frame");

    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), MainFrame::kWithoutDatabase)
        << "the connect dialog was cancelled";
    EXPECT_EQ(frame->canvas()->GetName(), "GLCanvas");
    EXPECT_EQ(frame->verticalScrollBar()->GetName(), "vScrBar");
    EXPECT_EQ(frame->horizontalScrollBar()->GetName(), "hScrBar");

    // The main canvas shows the VaR display.
    EXPECT_EQ(frame->canvas()->client(), session.modeManager());
    EXPECT_NE(dynamic_cast<VarDisplay*>(session.modeManager()->displayOf(frame->canvas())),
              nullptr);
    EXPECT_EQ(session.modeManager()->dataManager(), session.dataManager());
    EXPECT_EQ(session.modeManager()->windowLinks(), frame);
    EXPECT_EQ(frame->modeManager(), session.modeManager());
    EXPECT_EQ(frame->dataManager(), session.dataManager());
    EXPECT_TRUE(session.dataManager()->isEmpty());
    EXPECT_TRUE(TakeInterceptedDialogs().empty()); // no database: no dialog either
}

// The status bar says that the program reads files only while it works without the database.
TEST_F(MainFrameTest, TheStatusBarSaysWhetherTheDatabaseIsUsed) {
    wxStatusBar* status = frame->GetStatusBar();
    // The text in field 1 is no wider than kWithoutDatabase, and the field is wider than that
    // sentence, so it never has to be cut.
    EXPECT_GE(status->GetTextExtent(MainFrame::kWithoutDatabase).x,
              status->GetTextExtent(status->GetStatusText(1)).x);
    wxRect field;
    ASSERT_TRUE(status->GetFieldRect(1, field));
    EXPECT_GT(field.width, status->GetTextExtent(MainFrame::kWithoutDatabase).x)
        << "the sentence is not cut";
    // A copy, so that the import's side files land in the temporary folder.
    TempFolder folder;
    const std::string cars = folder.path("cars.okc");
    std::filesystem::copy(SampleDataset("cars.okc"), cars);
    {
        // The scope starts the embedded database for this block only; while it is in use field 1
        // is empty, and after stop the next open shows kWithoutDatabase again.
        DataModeScope database;
        database.start(*session.dataManager(), DataMode::EmbeddedDatabase);
        ASSERT_TRUE(database.ready());
        ASSERT_TRUE(frame->openFile(cars));
        EXPECT_EQ(status->GetStatusText(1), "");
        database.stop();
    }
    ASSERT_TRUE(frame->openFile(cars));
    EXPECT_EQ(status->GetStatusText(1), MainFrame::kWithoutDatabase);
}

TEST_F(MainFrameTest, ScrollBarsAndZoomFieldsStartAtTheWholeView) {
    ExpectBar(frame->verticalScrollBar(), 0, 1000);
    ExpectBar(frame->horizontalScrollBar(), 0, 1000);
    EXPECT_EQ(frame->xZoomText()->GetValue(), "1.0");
    EXPECT_EQ(frame->yZoomText()->GetValue(), "1.0");
}

TEST_F(MainFrameTest, ZoomButtonsScaleOneAxisShowTheZoomAndRender) {
    ProbeDisplay* probe = attachProbe();
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    struct Case {
        int button;
        const char* shown;
        double zoom;
    };
    // Each case presses one button and expects the field's text and the zoom. IN multiplies by 1.1
    // and OUT divides by it, and RESET between them returns to 1. OUT shows "0.909091", the six
    // significant digits of 1/1.1 = 0.9090909….
    const Case cases[] = {
        {CanvasFrame::ID_XZOOM_DOUBLE, "2", 2.0},
        {CanvasFrame::ID_XZOOM_RESET, "1", 1.0},
        {CanvasFrame::ID_XZOOM_IN, "1.1", 1.1f},
        {CanvasFrame::ID_XZOOM_RESET, "1", 1.0},
        {CanvasFrame::ID_XZOOM_OUT, "0.909091", 1.0f / 1.1f},
        {CanvasFrame::ID_XZOOM_RESET, "1", 1.0},
        {CanvasFrame::ID_XZOOM_HALVE, "0.5", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each press must render exactly one frame, which the probe's frame count shows.
        const int frames = probe->frames;
        press(c.button);
        EXPECT_EQ(frame->xZoomText()->GetValue(), c.shown);
        EXPECT_NEAR(frame->canvas()->xZoom(), c.zoom, 1e-6);
        EXPECT_EQ(probe->frames, frames + 1);
    }
    // After HALVE the x zoom is 0.5, yet the thumb stays at the full 1000, since it cannot exceed
    // the range.
    EXPECT_EQ(frame->horizontalScrollBar()->GetThumbSize(), 1000) << "all of it is visible";

    press(CanvasFrame::ID_XZOOM_RESET);
    // Three doublings from 1 give zoom 8, so the thumb is 1000 / 8 = 125; the vertical bar and the
    // y zoom are untouched.
    for (int i = 0; i < 3; ++i)
        press(CanvasFrame::ID_XZOOM_DOUBLE);
    EXPECT_EQ(frame->xZoomText()->GetValue(), "8");
    ExpectBar(frame->horizontalScrollBar(), 0, 125);
    ExpectBar(frame->verticalScrollBar(), 0, 1000);
    EXPECT_EQ(frame->canvas()->yZoom(), 1.0);

    press(CanvasFrame::ID_YZOOM_DOUBLE);
    EXPECT_EQ(frame->yZoomText()->GetValue(), "2");
    EXPECT_EQ(frame->canvas()->yZoom(), 2.0);
    EXPECT_EQ(frame->canvas()->xZoom(), 8.0);
}

TEST_F(MainFrameTest, TheThumbStaysWithinTheBarAtAnyZoom) {
    // Forty halvings give zoom 2^-40 with the thumb held at the range, 1000. Forty doublings give
    // 2^40, where 1000 / 2^40 falls below one, and the thumb is held at 1.
    for (int i = 0; i < 40; ++i)
        press(CanvasFrame::ID_XZOOM_HALVE);
    ExpectBar(frame->horizontalScrollBar(), 0, 1000);
    for (int i = 0; i < 40; ++i)
        press(CanvasFrame::ID_YZOOM_DOUBLE);
    ExpectBar(frame->verticalScrollBar(), 0, 1);
}

TEST_F(MainFrameTest, ScrollBarsPanBothAxesAndAZoomBackAtOneDropsThePan) {
    // At zoom 2 on both axes, a thumb moved to 100 of 1000 pans x by -0.1, and one moved to 300
    // pans y by -0.3.
    press(CanvasFrame::ID_XZOOM_DOUBLE);
    press(CanvasFrame::ID_YZOOM_DOUBLE);
    scroll(frame->horizontalScrollBar(), 100);
    EXPECT_NEAR(frame->canvas()->xPan(), -0.1, 1e-6);
    scroll(frame->verticalScrollBar(), 300);
    EXPECT_NEAR(frame->canvas()->yPan(), -0.3, 1e-6);
    EXPECT_NEAR(frame->canvas()->xPan(), -0.1, 1e-6); // re-read from the horizontal bar

    // Zoom 2 × 1.1 = 2.2 gives a thumb of 1000 / 2.2 ≈ 454.5, shown as 454, and the thumb stays at
    // 300. RESET back to zoom 1 sets the y pan to 0 and the thumb to 1000, and leaves the x pan
    // alone.
    press(CanvasFrame::ID_YZOOM_IN); // the pan stays while the zoom is not 1
    EXPECT_NEAR(frame->canvas()->yPan(), -0.3, 1e-6);
    ExpectBar(frame->verticalScrollBar(), 300, 454);
    press(CanvasFrame::ID_YZOOM_RESET);
    EXPECT_EQ(frame->canvas()->yPan(), 0.0);
    ExpectBar(frame->verticalScrollBar(), 0, 1000);
    EXPECT_NEAR(frame->canvas()->xPan(), -0.1, 1e-6);
}

TEST_F(MainFrameTest, AZoomTypedIntoAFieldIsTakenOnEnterAndKeptAsTyped) {
    // A typed 1.5 gives a thumb of 1000 / 1.5 ≈ 666.7, shown as 666, and the field keeps "1.5" as
    // typed; the other axis stays at zoom 1.
    enter(frame->yZoomText(), "1.5");
    EXPECT_DOUBLE_EQ(frame->canvas()->yZoom(), 1.5);
    EXPECT_EQ(frame->yZoomText()->GetValue(), "1.5");
    ExpectBar(frame->verticalScrollBar(), 0, 666);
    EXPECT_EQ(frame->canvas()->xZoom(), 1.0);

    // A typed 4 gives a thumb of 1000 / 4 = 250.
    enter(frame->xZoomText(), "4");
    EXPECT_EQ(frame->canvas()->xZoom(), 4.0);
    ExpectBar(frame->horizontalScrollBar(), 0, 250);

    // Zero, negative and non-numeric zooms are refused: the view stays as it was, the field
    // shows its zoom again and the status bar says why.
    for (const char* refused : {"0", "-2", "abc", ""}) {
        SCOPED_TRACE(refused);
        enter(frame->xZoomText(), refused);
        EXPECT_EQ(frame->canvas()->xZoom(), 4.0);
        ExpectBar(frame->horizontalScrollBar(), 0, 250);
        EXPECT_EQ(frame->xZoomText()->GetValue(), "4");
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).utf8_string(),
                  "The zoom must be a number above 0: \"" + std::string(refused) +
                      "\" was not taken; it stays 4.");
    }
}

// The first frame may lay the dimensions out and choose the glyphs' order, which the control
// frames then show.
TEST_F(MainFrameTest, OpeningADatasetReportsItsStepsAndRefreshesDisplaysBeforeFrames) {
    // attachProbe sets the VaR view, which makes and refreshes the fake VaR frame. The log is
    // cleared afterwards so that only the open's entries remain.
    useFakeControlFrames();
    attachProbe();
    log.clear();

    // The recorder takes the progress calls made while it is in scope: a start with 100 steps,
    // updates at 50 and 60, then the end.
    RecordingFeedback feedback;
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));

    using Kind = FeedbackCall::Kind;
    EXPECT_THAT(
        feedback.calls(),
        ElementsAre(FeedbackCall{Kind::StartProgress, "Open in progress", "Load dataset", 100},
                    FeedbackCall{Kind::UpdateProgress, "", "Refresh displays", 50},
                    FeedbackCall{Kind::UpdateProgress, "", "Update control frames", 60},
                    FeedbackCall{Kind::EndProgress, "", "", 0}));
    // The display draws its frame before the VaR frame refreshes its lists. The image frame is
    // never made in the VaR view, so it logs nothing.
    EXPECT_THAT(log, ElementsAre("frame", "VaR Control refreshLists"));
    EXPECT_FALSE(session.dataManager()->isEmpty());
}

TEST_F(MainFrameTest, AFailedOpenClosesTheProgressAndSaysFileOpenFailed) {
    // The three failures are an unread extension, a malformed flat file and a missing path. A good
    // dataset is opened first, so each failure also shows that the old dataset was closed.
    const std::string cases[] = {
        tempFile(".txt", "8 392\n"), // an extension the program does not read
        tempFile(".okc", "two dimensions\nno numbers here\n"), // a malformed flat file
        "/nonexistent-folder/missing.okc",
    };
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(frame->openFile(path));

        const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].className, "wxMessageDialog");
        EXPECT_EQ(shown[0].title, "Error Message");
        EXPECT_THAT(shown[0].message, testing::StartsWith("File open failed"));
        // No progress dialog may remain among the top-level windows, and the frame must be enabled
        // again after each failure.
        for (wxWindow* window : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<wxGenericProgressDialog*>(window), nullptr);
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_TRUE(session.dataManager()->isEmpty()); // the open closed the old dataset
    }
}

// In the database, the message box tells why an open failed, or why a dataset was opened
// from its flat file instead.
TEST_F(MainFrameTest, OpensInTheDatabaseSayWhyTheyFailedOrWentToTheFile) {
    useFakeControlFrames();
    attachProbe();
    // Creating the temporary file and then removing it gives a fresh path with no file behind it,
    // so the database there starts empty.
    const std::string database = tempFile(".sqlite", "");
    std::remove(database.c_str());
    // Until the loader is reset at the end, the data manager's database connection uses these
    // settings.
    SetDatabaseSettingsLoader([database] {
        return DatabaseSettings{"DRIVER=SQLite3;Database=" + database + ";Timeout=5000", "", ""};
    });
    DataManager& manager = *session.dataManager();
    ASSERT_TRUE(manager.setUseDatabase(true));

    // The file declares 2000 dimensions and one item: 2000 names, 2000 lines of "0 1 5" and one
    // row of 2000 values. The database does not take it, so the one item is read from the flat
    // file and a message says why.
    std::string wide = "2000 1\n";
    for (int i = 0; i < 2000; ++i)
        wide += "d" + std::to_string(i) + "\n";
    for (int i = 0; i < 2000; ++i)
        wide += "0 1 5\n";
    for (int i = 0; i < 2000; ++i)
        wide += "0.5 ";
    EXPECT_TRUE(frame->openFile(tempFile(".okc", (wide + "\n").c_str())));
    std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Message");
    EXPECT_THAT(shown[0].message, HasSubstr("2003 columns"));
    EXPECT_THAT(shown[0].message, HasSubstr("is opened from the file"));
    EXPECT_EQ(manager.itemCount(), 1);

    // A description whose table the database does not have, and no flat file to import.
    const std::string description = tempFile(".db", "1 2\nx\n0 1 5\nwxgone_0123abcd nowhere.cov");
    // The open fails, and its error message names the description file and the missing table.
    EXPECT_FALSE(frame->openFile(description));
    shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error Message");
    EXPECT_THAT(shown[0].message, StartsWith("File open failed\n\n" + description +
                                             ": the table wxgone_0123abcd is missing"));

    manager.setUseDatabase(false);
    SetDatabaseSettingsLoader({});
}

TEST_F(MainFrameTest, ARejectedFlatFileSaysWhichLineAndWhy) {
    const std::string path = tempFile(".okc", "2 2\na\nb\n0 1 3\n0 1 3\n1 2\n3 x\n");
    EXPECT_FALSE(frame->openFile(path));
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "File open failed\n\n" +
                                    std::filesystem::path(path).filename().string() +
                                    ": line 7: \"x\" is not a number (b)");
}

TEST_F(MainFrameTest, CancellingTheOpenDialogKeepsTheOpenDataset) {
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    // The intercepted file dialog gets no answer, so the open is cancelled and the dataset stays.
    command(MainFrame::ID_OPEN_FILE);

    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, "wxFileDialog");
    EXPECT_FALSE(session.dataManager()->isEmpty());
}

TEST_F(MainFrameTest, SaveImageWritesTheCanvasAsABitmapAndACancelWritesNothing) {
    command(CanvasFrame::ID_SAVE_IMAGE);
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, "wxFileDialog");
    EXPECT_EQ(shown[0].message, CanvasFrame::kSaveImageTitle);

    // The path is freed before saving, so the save writes a new file and asks nothing; the bitmap
    // it writes has the canvas's client size.
    const std::string path = tempFile(".bmp", "");
    std::remove(path.c_str());
    ASSERT_TRUE(frame->saveImage(path));
    EXPECT_TRUE(TakeInterceptedDialogs().empty()) << "a new file is written without a question";
    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(path, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(saved.GetSize(), frame->canvas()->GetClientSize());

    // A name typed without an extension is saved under the name with ".bmp", and the question
    // is asked of that file: "No" keeps it as it was, "Yes" replaces it.
    const std::string bare = path.substr(0, path.size() - 4) + "-bare";
    temporaries.push_back(bare + ".bmp");
    std::ofstream(bare + ".bmp") << "kept";
    EXPECT_FALSE(frame->saveImage(bare));
    std::vector<InterceptedDialog> asked = TakeInterceptedDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_THAT(asked[0].message, StartsWith(bare + ".bmp already exists."));
    EXPECT_EQ(std::filesystem::file_size(bare + ".bmp"), 4u);
    AnswerNextDialog(wxID_YES);
    ASSERT_TRUE(frame->saveImage(bare));
    EXPECT_EQ(TakeInterceptedDialogs().size(), 1u);
    EXPECT_TRUE(saved.LoadFile(bare + ".bmp", wxBITMAP_TYPE_BMP));
    EXPECT_FALSE(wxFileExists(bare));

    // A file that cannot be written says so.
    EXPECT_FALSE(frame->saveImage("/nonexistent-folder/image.bmp"));
    asked = TakeInterceptedDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "Save Image failed: /nonexistent-folder/image.bmp could not be "
                                "written: No such file or directory.");
}

TEST_F(MainFrameTest, AClickAtTheCanvasCornerReachesTheDisplayAtTheMarginCorner) {
    ProbeDisplay* probe = attachProbe();
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    const wxSize size = frame->canvas()->GetClientSize();
    GlCanvas* canvas = frame->canvas();
    // A left press at pixel (0, 0) sent to the canvas's handler, as a real click would reach it.
    auto click = [canvas] {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(wxPoint(0, 0));
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    };

    click();
    ASSERT_EQ(probe->input.size(), 1u);
    EXPECT_EQ(probe->input[0].what, "mouseDown 0");
    // The corner lies 30 pixels outside the world's origin, e.g. on a 600-pixel-wide canvas it is
    // world x -30 / 600 = -0.05.
    EXPECT_NEAR(probe->input[0].world.x, -30.0 / size.x, 1e-6);
    EXPECT_NEAR(probe->input[0].world.y, -30.0 / size.y, 1e-6);

    // y zoom 2 and y pan -0.25: the corner shows world y -30 / h / 2 + 0.25.
    press(CanvasFrame::ID_YZOOM_DOUBLE);
    // The thumb at 250 of 1000 is the y pan of -0.25 that the comment above uses.
    scroll(frame->verticalScrollBar(), 250);
    click();
    ASSERT_EQ(probe->input.size(), 2u);
    EXPECT_NEAR(probe->input[1].world.x, -30.0 / size.x, 1e-6);
    EXPECT_NEAR(probe->input[1].world.y, -30.0 / size.y / 2 + 0.25, 1e-6);
}

TEST_F(MainFrameTest, TheVarAndImageViewsShowTheirControlFrameAndHideTheOther) {
    useFakeControlFrames();
    // The VaR view makes the fake VaR frame and refreshes it once. The frame is placed at x 700,
    // the main frame's width, so it lies just right of the main frame. The image frame is not made
    // yet.
    frame->setDisplayMode(DisplayMode::Var);
    FakeControlFrame* var = varFrame();
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->GetId(), MainFrame::ID_VAR_CONTROL_FRAME);
    EXPECT_EQ(var->GetTitle(), "VaR Control");
    EXPECT_EQ(var->GetParent(), frame);
    EXPECT_EQ(var->modeManager(), session.modeManager());
    EXPECT_EQ(var->dataManager(), session.dataManager());
    EXPECT_EQ(var->refreshes, 1);
    ASSERT_TRUE(WaitUntilShownOnScreen(var));
    EXPECT_EQ(var->GetPosition(), wxPoint(700, 0));
    EXPECT_EQ(var->GetClientSize(), FakeControlFrame::kControls) << "fitted to its controls";
    EXPECT_EQ(imageFrame(), nullptr);

    // The image view hides the VaR frame and makes the image frame at the same place.
    command(MainFrame::ID_VIEW_IMAGE);
    EXPECT_FALSE(var->IsShown());
    FakeControlFrame* image = imageFrame();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(WaitUntilShownOnScreen(image));
    EXPECT_EQ(image->GetTitle(), "Image Control");
    EXPECT_EQ(image->GetId(), MainFrame::ID_IMAGE_CONTROL_FRAME);
    EXPECT_EQ(image->GetPosition(), wxPoint(700, 0));
    EXPECT_EQ(image->GetClientSize(), FakeControlFrame::kControls);

    command(MainFrame::ID_VIEW_VAR); // the same frame comes back, not refreshed again
    EXPECT_EQ(varFrame(), var);
    EXPECT_TRUE(var->IsShown());
    EXPECT_EQ(var->refreshes, 1);
    EXPECT_FALSE(image->IsShown());

    // The image frame's count reaches 2: once when it was made and once now, although it is
    // hidden.
    frame->updateControlFrames(); // hidden frames are refreshed too
    EXPECT_EQ(var->refreshes, 2);
    EXPECT_EQ(image->refreshes, 2);

    // Commands 204 and 207 switch the display and leave the control frames alone.
    for (int id : {MainFrame::ID_VIEW_PARALLEL, MainFrame::ID_VIEW_BIN}) {
        command(id);
        EXPECT_TRUE(var->IsShown());
        EXPECT_FALSE(image->IsShown());
    }
}

TEST_F(MainFrameTest, ControlFramesShownTogetherLieBesideTheMainFrameNotOverEachOther) {
    useFakeControlFrames();
    // Checks that neither control frame overlaps the other or the main frame, and prints both
    // corners when they do.
    const auto apart = [this] {
        const wxRect var = varFrame()->GetRect(), image = imageFrame()->GetRect();
        EXPECT_FALSE(var.Intersects(image))
            << var.x << "," << var.y << " " << image.x << "," << image.y;
        for (const wxRect& control : {var, image})
            EXPECT_FALSE(control.Intersects(frame->GetRect()));
    };
    frame->setDisplayMode(DisplayMode::Var);
    command(MainFrame::ID_VIEW_IMAGE); // the VaR frame is hidden: the image frame takes its place
    EXPECT_EQ(imageFrame()->GetPosition(), wxPoint(700, 0));
    command(MainFrame::ID_SHOW_VAR_CONTROL);
    ASSERT_TRUE(varFrame()->IsShown());
    apart();
    command(MainFrame::ID_VIEW_VAR);
    // The VaR frame's position is taken after the VaR view is back, so the next step can show that
    // showing the image frame does not move it.
    const wxPoint moved = varFrame()->GetPosition();
    command(MainFrame::ID_SHOW_IMAGE_CONTROL);
    ASSERT_TRUE(imageFrame()->IsShown());
    apart();
    EXPECT_EQ(varFrame()->GetPosition(), moved) << "a frame already apart stays where it is";
}

TEST_F(MainFrameTest, AClosedControlFrameIsMadeAfreshAndFilledWhenShownAgain) {
    useFakeControlFrames();
    // After useFakeControlFrames neither frame exists, so each show command makes a fresh fake.
    command(MainFrame::ID_SHOW_VAR_CONTROL);
    FakeControlFrame* first = varFrame();
    ASSERT_NE(first, nullptr);
    command(MainFrame::ID_SHOW_IMAGE_CONTROL); // neither hides the other
    EXPECT_TRUE(first->IsShown());
    ASSERT_NE(imageFrame(), nullptr);
    EXPECT_TRUE(imageFrame()->IsShown());

    // Once the destroyed frame is deleted, the main frame no longer returns it, so later calls
    // find no VaR frame.
    first->Destroy();
    LetToolkitRun();
    EXPECT_EQ(frame->varControlFrame(), nullptr);
    frame->selectSampleDimension("weight"); // nothing to reach

    log.clear();
    // Showing again makes a new frame whose only refresh is the one on creation, which is the
    // log's single entry.
    command(MainFrame::ID_SHOW_VAR_CONTROL);
    ASSERT_NE(varFrame(), nullptr);
    EXPECT_EQ(varFrame()->refreshes, 1);
    EXPECT_THAT(log, ElementsAre("VaR Control refreshLists"));
}

TEST_F(MainFrameTest, ClosingTheMainFrameWithADatasetOpenThenStoppingEndsCleanly) {
    attachProbe();
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    // The forced close destroys the frame when the toolkit runs. Setting frame to null afterwards
    // keeps TearDown's delete off the deleted window.
    frame->Close(true);
    LetToolkitRun();
    frame = nullptr;
    // Stopping the session releases both managers, which the session then reports as null.
    session.stop();
    EXPECT_EQ(session.dataManager(), nullptr);
    EXPECT_EQ(session.modeManager(), nullptr);
}

} // namespace

// Where the control frames open, as the X server shows them: beside the main frame, over no
// other frame, on the screen and whole. Registered twice: on the bare display and under a
// window manager, which places, frames and sizes windows in its own way.
#include "AppTestSupport.h"
#include "InterfaceTestSupport.h"

#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/VarControlFrame.h"
#include "support/Desktop.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Text(const wxRect& rect) {
    std::ostringstream text;
    text << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
    return text.str();
}

bool Covers(const wxRect& outer, const wxRect& inner) {
    return outer.Contains(inner.GetTopLeft()) && outer.Contains(inner.GetBottomRight());
}

void EveryControl(wxWindow* parent, const std::function<void(wxWindow*)>& visit) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        visit(child);
        EveryControl(child, visit);
    }
}

// How much of its controls a control frame is to show.
enum class View { Whole, Scrolled };

// What is wrong with where the frames stand, one line a fault; empty when nothing is. A frame
// that may be scrolled is to show its controls whole or reach every one of them by scrolling.
std::string Faults(const std::vector<wxTopLevelWindow*>& frames, View view) {
    std::ostringstream faults;
    const bool managed = WindowManagerRuns();
    const wxRect workArea = wxDisplay(0u).GetClientArea();
    std::vector<wxRect> shown;
    for (wxTopLevelWindow* frame : frames) {
        const std::string title = frame->GetTitle().utf8_string();
        const std::optional<ScreenWindow> window = FindScreenWindow(title);
        if (!window || (managed && !window->framed)) {
            faults << title << " is not on the screen yet\n";
            continue;
        }
        if (window->outer != frame->GetScreenRect())
            faults << title << " stands at " << Text(window->outer) << ", the toolkit says "
                   << Text(frame->GetScreenRect()) << "\n";
        if (!Covers(workArea, window->outer))
            faults << title << " at " << Text(window->outer) << " reaches past the work area "
                   << Text(workArea) << "\n";
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].Intersects(window->outer))
                faults << title << " at " << Text(window->outer) << " lies over "
                       << frames[i]->GetTitle() << " at " << Text(shown[i]) << "\n";
        shown.push_back(window->outer);

        auto* control = dynamic_cast<ControlFrame*>(frame);
        if (!control)
            continue;
        const wxSize need = control->mainSizer()->GetMinSize();
        const wxSize client = control->GetClientSize();
        wxScrolledWindow* panel = control->controlPanel();
        const bool whole = client.x >= need.x && client.y >= need.y;
        if (!whole && view == View::Whole)
            faults << title << " shows " << client.x << "x" << client.y << " of the " << need.x
                   << "x" << need.y << " its controls need\n";
        // Where the controls lie: on the screen within the client area, or within the panel's
        // scrolled area.
        const wxRect area = whole ? wxRect(control->ClientToScreen(wxPoint(0, 0)), client)
                                  : wxRect(panel->GetVirtualSize());
        EveryControl(panel, [&](wxWindow* child) {
            const wxRect rect = whole ? child->GetScreenRect()
                                      : wxRect(panel->CalcUnscrolledPosition(child->GetPosition()),
                                               child->GetSize());
            if (!Covers(area, rect))
                faults << title << ": " << child->GetClassInfo()->GetClassName() << " \""
                       << child->GetLabel() << "\" at " << Text(rect) << " lies outside "
                       << Text(area) << "\n";
        });
    }
    return faults.str();
}

// Lets the toolkit and the window manager work until the condition holds; false after ten
// seconds without.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        LetToolkitRun();
        wxMilliSleep(10);
    }
    return true;
}

// The faults left once the frames have settled: the frames of a start are placed before
// anyone knows the size of their title bars.
std::string FaultsOnceSettled(const std::vector<wxTopLevelWindow*>& frames,
                              View view = View::Whole) {
    std::string faults;
    WaitUntil([&] { return (faults = Faults(frames, view)).empty(); });
    return faults;
}

class ControlFramePlacementTest : public testing::Test {
protected:
    void SetUp() override {
        StartInFileMode(session);
        main = session.mainFrame();
    }
    void TearDown() override {
        delete main;
        LetToolkitRun();
        session.stop();
    }
    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        main->GetEventHandler()->ProcessEvent(event);
    }

    AppSession session;
    MainFrame* main = nullptr;
};

TEST_F(ControlFramePlacementTest, TheVarControlFrameOpensBesideTheMainFrameWhole) {
    ControlFrame* var = main->varControlFrame();
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(FaultsOnceSettled({main, var}), "");
    EXPECT_EQ(var->GetPosition().y, main->GetPosition().y) << "at the main frame's top";
}

TEST_F(ControlFramePlacementTest, TheImageControlFrameTakesTheHiddenFramesPlaceAndBothLieApart) {
    ControlFrame* var = main->varControlFrame();
    ASSERT_EQ(FaultsOnceSettled({main, var}), "");
    const wxPoint varPlace = var->GetPosition();

    command(MainFrame::ID_VIEW_IMAGE);
    ControlFrame* image = main->imageControlFrame();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FaultsOnceSettled({main, image}), "");
    EXPECT_EQ(image->GetPosition(), varPlace);
    EXPECT_FALSE(FindScreenWindow("VaR Control")) << "hidden";

    // Beside the main frame of 700 pixels a screen of 1280 has no room for both frames whole.
    command(MainFrame::ID_SHOW_VAR_CONTROL);
    EXPECT_EQ(FaultsOnceSettled({main, image, var}, View::Scrolled), "");
}

// A frame made again once the main frame is on the screen, with its title bar and borders
// known, goes beside it as the frame of the start did.
TEST_F(ControlFramePlacementTest, AClosedControlFrameOpensAgainBesideTheMainFrameWhole) {
    ControlFrame* var = main->varControlFrame();
    ASSERT_EQ(FaultsOnceSettled({main, var}), "");
    const wxPoint place = var->GetPosition();
    var->Close();
    ASSERT_TRUE(WaitUntil([&] { return main->varControlFrame() == nullptr; }));

    command(MainFrame::ID_SHOW_VAR_CONTROL);
    var = main->varControlFrame();
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(FaultsOnceSettled({main, var}), "");
    EXPECT_EQ(var->GetPosition(), place);
}

TEST_F(ControlFramePlacementTest, OnAScreenTooSmallTheControlsScroll) {
    auto* var = dynamic_cast<VarControlFrame*>(main->varControlFrame());
    ASSERT_NE(var, nullptr);
    ASSERT_EQ(FaultsOnceSettled({main, var}), "");
    const wxSize need = var->mainSizer()->GetMinSize();
    const wxSize small(need.x + 100, need.y / 2);
    var->fitWithin(wxRect(wxPoint(0, 0), small));
    wxScrolledWindow* panel = var->controlPanel();
    ASSERT_TRUE(WaitUntil([&] { return panel->GetClientSize().y < need.y; }));
    EXPECT_LE(var->GetSize().x, small.x);
    EXPECT_LE(var->GetSize().y, small.y);
    EXPECT_GE(var->GetClientSize().x, need.x) << "only the height was short";

    // The last control comes into view when the panel is scrolled to its end.
    wxSlider* last = var->transparencySlider();
    EXPECT_FALSE(Covers(wxRect(panel->GetClientSize()), last->GetRect()));
    const auto lastInView = [&] {
        panel->Scroll(0, panel->GetScrollRange(wxVERTICAL));
        return Covers(wxRect(panel->GetClientSize()), last->GetRect());
    };
    EXPECT_TRUE(WaitUntil(lastInView))
        << Text(last->GetRect()) << " in " << Text(wxRect(panel->GetClientSize()));
}

} // namespace

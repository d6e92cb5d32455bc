/*
 * Helpers for the interface tests: WaitUntilShownOnScreen and LetToolkitRun drive the wxWidgets
 * event loop by hand, because the tests run without a main loop of their own. ProbeDisplay sits
 * between the toolkit and its Display base and counts the frames it begins. It also logs the mouse
 * input it gets, then passes each call on unchanged.
 */
#include "InterfaceTestSupport.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

bool WaitUntilShownOnScreen(wxWindow* window, wxSize clientSize) {
    // Each pass lets the toolkit run and sleeps 10 ms, and the state is checked once more after
    // the loop, so readiness reached at the deadline still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto ready = [&] {
        return window->IsShownOnScreen() &&
               (clientSize == wxDefaultSize || window->GetClientSize() == clientSize);
    };
    while (!ready() && std::chrono::steady_clock::now() < deadline) {
        LetToolkitRun();
        wxMilliSleep(10);
    }
    return ready();
}

// Pending events go first and idle handling last, since idle processing is where the toolkit
// finishes deferred work such as deleting destroyed windows.
void LetToolkitRun() {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxTheApp->ProcessIdle();
}

// The count goes up before the base call and the drawing hook runs after it, so a frame counts
// even when no hook is set and the hook draws on a frame the base has already begun.
void ProbeDisplay::beginFrame() {
    ++frames;
    Display::beginFrame();
    if (drawing)
        drawing(*currentCanvas());
}

void ProbeDisplay::mouseDown(Canvas* canvas, int button, Point2d world) {
    // The input is recorded before the base handles it, so the record holds even if the base's
    // handling changes the display.
    input.push_back({"mouseDown " + std::to_string(button), world});
    Display::mouseDown(canvas, button, world);
}

void ProbeDisplay::mouseUp(Canvas* canvas, int button, Point2d world) {
    input.push_back({"mouseUp " + std::to_string(button), world});
    Display::mouseUp(canvas, button, world);
}

void ProbeDisplay::mouseDoubleClick(Canvas* canvas, int button, Point2d world) {
    input.push_back({"mouseDoubleClick " + std::to_string(button), world});
    Display::mouseDoubleClick(canvas, button, world);
}

void ProbeDisplay::mouseMove(Canvas* canvas, Point2d world) {
    input.push_back({"mouseMove", world});
    Display::mouseMove(canvas, world);
}

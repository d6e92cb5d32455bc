#pragma once

// The X display of the GUI tests as its server sees it, and a window manager on it for the
// tests that run under one (nurk_add_gtest ... WINDOW_MANAGER).

#include <wx/gdicmn.h>

#include <optional>
#include <string>

// Whether a window manager runs on the display (it has announced itself on the root window).
bool WindowManagerRuns();

// Makes sure a window manager runs on the display: the one already there, or openbox, started
// for this process and ended with it.
struct WindowManagerStart {
    enum Outcome { Running, NotInstalled, Failed } outcome;
    std::string reason; // why none runs
};
WindowManagerStart StartWindowManager();
// Ends the window manager that StartWindowManager started, if it did.
void StopWindowManager();

// A top-level window of this process as the X server shows it.
struct ScreenWindow {
    wxRect outer; // with the window manager's title bar and borders
    bool framed;  // the window manager has told its title bar and borders
};
// The mapped top-level window of this process with the title, if there is one.
std::optional<ScreenWindow> FindScreenWindow(const std::string& title);

#pragma once

// The harness of the GUI tests (link nurk_gui_test_main, with OWN_MAIN). Its
// main() starts the toolkit, sends the toolkit's log to the standard error
// stream, turns toolkit asserts and GTK's warnings into test failures and ends
// every modal dialog at once, so that no test waits for a click. With
// --window-manager it first makes sure a window manager runs on the display
// (support/Desktop.h).

#include <string>
#include <vector>

// A modal dialog that the harness ended instead of showing it.
struct InterceptedDialog {
    std::string className; // the C++ class, e.g. "wxMessageDialog"
    std::string title;
    std::string message; // the text of a message box or progress dialog, the message (the
                         // title the user sees) of a file dialog, else empty
    long style;          // a message box's button and icon flags, else the window style
    int result;          // what ShowModal returned
    std::string colour;  // the colour a colour dialog starts at, as "#RRGGBB", else empty
};

// The dialogs ended since the last call, oldest first. A dialog that no test
// takes fails the test that showed it.
std::vector<InterceptedDialog> TakeInterceptedDialogs();

// The next intercepted dialog returns `result` (e.g. wxID_YES) instead of its
// default: wxID_OK for a message box with only OK, wxID_NO for one with Yes and
// No, wxID_CANCEL for anything else. Answers left unused fail the test.
void AnswerNextDialog(int result);

// Fails the current test once for each dialog not taken and each answer not
// used, then forgets them. The harness calls it at the end of every test.
void ReportLeftoverDialogs();

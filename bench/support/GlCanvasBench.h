#pragma once

#include <functional>

class GlCanvas;
class wxWindow;

namespace bench {

// Runs a benchmark that needs a display: starts the toolkit, returns what `measure` returns
// and closes the toolkit again. Returns 1, with a message, when there is no display.
int RunWithToolkit(int argc, char** argv, const std::function<int()>& measure);

// Lets the toolkit run until the window is on screen (at most 5 s); false if it never is.
bool WaitUntilShown(wxWindow* window);

// Runs a benchmark that needs a display: starts the toolkit, shows a frame of the title with a
// 700 x 800 OpenGL canvas, waits until the canvas is on screen, renders it once and returns
// what `measure` returns, after closing the frame and the toolkit again. A mode manager that
// `measure` attaches to the canvas is its own local: the canvas is detached from it before the
// frame closes. Returns 1, with a message, when there is no display or the canvas never comes
// on screen.
int RunOnGlCanvas(int argc, char** argv, const char* title,
                  const std::function<int(GlCanvas&)>& measure);

// The name of the OpenGL renderer of the current context.
const char* glRenderer();

} // namespace bench

#pragma once

#include "basic/Point2d.h"

#include <wx/event.h>
#include <wx/image.h>

#include <string>

class AppSession;
class GlCanvas;
class wxWindow;

// Starts the program as a user without a reachable database does: the connect dialog comes
// up before any window and is cancelled, and the run goes on with flat files.
void StartInFileMode(AppSession& session);

// The window as the screen shows it, with the canvas as it reads its own frame back: the
// screen may not have the canvas's last frame yet when it is read.
wxImage CaptureWindow(wxWindow* window, GlCanvas* canvas);

// Saves the picture as build/screenshots/<name>.png for people to look at; false on failure.
bool SaveScreenshot(const wxImage& image, const std::string& name);

// The window point (logical pixels, y from the top) that shows the world point in the canvas's
// last frame; the world point it stands for is canvas->windowToWorld of it.
wxPoint WindowPointOf(GlCanvas* canvas, Point2d world);
// Sends the canvas a mouse event of the type (wxEVT_LEFT_DCLICK, wxEVT_RIGHT_UP, ...) at the
// window point, as the toolkit would.
void SendCanvasMouse(GlCanvas* canvas, wxEventType type, wxPoint window);

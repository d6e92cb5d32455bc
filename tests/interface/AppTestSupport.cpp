/*
 * Helpers for window tests. They start the session with no database, capture the window as the
 * screen shows it, save that picture as a PNG, and turn world points into window points so mouse
 * events can be sent to the canvas.
 */
#include "AppTestSupport.h"

#include "interface/AppSession.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>

#include <cstdlib>

void StartInFileMode(AppSession& session) {
    // No data source of the default name exists in the test environment.
    setenv("ODBCINI", "/nonexistent/odbc.ini", 1);
    session.start();
    // Taking the intercepted dialogs empties them. A test's own later TakeInterceptedDialogs then
    // sees only what came after the start.
    const std::vector<InterceptedDialog> dialogs = TakeInterceptedDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].className, "ConnectDbDialog");
    EXPECT_FALSE(session.dataManager()->usesDatabase());
}

wxImage CaptureWindow(wxWindow* window, GlCanvas* canvas) {
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    // Copies the screen pixels under the window's screen rectangle into the bitmap.
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    // The bitmap is taken out of the memory DC before it is converted to an image.
    memory.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    const wxPoint offset = canvas->GetScreenPosition() - window->GetScreenPosition();
    // The canvas's own read-back frame replaces its area, placed at the canvas's offset from the
    // window's top-left corner.
    image.Paste(canvas->snapshot(), offset.x, offset.y);
    return image;
}

bool SaveScreenshot(const wxImage& image, const std::string& name) {
    const wxString folder = wxString(NURK_BINARY_DIR) + "/screenshots";
    // wxPATH_MKDIR_FULL also makes missing parent folders.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The PNG handler is registered only if it is not there yet, so repeated saves add it once.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(folder + "/" + wxString::FromUTF8(name) + ".png", wxBITMAP_TYPE_PNG);
}

wxPoint WindowPointOf(GlCanvas* canvas, Point2d world) {
    // The projection's window points are physical pixels with y up.
    const Point2d window = canvas->project(world);
    const double scale = canvas->GetContentScaleFactor();
    // With scale 2, a framebuffer 800 high and a projected point (300, 200), the result is (150,
    // 300).
    return wxPoint(static_cast<int>(window.x / scale),
                   static_cast<int>((canvas->framebufferSize().GetHeight() - window.y) / scale));
}

void SendCanvasMouse(GlCanvas* canvas, wxEventType type, wxPoint window) {
    wxMouseEvent event(type);
    event.SetPosition(window);
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
}

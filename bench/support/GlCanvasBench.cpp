/*
 * Runs benchmarks that need a display inside a wxWidgets application that is started and stopped
 * by hand. RunWithToolkit installs an app whose OnInit does nothing, runs the measure between
 * wxEntryStart and wxEntryCleanup, and so never enters the toolkit's main loop. RunOnGlCanvas
 * builds on it with a frame and canvas, and WaitUntilShown pumps events until the window is
 * mapped.
 */
#include "support/GlCanvasBench.h"

#include "interface/grcanvas/GlCanvas.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <cstdio>

namespace bench {
namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

bool WaitUntilShown(wxWindow* window) {
    // 500 rounds of 10 ms give the 5 s limit. wxYield lets the toolkit handle the events that put
    // the window on screen.
    for (int i = 0; i < 500 && !window->IsShownOnScreen(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    return window->IsShownOnScreen();
}

int RunWithToolkit(int argc, char** argv, const std::function<int()>& measure) {
    wxApp::SetInstance(new BenchApp);
    // wxEntryStart fails when the toolkit cannot open a display.
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "No display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\".\n");
        return 1;
    }
    // wxEntryStart does not call OnInit itself, so it is called here before measuring.
    wxTheApp->CallOnInit();
    const int result = measure();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

int RunOnGlCanvas(int argc, char** argv, const char* title,
                  const std::function<int(GlCanvas&)>& measure) {
    return RunWithToolkit(argc, argv, [&] {
        int result = 1;
        auto* frame = new wxFrame(nullptr, wxID_ANY, title);
        auto* canvas = new GlCanvas(frame);
        frame->SetClientSize(700, 800);
        frame->Show();
        if (WaitUntilShown(canvas)) {
            // Draws one frame first, so measure starts on a canvas that has already rendered.
            canvas->render();
            result = measure(*canvas);
            // The mode manager that measure attached to the canvas is gone by now.
            canvas->setClient(nullptr);
        } else {
            std::fprintf(stderr, "The canvas did not come on screen.\n");
        }
        // Deleting the frame also destroys its child canvas.
        delete frame;
        return result;
    });
}

const char* glRenderer() {
    // glGetString returns unsigned bytes and needs a current OpenGL context, so call this only
    // after the canvas has rendered.
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

} // namespace bench

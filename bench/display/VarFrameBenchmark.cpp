// Times VaR frames of a generated flat dataset of 100,000 items x 50 dimensions on a 700 x 800
// OpenGL canvas: the first frame, which fetches every column and builds and uploads every glyph
// texture (goal under 2 s on Xvfb's software renderer), and later frames drawing the cached
// textures (goal under 100 ms). Needs a display: run it under
// xvfb-run -a -s "-screen 0 1280x1024x24".

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

constexpr int kItems = 100000;
constexpr int kDimensions = 50;
constexpr int kLaterFrames = 10;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

bool WaitUntilShown(wxWindow* window) {
    for (int i = 0; i < 500 && !window->IsShownOnScreen(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    return window->IsShownOnScreen();
}

double TimedFrame(GlCanvas& canvas) {
    const auto start = bench::Clock::now();
    canvas.render();
    glFinish();
    return bench::secondsSince(start);
}

void Measure(GlCanvas& canvas, const std::string& path) {
    DataManager data;
    ModeManager modes;
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    modes.registerDisplay(DisplayMode::Var, [] { return std::make_unique<VarDisplay>(); });
    modes.setMode(&canvas, DisplayMode::Var);
    const auto start = bench::Clock::now();
    if (!data.openDataset(path)) {
        std::fprintf(stderr, "The generated dataset did not open.\n");
        return;
    }
    std::printf("%-48s %8.3f s\n", "open the generated dataset", bench::secondsSince(start));
    std::printf("%-48s %8.3f s   goal < 2 s\n", "first VaR frame", TimedFrame(canvas));
    double later = 0.0;
    for (int i = 0; i < kLaterFrames; ++i)
        later += TimedFrame(canvas);
    std::printf("%-48s %8.3f ms  goal < 100 ms\n", "later VaR frame (cached textures), each",
                1000.0 * later / kLaterFrames);
    data.reset(); // drops the textures while the canvas is there
}

} // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "No display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\".\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("var-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = bench::writeFlatDataset(folder / "generated.okc", kItems, kDimensions);
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "VaR frame benchmark");
        auto* canvas = new GlCanvas(frame);
        frame->SetClientSize(700, 800);
        frame->Show();
        if (!WaitUntilShown(canvas)) {
            std::fprintf(stderr, "The canvas did not come on screen.\n");
            return 1;
        }
        canvas->render();
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        Measure(*canvas, path);
        std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
        delete frame;
    }
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

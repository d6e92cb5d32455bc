// Times what a user waits for in the image view of a dataset of 20,000 items with small images,
// through the main frame and the image control frame as the menus and controls drive them: the
// open, the switch to the image view (every image read), then a new sample item (as a right
// click on a thumbnail makes it), the sample threshold slider, the opening of the sample name
// drop-down, the switch to the VaR view and back, and an open of the same file while the image view
// is shown. Each step is timed with the frame it draws, in wall and processor time. Goal: a new
// sample item, a threshold or a view switch within a second, reading no image again. The dataset's
// item positions come from its .ios file, so no layout is computed. Needs a display: run it under
// xvfb-run -a -s "-screen 0 1280x1024x24"; the first argument sets the item count.

#include "basic/Feedback.h"
#include "database/gui/SavedConnection.h"
#include "display/DisplayMode.h"
#include "interface/AppSession.h"
#include "interface/ImageControlFrame.h"
#include "interface/MainFrame.h"
#include "interface/NameSearchBox.h"
#include "interface/WxImageReader.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/stdpaths.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int kImageWidth = 32;
constexpr int kImageHeight = 24;

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The items on a square grid, each naming a PNG image of its own colour in "images".
std::string WriteDataset(const std::filesystem::path& folder, int items) {
    std::filesystem::create_directories(folder / "images");
    std::ofstream okc(folder / "thumbnails.okc");
    std::ofstream ios(folder / "thumbnails.ios");
    okc << "3 " << items << " images\nx\ny\nz\n0 1 5\n0 1 5\n0 1 5\n";
    ios << items << "\n";
    int side = 1;
    while (side * side < items)
        ++side;
    wxImage image(kImageWidth, kImageHeight);
    for (int i = 0; i < items; ++i) {
        const double x = 0.01 + 0.98 * (i % side) / side, y = 0.01 + 0.98 * (i / side) / side;
        const std::string name = std::to_string(i) + ".png";
        okc << name << " " << x << " " << y << " " << (i % 97) / 96.0 << "\n";
        ios << x << " " << y << "\n";
        image.SetRGB(wxRect(0, 0, kImageWidth, kImageHeight), i % 256, (7 * i) % 256,
                     (13 * i) % 256);
        image.SaveFile((folder / "images" / name).string(), wxBITMAP_TYPE_PNG);
    }
    return (folder / "thumbnails.okc").string();
}

// Messages are printed rather than shown, so that no modal box waits for a click; the steps of
// the progress dialogs are counted, those that say the images are read among them.
class QuietFeedback : public Feedback {
public:
    void startProgress(const std::string&, const std::string&, int) override {}
    bool updateProgress(int, const std::string& message) override {
        if (message == "Reading the item images")
            ++imageReports;
        return true;
    }
    void endProgress() override {}
    void showMessage(const std::string& caption, const std::string& message) override {
        std::printf("    message \"%s\": %s\n", caption.c_str(), message.c_str());
    }
    int imageReports = 0;
};

void LetToolkitRun() {
    for (int i = 0; i < 5; ++i)
        wxYield();
}

void TimeStep(const char* what, GlCanvas& canvas, QuietFeedback& feedback,
              const std::function<void()>& step) {
    feedback.imageReports = 0;
    const auto start = bench::Clock::now();
    const double startCpu = ProcessorSeconds();
    step();
    canvas.render();
    const double seconds = bench::secondsSince(start);
    std::printf("%-52s %7.3f s (processor %6.3f s)%s\n", what, seconds,
                ProcessorSeconds() - startCpu, feedback.imageReports ? "  images read" : "");
    LetToolkitRun();
}

int Measure(int items) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("nurk-thumbnail-bench-" + std::to_string(::getpid()));
    InstallWxImageSupport();
    auto written = bench::Clock::now();
    const std::string dataset = WriteDataset(folder, items);
    std::printf("%d items with %d x %d images written in %.3f s\n", items, kImageWidth,
                kImageHeight, bench::secondsSince(written));
    // The session's settings go to the temporary folder, where the saved connection names an
    // embedded database of its own, and the user's stay untouched.
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    DatabaseSettings settings;
    settings.dataSourceName = "DRIVER=SQLite3;Database=" + (folder / "database.sqlite").string();
    {
        wxFileConfig config(
            "", "", wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE),
            "", wxCONFIG_USE_LOCAL_FILE);
        SaveConnection(config, settings);
    }

    int result = 1;
    {
        AppSession session;
        session.start();
        MainFrame& frame = *session.mainFrame();
        QuietFeedback feedback;
        Feedback* dialogs = InstallFeedback(&feedback);
        GlCanvas& canvas = *frame.canvas();
        if (!session.dataManager()->usesDatabase())
            std::printf("no connection to the embedded database: file mode\n");
        if (bench::WaitUntilShown(&canvas)) {
            frame.setDisplayMode(DisplayMode::Var);
            LetToolkitRun();
            TimeStep("open (VaR view)", canvas, feedback, [&] { frame.openFile(dataset); });
            TimeStep("VaR -> Image (every image read)", canvas, feedback,
                     [&] { frame.setDisplayMode(DisplayMode::Image); });
            TimeStep("image repaint", canvas, feedback, [] {});
            auto* control = dynamic_cast<ImageControlFrame*>(frame.imageControlFrame());
            if (control) {
                TimeStep("new sample item (right click on a thumbnail)", canvas, feedback,
                         [&] { control->selectSampleImage(std::to_string(items / 2) + ".png"); });
                TimeStep("another sample item", canvas, feedback,
                         [&] { control->selectSampleImage(std::to_string(items / 3) + ".png"); });
                TimeStep("sample threshold slider", canvas, feedback, [&] {
                    control->sampleSlider()->SetValue(300);
                    control->applySlider(control->sampleSlider());
                });
            }
            if (control) {
                NameSearchBox* names = control->sampleCombo();
                TimeStep("open the sample name drop-down", canvas, feedback, [names] {
                    names->Popup();
                    bench::WaitUntilShown(names->GetPopupControl()->GetControl());
                    LetToolkitRun();
                });
                names->Dismiss();
                LetToolkitRun();
            }
            TimeStep("Image -> VaR", canvas, feedback,
                     [&] { frame.setDisplayMode(DisplayMode::Var); });
            TimeStep("VaR -> Image (positions already made)", canvas, feedback,
                     [&] { frame.setDisplayMode(DisplayMode::Image); });
            TimeStep("open of the same file in the image view", canvas, feedback,
                     [&] { frame.openFile(dataset); });
            std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
            result = 0;
        }
        InstallFeedback(dialogs);
        session.dataManager()->reset(); // while the canvas is still there
        delete session.mainFrame();
        LetToolkitRun();
        session.stop();
    }
    delete wxConfigBase::Set(nullptr); // written into the folder before it goes
    std::filesystem::remove_all(folder);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (items < 1) {
        std::fprintf(stderr, "usage: %s [item count]\n", argv[0]);
        return 1;
    }
    return bench::RunWithToolkit(1, argv, [items] { return Measure(items); });
}

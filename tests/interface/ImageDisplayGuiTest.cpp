// The image display in the main window, on flat files and on the embedded database: a generated
// dataset whose items name small PNG images in an image folder beside it, opened through the main
// frame in display 111. Saves a picture for a person to look at:
// build/screenshots/image-display.png.
#include "AppTestSupport.h"
#include "DatabaseModeSupport.h"
#include "InterfaceTestSupport.h"
#include "ViewerTestSupport.h"

#include "basic/Feedback.h"
#include "display/DisplayMode.h"
#include "display/ImageDisplay.h"
#include "display/MissingImages.h"
#include "display/ModeManager.h"
#include "display/Texture.h"
#include "interface/AppSession.h"
#include "interface/ImageViewerFrame.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GeneratedItem {
    std::string name;
    double x, y;
    unsigned char red, green, blue;
    int width, height; // 0 for an image file that is missing
};

// Twelve images of different colours and shapes on a grid, and one item whose file is missing.
std::vector<GeneratedItem> GeneratedItems() {
    std::vector<GeneratedItem> items;
    for (int i = 0; i < 12; ++i) {
        const double hue = i / 12.0 * 6.0;
        auto channel = [hue](double offset) {
            const double d = std::fabs(std::fmod(hue + offset, 6.0) - 3.0);
            return static_cast<unsigned char>(
                std::lround(255 * std::fmin(1.0, std::fmax(0.0, d - 1.0))));
        };
        const int shapes[][2] = {{40, 30}, {30, 40}, {32, 32}};
        items.push_back({std::to_string(i) + ".png", 0.15 + 0.7 * (i % 4) / 3.0,
                         0.15 + 0.7 * (i / 4) / 2.0, channel(0), channel(4), channel(2),
                         shapes[i % 3][0], shapes[i % 3][1]});
    }
    items.push_back({"missing.png", 0.5, 0.95, 0, 0, 0, 0, 0});
    return items;
}

// The dataset `images.okc` with its item positions in `images.ios` and its images in the
// folder "images" beside it, drawn with a lighter band across the middle.
std::string WriteDataset(const TempFolder& folder, const std::vector<GeneratedItem>& items) {
    std::filesystem::create_directories(folder.path("images"));
    std::string okc = "2 " + std::to_string(items.size()) + " images\nx\ny\n0 1 5\n0 1 5\n";
    std::string ios = std::to_string(items.size()) + "\n";
    for (const GeneratedItem& item : items) {
        okc += item.name + " " + std::to_string(item.x) + " " + std::to_string(item.y) + "\n";
        ios += std::to_string(item.x) + " " + std::to_string(item.y) + "\n";
        if (item.width == 0)
            continue;
        wxImage image(item.width, item.height);
        image.SetRGB(wxRect(0, 0, item.width, item.height), item.red, item.green, item.blue);
        image.SetRGB(wxRect(0, item.height / 3, item.width, item.height / 3), 255, 255, 255);
        EXPECT_TRUE(image.SaveFile(folder.path("images/" + item.name), wxBITMAP_TYPE_PNG));
    }
    folder.write("images.okc", okc);
    folder.write("images.ios", ios);
    return folder.path("images.okc");
}

// The program started in a data mode, showing the image display.
class ImageDisplayGui : public testing::TestWithParam<DataMode> {
protected:
    void SetUp() override {
        StartInFileMode(session);
        database.start(*session.dataManager(), GetParam());
        ASSERT_TRUE(database.ready());
        frame = session.mainFrame();
        canvas = frame->canvas();
        frame->setDisplayMode(DisplayMode::Image);
        ASSERT_TRUE(WaitUntilShownOnScreen(canvas));
    }
    void TearDown() override {
        database.stop();
        delete frame;
        LetToolkitRun();
        session.stop();
    }

    AppSession session;
    DataModeScope database;
    TempFolder folder;
    MainFrame* frame = nullptr;
    GlCanvas* canvas = nullptr;
};

TEST_P(ImageDisplayGui, TheMainWindowShowsOneThumbnailPerItemAndReportsAMissingImageOnce) {
    const std::vector<GeneratedItem> items = GeneratedItems();
    const std::string dataset = WriteDataset(folder, items);
    ASSERT_TRUE(frame->openFile(dataset));
    for (int i = 0; i < 20; ++i) // let the toolkit paint, and run what waits for the paint
        LetToolkitRun();

    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u) << "one message, however often the canvas was painted";
    EXPECT_EQ(shown[0].className, "wxMessageDialog");
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[0].message, "File " + folder.path("images") +
                                    "/missing.png could not be opened. Please check the path in "
                                    "your .db and .okc files.");

    const wxImage picture = canvas->snapshot();
    ASSERT_TRUE(picture.IsOk());
    for (size_t id = 0; id < items.size(); ++id) {
        const GeneratedItem& item = items[id];
        SCOPED_TRACE(item.name);
        TextureRecord texture;
        ASSERT_EQ(
            canvas->findImageTexture(TextureLayer::ImageThumbnails, static_cast<int>(id), texture),
            item.width > 0);
        if (item.width == 0)
            continue;
        EXPECT_EQ(std::max(texture.contentWidth, texture.contentHeight), 64);
        // A quarter of the way down the thumbnail shows the image's own colour.
        const double halfHeight =
            item.height >= item.width ? 0.05 : 0.05 * item.height / item.width;
        const Point2d window = canvas->project(Point2d(item.x, item.y - halfHeight / 2));
        const int column = static_cast<int>(window.x);
        const int row = picture.GetHeight() - 1 - static_cast<int>(window.y);
        EXPECT_NEAR(picture.GetRed(column, row), item.red, 2);
        EXPECT_NEAR(picture.GetGreen(column, row), item.green, 2);
        EXPECT_NEAR(picture.GetBlue(column, row), item.blue, 2);
    }

    if (GetParam() == DataMode::FlatFiles) {
        const wxImage shot = CaptureWindow(frame, canvas);
        ASSERT_TRUE(shot.IsOk());
        EXPECT_TRUE(SaveScreenshot(shot, "image-display"));
    }
}

// The image collection shipped in data/, copied so that side files land in a temporary folder:
// every icon is found in the dataset's relative image folder and shown.
TEST_P(ImageDisplayGui, TheSampleIconsAllShowWithoutAMessage) {
    std::filesystem::copy(SampleDataset("icons.okc"), folder.path("icons.okc"));
    std::filesystem::copy(SampleDataset("icons"), folder.path("icons"));
    ASSERT_TRUE(frame->openFile(folder.path("icons.okc")));
    for (int i = 0; i < 20; ++i)
        LetToolkitRun();

    EXPECT_TRUE(TakeInterceptedDialogs().empty());
    int shown = 0;
    for (int id = 0; id < 214; ++id) {
        TextureRecord texture;
        shown += canvas->findImageTexture(TextureLayer::ImageThumbnails, id, texture) ? 1 : 0;
    }
    EXPECT_EQ(shown, 214);
    // In the database the items were read from the table the import made.
    EXPECT_EQ(folder.has("icons.db"), GetParam() == DataMode::EmbeddedDatabase);
    if (GetParam() == DataMode::FlatFiles) {
        EXPECT_TRUE(SaveScreenshot(CaptureWindow(frame, canvas), "sample-icons"));
    }
}

// The item names of a flat file that names its items' images, in item order.
std::vector<std::string> ItemNamesOf(const std::string& okcPath) {
    std::ifstream in(okcPath);
    int dimensions = 0, count = 0;
    std::string line;
    std::getline(in, line);
    std::istringstream(line) >> dimensions >> count;
    for (int i = 0; i < 2 * dimensions; ++i) // the names, then the ranges
        std::getline(in, line);
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < count && std::getline(in, line))
        names.push_back(line.substr(0, line.find(' ')));
    return names;
}

// A double click on a thumbnail opens that item's own image in a viewer, and a right click
// makes it the sample image of the image control frame, by its name.
TEST_P(ImageDisplayGui, AClickOnAThumbnailReachesThatItemsImageAndName) {
    WindowsOpenedMeanwhile viewers;
    std::filesystem::copy(SampleDataset("icons.okc"), folder.path("icons.okc"));
    std::filesystem::copy(SampleDataset("icons"), folder.path("icons"));
    const std::vector<std::string> names = ItemNamesOf(folder.path("icons.okc"));
    ASSERT_EQ(names.size(), 214u);
    ASSERT_TRUE(frame->openFile(folder.path("icons.okc")));
    LetToolkitRun();
    auto& display = static_cast<ImageDisplay&>(*session.modeManager()->display(DisplayMode::Image));

    for (int chosen : {0, 107, 213}) {
        float x = 0, y = 0;
        display.layout().position(chosen, x, y);
        const wxPoint window = WindowPointOf(canvas, Point2d(x, y));
        const int id = display.hitTest(canvas->windowToWorld(window)); // the front-most there
        ASSERT_GE(id, 0);
        const std::string& name = names[static_cast<std::size_t>(id)];
        SCOPED_TRACE(name);

        SendCanvasMouse(canvas, wxEVT_LEFT_DCLICK, window);
        EXPECT_TRUE(TakeInterceptedDialogs().empty());
        const std::vector<ImageViewerFrame*> open = OpenWindows<ImageViewerFrame>();
        ASSERT_FALSE(open.empty());
        ImageViewerFrame* viewer = open.back();
        EXPECT_EQ(viewer->GetTitle(), name);
        wxImage icon;
        ASSERT_TRUE(icon.LoadFile(folder.path("icons/" + name)));
        EXPECT_EQ(viewer->bitmap().GetSize(), icon.GetSize());
        viewer->Destroy();
        LetToolkitRun();

        SendCanvasMouse(canvas, wxEVT_RIGHT_DOWN, window);
        SendCanvasMouse(canvas, wxEVT_RIGHT_UP, window);
        EXPECT_EQ(session.dataManager()->sampleImage(), id);
    }
}

// Records, for each message, how many items were placed when it was shown.
class PlacedAtMessages : public Feedback {
public:
    explicit PlacedAtMessages(DataManager& data) : data_(data) {}
    void startProgress(const std::string&, const std::string&, int) override {}
    bool updateProgress(int, const std::string&) override { return true; }
    void endProgress() override {}
    void showMessage(const std::string&, const std::string& message) override {
        placed.emplace_back(message, data_.itemPositions().size());
    }
    std::vector<std::pair<std::string, std::size_t>> placed;

private:
    DataManager& data_;
};

// View > Image on a dataset that names no images says so before the items are laid out, not
// after the work, and once.
TEST_P(ImageDisplayGui, ADatasetWithoutImagesIsToldOfBeforeTheItemLayout) {
    frame->setDisplayMode(DisplayMode::Var);
    std::string okc = "2 30\nx\ny\n0 1 5\n0 1 5\n";
    for (int i = 0; i < 30; ++i)
        okc += std::to_string(i % 7 / 7.0) + " " + std::to_string(i % 5 / 5.0) + "\n";
    folder.write("plain.okc", okc);
    ASSERT_TRUE(frame->openFile(folder.path("plain.okc")));
    DataManager& data = *session.dataManager();
    PlacedAtMessages messages(data);
    ScopedFeedback installed(messages);

    wxCommandEvent view(wxEVT_MENU, MainFrame::ID_VIEW_IMAGE);
    frame->GetEventHandler()->ProcessEvent(view);
    for (int i = 0; i < 5; ++i)
        LetToolkitRun();
    EXPECT_EQ(data.itemPositions().size(), 30u);
    ASSERT_EQ(messages.placed.size(), 1u);
    EXPECT_EQ(messages.placed[0].first, MissingImages::message(""));
    EXPECT_EQ(messages.placed[0].second, 0u) << "told before the layout";
}

INSTANTIATE_TEST_SUITE_P(BothDataModes, ImageDisplayGui, AllDataModes(), DataModeName);

} // namespace

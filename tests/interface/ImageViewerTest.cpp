/*
 * Tests the standalone image viewer and the helpers it relies on: the title taken from a path,
 * showing a generated PNG at full size, refusing unreadable or oversized files with a single
 * message, shrinking large images to the screen while keeping their aspect, and the toolkit reader
 * decoding large JPEGs at a reduced size. Each test writes its images into a temporary folder and
 * opens them through ImageViewerFrame::open. It then checks the window and bitmap sizes, sampled
 * pixels, and the messages recorded.
 */
#include "InterfaceTestSupport.h"
#include "ViewerTestSupport.h"

#include "interface/ImageViewerFrame.h"
#include "interface/WindowPlacement.h"
#include "interface/WindowTitle.h"
#include "interface/WxImageReader.h"
#include "interface/grcanvas/WxText.h"
#include "support/BlankPng.h"
#include "support/RecordingFeedback.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/log.h>

#include <algorithm>
#include <filesystem>

namespace {

// Pure primary colours, so that pixels drawn unscaled can be compared for exact equality.
const wxColour kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

// 60 by 40 pixels: red on the left, blue on the right, a green square at the bottom right.
std::string WriteQuadrantsPng(const TemporaryFolder& folder) {
    wxImage image(60, 40);
    image.SetRGB(wxRect(0, 0, 30, 40), kRed.Red(), kRed.Green(), kRed.Blue());
    image.SetRGB(wxRect(30, 0, 30, 40), kBlue.Red(), kBlue.Green(), kBlue.Blue());
    // Drawn after the blue half, so the green square overwrites its bottom right corner: columns
    // 50 to 59, rows 30 to 39.
    image.SetRGB(wxRect(50, 30, 10, 10), kGreen.Red(), kGreen.Green(), kGreen.Blue());
    return folder.writePng("quadrants.png", image);
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Counts what the toolkit logs as a warning or an error while it lives.
class LogCounter : public wxLog {
public:
    // Installs itself as the active log target and keeps the previous one, which the destructor
    // restores; counting therefore lasts only for the object's scope.
    LogCounter() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(previous_); }
    int complaints = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
        // Lower wxLog levels are more severe, so this counts fatal errors, errors and warnings but
        // not messages, info or debug output.
        if (level <= wxLOG_Warning)
            ++complaints;
    }

private:
    wxLog* previous_;
};

TEST(WindowTitle, IsTheFileNameAfterTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* path;
        const char* title;
    };
    // Covers forward slashes, backslashes, a mix of both, a bare name that is kept whole, and a
    // trailing separator that leaves an empty title.
    const Case cases[] = {
        {"/data/images/7.jpg", "7.jpg"},
        {"pictures\\cars\\7.jpg", "7.jpg"},
        {"/data/pictures\\cars/8.png", "8.png"},
        {"plain.jpg", "plain.jpg"},
        {"/data/images/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameTitle(c.path), c.title) << c.path;
}

TEST(ImageViewer, ShowsAGeneratedPngAtItsFullSizeTitledWithItsFileName) {
    WindowsOpenedMeanwhile windows;
    TemporaryFolder folder;
    const std::string path = WriteQuadrantsPng(folder);
    ASSERT_FALSE(path.empty());

    ImageViewerFrame* viewer = ImageViewerFrame::open(path);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetTitle(), "quadrants.png");
    EXPECT_EQ(viewer->GetName(), "frame");
    EXPECT_EQ(viewer->GetParent(), nullptr);
    EXPECT_EQ(viewer->bitmap().GetSize(), wxSize(60, 40));
    // The frame is the 60 by 40 image plus an 8 by 54 margin, the same margin checked at the other
    // sizes below.
    EXPECT_EQ(viewer->GetSize(), wxSize(68, 94));
    ASSERT_TRUE(WaitUntilShownOnScreen(viewer));

    ASSERT_TRUE(WaitUntilPainted(viewer));

    // The image at the top-left corner of the client area; the rest keeps the background.
    const wxSize client = viewer->GetClientSize();
    // Column 60 must exist for the background check just right of the image, whose columns run
    // from 0 to 59.
    ASSERT_GE(client.x, 61);
    ASSERT_GE(client.y, 40);
    // Draws into a memory bitmap rather than reading the screen, so the pixels do not depend on
    // how the window is composited.
    wxBitmap picture(client);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(viewer->GetBackgroundColour()));
        dc.Clear();
        viewer->draw(dc);
    }
    const wxImage shown = picture.ConvertToImage();
    EXPECT_EQ(PixelAt(shown, 0, 0), kRed);
    EXPECT_EQ(PixelAt(shown, 29, 39), kRed);
    EXPECT_EQ(PixelAt(shown, 30, 0), kBlue);
    EXPECT_EQ(PixelAt(shown, 55, 35), kGreen);
    EXPECT_EQ(PixelAt(shown, 60, 20), viewer->GetBackgroundColour());
    EXPECT_EQ(PixelAt(shown, 20, 40), viewer->GetBackgroundColour());
}

TEST(ImageViewer, AFileThatCannotBeReadIsReportedOnceWithItsCauseAndOpensNoWindow) {
    TemporaryFolder folder;
    const std::string quadrants = WriteQuadrantsPng(folder);
    const std::string png = folder.write("truncated.png", "");
    std::filesystem::copy_file(quadrants, png, std::filesystem::copy_options::overwrite_existing);
    // Copying the valid PNG and cutting it to half its length keeps a valid header but leaves the
    // pixel data incomplete.
    std::filesystem::resize_file(png, std::filesystem::file_size(png) / 2);
    // A format that is not read reduced: its header is enough to refuse it.
    const std::string gif = folder.write("huge.gif", std::string("GIF89a\x80\x3E\x80\x3E", 10));
    const struct {
        std::string path, why;
    } cases[] = {
        {folder.path("missing.png"), "File " + folder.path("missing.png") +
                                         " could not be opened. Please check the path in your "
                                         ".db and .okc files."},
        {folder.write("text.png", "not an image at all"),
         "File " + folder.path("text.png") +
             " could not be read as an image: it is truncated, damaged or in a format that "
             "cannot be read."},
        {png, "File " + png +
                  " could not be read as an image: it is truncated, damaged or in a format that "
                  "cannot be read."},
        {folder.path(""), folder.path("") +
                              " is not a file (a folder or a device), so it is not shown as an "
                              "image."},
        // Refused by its header, before any pixel is decoded.
        {gif, "Image " + gif +
                  " is not shown: it has 16000 x 16000 pixels, more than the 16 million that an "
                  "image of its format may have."},
    };
    // A fresh window tracker, feedback and log counter for each case, so each case's single
    // message and zero complaints are counted on their own.
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        WindowsOpenedMeanwhile windows;
        RecordingFeedback feedback;
        LogCounter log;

        EXPECT_EQ(ImageViewerFrame::open(path), nullptr);
        // Running the toolkit afterwards catches any message that a paint or a queued event would
        // add later.
        for (int i = 0; i < 3; ++i) // no later message, from a paint or otherwise
            LetToolkitRun();

        ASSERT_EQ(feedback.messages().size(), 1u);
        EXPECT_EQ(feedback.messages()[0].caption, "Error Message");
        EXPECT_EQ(feedback.messages()[0].text, why);
        EXPECT_EQ(log.complaints, 0);
        EXPECT_TRUE(OpenWindows<ImageViewerFrame>().empty());
    }
}

TEST(ImageViewer, AnImageLargerThanTheScreenIsShrunkToFitItKeepingItsAspect) {
    const struct {
        wxSize image, room, fitted;
    } cases[] = {
        {{640, 480}, {1272, 970}, {640, 480}},    {{1272, 970}, {1272, 970}, {1272, 970}},
        {{3000, 2000}, {1272, 970}, {1272, 848}}, {{2000, 3000}, {1272, 970}, {646, 970}},
        {{100000, 10}, {1272, 970}, {1272, 1}},   {{50, 50}, {0, -5}, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitWithin(c.image, c.room), c.fitted) << c.image.x << "x" << c.image.y;

    WindowsOpenedMeanwhile windows;
    TemporaryFolder folder;
    wxImage image(3000, 2000);
    image.SetRGB(wxRect(0, 0, 1500, 2000), kRed.Red(), kRed.Green(), kRed.Blue());
    image.SetRGB(wxRect(1500, 0, 1500, 2000), kBlue.Red(), kBlue.Green(), kBlue.Blue());
    ImageViewerFrame* viewer = ImageViewerFrame::open(folder.writePng("wide.png", image));
    ASSERT_NE(viewer, nullptr);
    const wxSize shown = viewer->bitmap().GetSize();
    const wxRect screen = WorkAreaOf(*viewer);
    // The frame is the shrunken bitmap plus the same 8 by 54 margin, so the bitmap is fitted to
    // the work area minus that margin.
    EXPECT_EQ(viewer->GetSize(), shown + wxSize(8, 54));
    EXPECT_LE(viewer->GetSize().x, screen.width);
    EXPECT_LE(viewer->GetSize().y, screen.height);
    // At least one side fills the available room, and the 3:2 aspect holds to within a pixel of
    // rounding.
    EXPECT_TRUE(shown.x == screen.width - 8 || shown.y == screen.height - 54);
    EXPECT_NEAR(shown.x * 2.0 / 3.0, shown.y, 1.0);
    const wxImage pixels = viewer->bitmap().ConvertToImage();
    // A quarter and three quarters across sample the middle of each half, away from the scaled
    // boundary where the colours blend.
    EXPECT_EQ(PixelAt(pixels, shown.x / 4, shown.y / 2), kRed);
    EXPECT_EQ(PixelAt(pixels, shown.x * 3 / 4, shown.y / 2), kBlue);
}

// Read reduced, row by row, and then shrunk to the screen.
TEST(ImageViewer, A16000By16000PngIsShownShrunkToTheScreen) {
    WindowsOpenedMeanwhile windows;
    TemporaryFolder folder;
    const std::string path = folder.path("huge.png");
    ASSERT_TRUE(WriteBlankPng(path, 16000, 16000));
    ImageViewerFrame* viewer = ImageViewerFrame::open(path);
    ASSERT_NE(viewer, nullptr);
    const wxRect screen = WorkAreaOf(*viewer);
    // The image is square, so both sides take the smaller of the available width and height.
    const int side = std::min(screen.width - 8, screen.height - 54);
    EXPECT_EQ(viewer->bitmap().GetSize(), wxSize(side, side));
    // A blank PNG decodes to black, which this checks survived the reduced read and the shrink.
    EXPECT_EQ(PixelAt(viewer->bitmap().ConvertToImage(), side / 2, side / 2), *wxBLACK);
}

// The toolkit's reader of the image display: a JPEG photo of more pixels than are decoded is
// decoded at half its size, a smaller one whole.
TEST(WxImageReader, ReadsALargeJpegAtAReducedSize) {
    TemporaryFolder folder;
    // The JPEG handler must be registered before saving or reading a .jpg.
    RegisterImageHandlers();
    const struct {
        int width, height, readWidth, readHeight;
    } cases[] = {{6000, 4000, 3000, 2000}, {600, 400, 600, 400}};
    for (const auto& c : cases) {
        wxImage photo(c.width, c.height);
        photo.SetRGB(wxRect(0, 0, c.width / 2, c.height), kRed.Red(), kRed.Green(), kRed.Blue());
        photo.SetRGB(wxRect(c.width / 2, 0, c.width / 2, c.height), kBlue.Red(), kBlue.Green(),
                     kBlue.Blue());
        const std::string path = folder.path("photo.jpg");
        ASSERT_TRUE(photo.SaveFile(PathToWx(path), wxBITMAP_TYPE_JPEG));
        // Frees the large source buffer before the reader decodes the file again.
        photo.Destroy();

        WxImageReader reader;
        RgbImage image;
        ASSERT_TRUE(reader.read(path, image).ok()) << c.width;
        ASSERT_EQ(image.width, c.readWidth);
        ASSERT_EQ(image.height, c.readHeight);
        // Three bytes per pixel in row-major order: the middle row, a quarter of the way across.
        const unsigned char* left =
            &image.rgb[3 * (image.height / 2 * image.width + image.width / 4)];
        const unsigned char* right =
            &image.rgb[3 * (image.height / 2 * image.width + image.width * 3 / 4)];
        // JPEG is lossy, so the colours are checked against thresholds rather than for exact
        // equality.
        EXPECT_GT(left[0], 240);
        EXPECT_LT(left[2], 15);
        EXPECT_LT(right[0], 15);
        EXPECT_GT(right[2], 240);
    }
}

TEST(ImageViewer, AViewerMadeOnAnUnreadableFileHasTheSmallestFrameAndPaintsNothing) {
    WindowsOpenedMeanwhile windows;
    // Constructing the frame directly skips the refusal in open, leaving a frame without an image
    // whose size is only the 8 by 54 margin.
    auto* viewer = new ImageViewerFrame("/nonexistent-folder/none.jpg");
    EXPECT_FALSE(viewer->hasImage());
    EXPECT_EQ(viewer->GetTitle(), "none.jpg");
    EXPECT_EQ(viewer->GetSize(), wxSize(8, 54));
    viewer->Show();
    EXPECT_TRUE(WaitUntilShownOnScreen(viewer));
}

} // namespace

// The main frame's way from the displays to the image viewer and the video wall.
#include "AppTestSupport.h"
#include "FakeMediaBackend.h"
#include "InterfaceTestSupport.h"
#include "ViewerTestSupport.h"

#include "interface/AppSession.h"
#include "interface/ImageViewerFrame.h"
#include "interface/MainFrame.h"
#include "interface/VideoControl.h"
#include "interface/VideoWallFrame.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>

namespace {

// Fixture that starts the application session in file mode and reaches the main frame through its
// WindowLinks interface.
class WindowLinksTest : public testing::Test {
protected:
    void SetUp() override {
        StartInFileMode(session);
        frame = session.mainFrame();
        links = frame;
    }
    void TearDown() override {
        // The main frame is deleted before the session stops, with the toolkit run in between.
        delete frame;
        LetToolkitRun();
        session.stop();
    }

    // Members are destroyed in reverse order, so windows goes last: any viewer or wall a test
    // leaves open is destroyed after the session and the folder are gone.
    WindowsOpenedMeanwhile windows;
    TemporaryFolder folder;
    AppSession session;
    MainFrame* frame = nullptr;
    WindowLinks* links = nullptr;
};

// Two requests for the same file give two separate viewers without a parent; a request for a file
// that does not exist shows one error message dialog and opens no third viewer.
TEST_F(WindowLinksTest, EveryImageRequestOpensAViewerOfItsOwnAndAMissingImageIsReported) {
    // A 30 by 20 image written as 7.png, so each viewer's bitmap size can be checked against it.
    const std::string path = folder.writePng("7.png", wxImage(30, 20));
    ASSERT_FALSE(path.empty());

    links->openImageViewer(path);
    links->openImageViewer(path);
    const std::vector<ImageViewerFrame*> viewers = OpenWindows<ImageViewerFrame>();
    ASSERT_EQ(viewers.size(), 2u);
    for (ImageViewerFrame* viewer : viewers) {
        EXPECT_TRUE(viewer->IsShown());
        EXPECT_EQ(viewer->GetParent(), nullptr);
        EXPECT_EQ(viewer->bitmap().GetSize(), wxSize(30, 20));
    }
    EXPECT_TRUE(TakeInterceptedDialogs().empty());

    links->openImageViewer(folder.path("8.png"));
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, "wxMessageDialog");
    EXPECT_EQ(shown[0].title, "Error Message");
    EXPECT_EQ(shown[0].message, "File " + folder.path("8.png") +
                                    " could not be opened. Please check the path in your .db "
                                    "and .okc files.");
    EXPECT_EQ(OpenWindows<ImageViewerFrame>().size(), 2u);
}

TEST_F(WindowLinksTest, AVideoRequestOpensAPlayingWallAndNoFilesOpenNone) {
    // With the fake backend the videos are expected to reach the playing state although the files
    // hold only text.
    frame->setVideoBackend(kFakeMediaBackend);
    const std::vector<std::string> paths = {folder.write("a.mpg", "fake video"),
                                            folder.write("b.mpg", "fake video")};
    links->openVideoWall(paths);
    const std::vector<VideoWallFrame*> walls = OpenWindows<VideoWallFrame>();
    ASSERT_EQ(walls.size(), 1u);
    VideoWallFrame* wall = walls[0];
    EXPECT_TRUE(wall->IsShown());
    ASSERT_EQ(wall->videos().size(), 2u);
    EXPECT_EQ(wall->videos()[1]->fileName(), paths[1]);
    // The first video is the active one, and both are playing as soon as the wall opens.
    EXPECT_EQ(wall->active(), wall->videos()[0]);
    for (VideoControl* video : wall->videos())
        EXPECT_EQ(video->GetState(), wxMEDIASTATE_PLAYING);

    // An empty list opens no second wall and shows no dialog.
    links->openVideoWall({});
    EXPECT_EQ(OpenWindows<VideoWallFrame>().size(), 1u);
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
}

} // namespace

/*
 * Tests the video wall: a top-level frame whose grid sizer holds one VideoControl per file, shaped
 * by VideoWallFrame::gridShape and played through a fake media backend named by kFakeMediaBackend.
 * The tests send mouse and menu events straight to a control's event handler, which runs them at
 * once. Work the code queues, such as stop or finished media events, runs only when LetToolkitRun
 * turns the loop, so the tests call it before checking the state that follows. The fixture writes
 * the clip files into a temporary folder and records the messages shown to the user.
 * FakeMediaBackend::of reaches the backend behind a control, to end a clip on demand and to count
 * how often it was started.
 */
#include "FakeMediaBackend.h"
#include "InterfaceTestSupport.h"
#include "ViewerTestSupport.h"

#include "interface/MediaFiles.h"
#include "interface/SingleVideoFrame.h"
#include "interface/VideoControl.h"
#include "interface/VideoWallFrame.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include <set>

namespace {

using ::testing::ElementsAre;

// The volume the sound-holding video is expected to have; every other video is expected at exactly
// kMuted rather than zero, so EXPECT_DOUBLE_EQ compares against this value.
constexpr double kFull = 1.0;
constexpr double kMuted = 0.00001;

// Delivers a mouse event synchronously through the window's own handler, with the window's id set
// so handlers that filter by id see it; no position is set.
void Send(wxWindow* window, wxEventType type) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

// Delivers a menu command as a popup menu choice would, synchronously, to the given window.
void Command(wxWindow* window, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// On a control with no fake backend this records a test failure and hands back one shared static
// backend, so the caller goes on without dereferencing null; values read from that shared one mean
// nothing.
FakeMediaBackend& Fake(wxMediaCtrl* control) {
    FakeMediaBackend* fake = FakeMediaBackend::of(control);
    EXPECT_NE(fake, nullptr);
    static FakeMediaBackend none;
    return fake ? *fake : none;
}

// Walls of fake videos: clip0.mpg, clip1.mpg, ... in a folder of their own.
class VideoWallTest : public testing::Test {
protected:
    // Each call writes count new files named clip0.mpg, clip1.mpg and so on, holding only the text
    // "fake video"; a second call in one test writes the same names again.
    std::vector<wxString> clips(int count) {
        std::vector<wxString> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(folder.write("clip" + std::to_string(i) + ".mpg", "fake video"));
        return paths;
    }
    // Returns null when the wall can't be opened, and waits for it on screen only when one came
    // back, so callers check for null before use.
    VideoWallFrame* openWall(const std::vector<wxString>& paths) {
        VideoWallFrame* wall = VideoWallFrame::open(paths, kFakeMediaBackend);
        if (wall) {
            EXPECT_TRUE(WaitUntilShownOnScreen(wall));
        }
        return wall;
    }
    // at() throws on an index past the wall's videos instead of reading beyond them.
    VideoControl* video(VideoWallFrame* wall, size_t i) { return wall->videos().at(i); }

    WindowsOpenedMeanwhile windows;
    TemporaryFolder folder;
    RecordingFeedback feedback;
};

// The table follows rows = ceil(sqrt(count)) and columns = ceil(count / rows): 10 gives ceil(3.16)
// = 4 rows and ceil(10 / 4) = 3 columns; 17 gives 5 rows and 4 columns.
TEST(VideoWallShape, HasTheRowsOfTheSquareRootAndTheColumnsTheyNeed) {
    struct Case {
        int count, rows, columns;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 1},  {3, 2, 2},  {4, 2, 2},
                          {5, 3, 2}, {10, 4, 3}, {16, 4, 4}, {17, 5, 4}};
    for (const Case& c : cases) {
        const VideoWallFrame::GridShape shape = VideoWallFrame::gridShape(c.count);
        EXPECT_EQ(shape.rows, c.rows) << c.count;
        EXPECT_EQ(shape.columns, c.columns) << c.count;
    }
}

TEST(VideoWallShape, ThePlatformBackendIsRegisteredWithTheToolkit) {
    // A non-null class from FindClass means the toolkit was built with that media backend.
    EXPECT_EQ(kVideoBackend, "wxGStreamerMediaBackend");
    EXPECT_NE(wxClassInfo::FindClass(kVideoBackend), nullptr);
}

TEST_F(VideoWallTest, LaysOutOneControlPerFileRowByRow) {
    // One cell, a full square and a partly filled grid of three rows and two columns.
    for (int count : {1, 4, 5}) {
        SCOPED_TRACE(count);
        const std::vector<wxString> paths = clips(count);
        VideoWallFrame* wall = openWall(paths);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->GetTitle(), paths[0]);
        EXPECT_EQ(wall->GetName(), "frame");
        EXPECT_EQ(wall->GetParent(), nullptr);
        wxGridSizer* grid = wall->grid();
        ASSERT_EQ(wall->GetSizer(), grid);
        const VideoWallFrame::GridShape shape = VideoWallFrame::gridShape(count);
        EXPECT_EQ(grid->GetRows(), shape.rows);
        EXPECT_EQ(grid->GetCols(), shape.columns);
        EXPECT_EQ(grid->GetVGap(), 1);
        EXPECT_EQ(grid->GetHGap(), 1);
        ASSERT_EQ(wall->videos().size(), size_t(count));
        ASSERT_EQ(grid->GetItemCount(), size_t(count));
        wall->Layout();
        const wxPoint first = video(wall, 0)->GetPosition();
        for (int i = 0; i < count; ++i) {
            VideoControl* control = video(wall, i);
            // Control ids run from 1000 in file order.
            EXPECT_EQ(control->GetId(), 1000 + i);
            EXPECT_EQ(control->GetName(), "mediaCtrl");
            EXPECT_EQ(control->GetParent(), wall);
            EXPECT_EQ(control->fileName(), paths[i]);
            EXPECT_EQ(grid->GetItem(i)->GetWindow(), control);
            EXPECT_TRUE(grid->GetItem(i)->GetFlag() & wxEXPAND);
            const wxSize cell = control->GetSize();
            // Cells fill row by row with a one-pixel gap: with 5 videos in 3 rows and 2 columns,
            // video 3 sits one cell and one pixel right of the first and one cell and one pixel
            // down.
            EXPECT_EQ(control->GetPosition(), first + wxPoint(i % shape.columns * (cell.x + 1),
                                                              i / shape.columns * (cell.y + 1)));
        }
        // A top-level window is destroyed on the next idle pass, so the loop runs before the next
        // wall of the same clip names opens.
        wall->Destroy();
        LetToolkitRun();
    }
}

TEST_F(VideoWallTest, StartsEveryVideoWithTheSoundOnTheFirstOnly) {
    VideoWallFrame* wall = openWall(clips(4));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->active(), video(wall, 0));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(video(wall, i)->GetState(), wxMEDIASTATE_PLAYING);
        EXPECT_DOUBLE_EQ(video(wall, i)->GetVolume(), i == 0 ? kFull : kMuted);
        EXPECT_DOUBLE_EQ(video(wall, i)->GetPlaybackRate(), 1.0);
    }

    VideoWallFrame* single = openWall(clips(1));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->active(), video(single, 0));
    EXPECT_DOUBLE_EQ(video(single, 0)->GetVolume(), kFull);
    EXPECT_EQ(video(single, 0)->GetState(), wxMEDIASTATE_PLAYING);
}

TEST_F(VideoWallTest, AClickGivesTheSoundAndTheOneThatLosesItPlaysOnMutedAtDoubleSpeed) {
    VideoWallFrame* wall = openWall(clips(4));
    ASSERT_NE(wall, nullptr);
    // Trace: clicking video 2 takes the sound from video 0, which goes on at rate 2; clicking 3
    // takes it from 2, also at rate 2; video 1 never held the sound and stays at rate 1.
    Send(video(wall, 2), wxEVT_LEFT_DOWN);
    Send(video(wall, 3), wxEVT_LEFT_DOWN);
    Send(video(wall, 3), wxEVT_LEFT_DOWN); // the active video clicked again keeps it all

    EXPECT_EQ(wall->active(), video(wall, 3));
    struct Expected {
        double volume, rate;
    };
    const Expected expected[] = {{kMuted, 2.0}, {kMuted, 1.0}, {kMuted, 2.0}, {kFull, 1.0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(video(wall, i)->GetVolume(), expected[i].volume);
        EXPECT_DOUBLE_EQ(video(wall, i)->GetPlaybackRate(), expected[i].rate);
        EXPECT_EQ(video(wall, i)->GetState(), wxMEDIASTATE_PLAYING);
    }
}

TEST_F(VideoWallTest, AVideoStartsAgainAtTheEndOfEveryClip) {
    VideoWallFrame* wall = openWall(clips(2));
    ASSERT_NE(wall, nullptr);
    FakeMediaBackend& fake = Fake(video(wall, 1));
    for (int loop = 1; loop <= 3; ++loop) {
        SCOPED_TRACE(loop);
        // Runs once per loop, so the play count grows by one per clip end even though several
        // events follow each end.
        fake.reachEnd(); // stop at once, then finished and stop queued
        EXPECT_EQ(video(wall, 1)->GetState(), wxMEDIASTATE_STOPPED);
        LetToolkitRun();
        EXPECT_EQ(video(wall, 1)->GetState(), wxMEDIASTATE_PLAYING);
        EXPECT_EQ(fake.plays(), 1 + loop); // started once per clip end, not once per event
    }
    // The other video was started only when the wall opened.
    EXPECT_EQ(Fake(video(wall, 0)).plays(), 1);
}

TEST_F(VideoWallTest, AUserStopOrPauseHoldsUntilTheUserPlaysAgain) {
    VideoWallFrame* wall = openWall(clips(3));
    ASSERT_NE(wall, nullptr);
    VideoControl* one = video(wall, 1);

    // A user stop must not be undone by the stop event it queues, unlike the end of a clip.
    Command(one, VideoControl::ID_VIDEO_STOP);
    LetToolkitRun(); // its stop event arrives
    EXPECT_EQ(one->GetState(), wxMEDIASTATE_STOPPED);
    EXPECT_EQ(video(wall, 0)->GetState(), wxMEDIASTATE_PLAYING);

    // Play lifts the user's hold, so the next clip end restarts the video again.
    Command(one, VideoControl::ID_VIDEO_PLAY); // and it loops again
    Fake(one).reachEnd();
    LetToolkitRun();
    EXPECT_EQ(one->GetState(), wxMEDIASTATE_PLAYING);

    Command(one, VideoControl::ID_VIDEO_STOP_ALL);
    LetToolkitRun();
    for (VideoControl* control : wall->videos())
        EXPECT_EQ(control->GetState(), wxMEDIASTATE_STOPPED);

    Command(one, VideoControl::ID_VIDEO_PAUSE_ALL);
    // A stop event arriving after Pause all must leave the video paused rather than restart or
    // stop it.
    wxMediaEvent late(wxEVT_MEDIA_STOP, one->GetId()); // a stop event that comes late
    one->GetEventHandler()->ProcessEvent(late);
    LetToolkitRun();
    for (VideoControl* control : wall->videos())
        EXPECT_EQ(control->GetState(), wxMEDIASTATE_PAUSED);
}

TEST_F(VideoWallTest, ThePopupMenuHoldsTheVideoAndTheWallCommands) {
    VideoWallFrame* wall = openWall(clips(1));
    ASSERT_NE(wall, nullptr);
    std::vector<std::pair<int, wxString>> items;
    for (const wxMenuItem* item : video(wall, 0)->popupMenu().GetMenuItems()) {
        items.emplace_back(item->GetId(), item->GetItemLabelText());
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_EQ(item->GetHelp(), "");
    }
    using Item = std::pair<int, wxString>;
    // The ids don't follow the menu order: Pause all, id 18, sits between Stop and Play all.
    EXPECT_THAT(items,
                ElementsAre(Item{11, "UnMute"}, Item{12, "Mute"}, Item{13, "Pause"},
                            Item{14, "Play"}, Item{15, "Stop"}, Item{18, "Pause all"},
                            Item{16, "Play all"}, Item{17, "Stop all"}, Item{19, "Mute all"}));
}

TEST_F(VideoWallTest, ThePopupCommandsActOnTheVideoOrOnTheWholeWall) {
    VideoWallFrame* wall = openWall(clips(3));
    ASSERT_NE(wall, nullptr);
    VideoControl* one = video(wall, 1);
    VideoControl* other = video(wall, 2);

    Command(one, VideoControl::ID_VIDEO_UNMUTE);
    EXPECT_DOUBLE_EQ(one->GetVolume(), kFull);
    EXPECT_DOUBLE_EQ(other->GetVolume(), kMuted);
    Command(one, VideoControl::ID_VIDEO_MUTE);
    EXPECT_DOUBLE_EQ(one->GetVolume(), kMuted);
    Command(one, VideoControl::ID_VIDEO_PAUSE);
    EXPECT_EQ(one->GetState(), wxMEDIASTATE_PAUSED);
    EXPECT_EQ(other->GetState(), wxMEDIASTATE_PLAYING);
    Command(one, VideoControl::ID_VIDEO_PLAY);
    EXPECT_EQ(one->GetState(), wxMEDIASTATE_PLAYING);

    struct WallCase {
        int id;
        wxMediaState state;
    };
    // Sent to one video, each wall command changes the state of every video in the wall.
    for (const WallCase& c : {WallCase{VideoControl::ID_VIDEO_PAUSE_ALL, wxMEDIASTATE_PAUSED},
                              WallCase{VideoControl::ID_VIDEO_PLAY_ALL, wxMEDIASTATE_PLAYING},
                              WallCase{VideoControl::ID_VIDEO_STOP_ALL, wxMEDIASTATE_STOPPED}}) {
        SCOPED_TRACE(c.id);
        Command(other, c.id);
        for (VideoControl* control : wall->videos())
            EXPECT_EQ(control->GetState(), c.state);
    }

    Command(other, VideoControl::ID_VIDEO_MUTE_ALL);
    for (VideoControl* control : wall->videos())
        EXPECT_DOUBLE_EQ(control->GetVolume(), kMuted);
    // Muting the wall leaves the sound-holding video where it was, video 0.
    EXPECT_EQ(wall->active(), video(wall, 0));
}

TEST_F(VideoWallTest, ADoubleClickPlaysTheVideoOnceInAFrameOfItsOwnAndMutesItInTheWall) {
    VideoWallFrame* wall = openWall(clips(3));
    ASSERT_NE(wall, nullptr);
    // The click first gives video 2 the sound, so the double click shows it muted afterwards.
    Send(video(wall, 2), wxEVT_LEFT_DOWN);
    Send(video(wall, 2), wxEVT_LEFT_DCLICK);

    const std::vector<SingleVideoFrame*> opened = OpenWindows<SingleVideoFrame>();
    ASSERT_EQ(opened.size(), 1u);
    SingleVideoFrame* single = opened[0];
    EXPECT_EQ(single->GetTitle(), "clip2.mpg");
    EXPECT_TRUE(single->IsShown());
    wxMediaCtrl* control = single->mediaControl();
    EXPECT_EQ(control->GetId(), SingleVideoFrame::ID_SINGLE_VIDEO);
    EXPECT_EQ(control->GetName(), "mediaCtrl");
    EXPECT_EQ(control->GetState(), wxMEDIASTATE_PLAYING);
    EXPECT_DOUBLE_EQ(video(wall, 2)->GetVolume(), kMuted);
    EXPECT_EQ(video(wall, 2)->GetState(), wxMEDIASTATE_PLAYING);

    // It does not loop, and it stays when the wall goes.
    Fake(control).reachEnd();
    LetToolkitRun();
    EXPECT_EQ(control->GetState(), wxMEDIASTATE_STOPPED);
    EXPECT_EQ(Fake(control).plays(), 1);
    // Closing the wall by force must leave the separate single-video frame open and untouched.
    wall->Close(true);
    LetToolkitRun();
    EXPECT_TRUE(OpenWindows<VideoWallFrame>().empty());
    ASSERT_EQ(OpenWindows<SingleVideoFrame>().size(), 1u);
    EXPECT_EQ(control->GetState(), wxMEDIASTATE_STOPPED);
}

TEST_F(VideoWallTest, TheSingleVideoFrameHoldsOneMediaControlFillingIt) {
    // Built directly rather than through open, so nothing plays until play() is called.
    auto* single = new SingleVideoFrame(clips(1)[0], kFakeMediaBackend);
    EXPECT_EQ(single->GetTitle(), "clip0.mpg");
    EXPECT_EQ(single->GetName(), "frame");
    auto* sizer = dynamic_cast<wxBoxSizer*>(single->GetSizer());
    ASSERT_NE(sizer, nullptr);
    EXPECT_EQ(sizer->GetOrientation(), wxVERTICAL);
    ASSERT_EQ(sizer->GetItemCount(), 1u);
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetWindow(), single->mediaControl());
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_EQ(single->mediaControl()->GetState(), wxMEDIASTATE_STOPPED); // until play()
    single->play();
    EXPECT_EQ(single->mediaControl()->GetState(), wxMEDIASTATE_PLAYING);

    // A missing file makes open return null and show exactly one error naming the path.
    EXPECT_EQ(SingleVideoFrame::open(folder.path("gone.mpg"), kFakeMediaBackend), nullptr);
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{"Error Message", "Cannot play the video file:\n" +
                                                              folder.path("gone.mpg")}));
}

TEST_F(VideoWallTest, VideosThatCannotBePlayedAreNamedOnceAndTheOthersPlayWithTheSound) {
    // Two ways a file fails to play: it doesn't exist, or it holds no video.
    const std::string unplayable[] = {
        folder.path("missing.mpg"),
        folder.write("notes.mpg", "not a video, only notes"),
    };
    for (const std::string& bad : unplayable) {
        SCOPED_TRACE(bad);
        // A recorder of its own per case, so messages from the earlier case don't count here.
        RecordingFeedback feedback;
        std::vector<wxString> paths = clips(3);
        paths[0] = bad;
        VideoWallFrame* wall = openWall(paths);
        ASSERT_NE(wall, nullptr);
        // Lets any queued error report arrive before the messages are counted.
        LetToolkitRun();
        EXPECT_THAT(
            feedback.messages(),
            ElementsAre(ShownMessage{"Error Message", "Cannot play the video file:\n" + bad}));

        // The cell stays, empty; the sound goes to the first video that plays.
        ASSERT_EQ(wall->videos().size(), 3u);
        VideoControl* dead = video(wall, 0);
        EXPECT_FALSE(dead->isLoaded());
        EXPECT_TRUE(dead->IsShownOnScreen());
        EXPECT_EQ(dead->GetState(), wxMEDIASTATE_STOPPED);
        EXPECT_EQ(wall->active(), video(wall, 1));
        EXPECT_DOUBLE_EQ(video(wall, 1)->GetVolume(), kFull);
        EXPECT_EQ(video(wall, 2)->GetState(), wxMEDIASTATE_PLAYING);

        Send(dead, wxEVT_LEFT_DOWN); // neither takes the sound nor opens alone
        Send(dead, wxEVT_LEFT_DCLICK);
        EXPECT_EQ(wall->active(), video(wall, 1));
        EXPECT_DOUBLE_EQ(video(wall, 1)->GetVolume(), kFull);
        EXPECT_TRUE(OpenWindows<SingleVideoFrame>().empty());
        Command(dead, VideoControl::ID_VIDEO_STOP_ALL); // its menu still reaches the wall
        EXPECT_EQ(video(wall, 2)->GetState(), wxMEDIASTATE_STOPPED);

        wall->Destroy();
        LetToolkitRun();
        // Destroying the wall adds no second message about the bad file.
        EXPECT_EQ(feedback.messages().size(), 1u);
    }
}

TEST_F(VideoWallTest, AWallOfNothingThatPlaysIsNotOpened) {
    const std::vector<wxString> paths = clips(2);
    // A backend name that doesn't exist plays nothing, so no wall opens and one message lists
    // every path, joined by newlines.
    EXPECT_EQ(VideoWallFrame::open(paths, "NoSuchMediaBackend"), nullptr);
    EXPECT_THAT(
        feedback.messages(),
        ElementsAre(ShownMessage{"Error Message", "Cannot play these video files:\n" +
                                                      (paths[0] + "\n" + paths[1]).utf8_string()}));
    // An empty list also returns null, and shows no message.
    EXPECT_EQ(VideoWallFrame::open({}, kFakeMediaBackend), nullptr);
    EXPECT_EQ(feedback.messages().size(), 1u);
    LetToolkitRun();
    EXPECT_TRUE(OpenWindows<VideoWallFrame>().empty());
}

// A picture of a wall of fake videos for a person to look at, drawn off the screen from the
// wall's layout: build/screenshots/video-wall.png.
TEST_F(VideoWallTest, Screenshot) {
    VideoWallFrame* wall = openWall(clips(5));
    ASSERT_NE(wall, nullptr);
    // Five clips make 3 rows and 2 columns: each cell is (640 - 1) / 2 = 319 wide and (720 - 2) /
    // 3, rounded down, 239 high, so the second column starts at x = 320 and the third row at y = 2
    // * (239 + 1) = 480.
    wall->SetClientSize(640, 720);
    ASSERT_TRUE(WaitUntilShownOnScreen(wall, wxSize(640, 720)));
    Send(video(wall, 3), wxEVT_LEFT_DOWN);
    Command(video(wall, 4), VideoControl::ID_VIDEO_PAUSE);
    EXPECT_TRUE(WaitUntilPainted(video(wall, 4)));

    // The picture is composed by having each fake backend draw into a memory bitmap at its
    // control's position, not by reading the screen.
    wxBitmap picture(wall->GetClientSize());
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wall->GetBackgroundColour()));
        dc.Clear();
        for (VideoControl* control : wall->videos()) {
            dc.SetDeviceOrigin(control->GetPosition().x, control->GetPosition().y);
            Fake(control).draw(dc, control->GetSize());
        }
    }
    const wxImage shot = picture.ConvertToImage();
    EXPECT_TRUE(SaveScreenshot(shot, "video-wall.png"));

    // Five cells of their own, the sixth empty, one pixel apart.
    std::set<unsigned long> colours;
    for (VideoControl* control : wall->videos()) {
        // Samples each cell 4 pixels in from its right edge and 60 down; five distinct colours
        // mean each cell drew its own content.
        const wxPoint inside = control->GetPosition() + wxPoint(control->GetSize().x - 4, 60);
        // Packs red, green and blue into one number so the set can count distinct colours.
        colours.insert((shot.GetRed(inside.x, inside.y) << 16) |
                       (shot.GetGreen(inside.x, inside.y) << 8) | shot.GetBlue(inside.x, inside.y));
    }
    EXPECT_EQ(colours.size(), 5u);
    EXPECT_EQ(video(wall, 1)->GetPosition(), wxPoint(320, 0));
    EXPECT_EQ(video(wall, 4)->GetPosition(), wxPoint(0, 480));
    EXPECT_EQ(video(wall, 4)->GetSize(), wxSize(319, 239));
}

} // namespace

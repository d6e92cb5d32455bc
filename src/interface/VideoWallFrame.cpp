/*
 * These methods lay the videos out in a near-square grid with one VideoControl per path, kept in
 * videos_ in path order. open builds the frame and destroys it again when no file loaded.
 * Otherwise it shows the frame, starts playback and reports the files that could not play. active_
 * points at the video that has the sound: startPlayback sets it to the first loaded video, and
 * setActive moves it when a cell is clicked.
 */
#include "interface/VideoWallFrame.h"

#include "interface/MediaFiles.h"
#include "interface/VideoControl.h"

#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

VideoWallFrame::GridShape VideoWallFrame::gridShape(int count) {
    // For example, 5 videos give 3 rows and ceil(5/3) = 2 columns, while 4 videos give 2 by 2.
    const int rows = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int columns = static_cast<int>(std::ceil(static_cast<double>(count) / rows));
    return {rows, columns};
}

VideoWallFrame::VideoWallFrame(const std::vector<wxString>& paths, const wxString& backend)
    : wxFrame(nullptr, wxID_ANY, paths.front(), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame") {
    const GridShape shape = gridShape(static_cast<int>(paths.size()));
    grid_ = new wxGridSizer(shape.rows, shape.columns, 1, 1);
    SetSizer(grid_);
    for (size_t i = 0; i < paths.size(); ++i) {
        auto* video =
            new VideoControl(this, ID_VIDEO_BASE + static_cast<int>(i), paths[i], backend);
        videos_.push_back(video);
        grid_->Add(video, 1, wxEXPAND);
    }
}

VideoWallFrame* VideoWallFrame::open(const std::vector<wxString>& paths, const wxString& backend) {
    // The empty list is turned away here, before the constructor would read paths.front().
    if (paths.empty())
        return nullptr;
    auto* wall = new VideoWallFrame(paths, backend);
    const std::vector<wxString> unplayable = wall->unplayableFiles();
    // When no file loaded, no frame is shown and the failure is reported instead.
    if (unplayable.size() == paths.size()) {
        wall->Destroy();
        ReportUnplayableVideos(unplayable);
        return nullptr;
    }
    wall->Show();
    wall->startPlayback();
    if (!unplayable.empty())
        ReportUnplayableVideos(unplayable);
    return wall;
}

std::vector<wxString> VideoWallFrame::unplayableFiles() const {
    std::vector<wxString> files;
    for (const VideoControl* video : videos_) {
        if (!video->isLoaded())
            files.push_back(video->fileName());
    }
    return files;
}

void VideoWallFrame::startPlayback() {
    for (VideoControl* video : videos_) {
        // Every video is started muted. The first one that loaded then gets the sound, so with
        // paths A (unplayable), B and C, B plays aloud.
        video->play();
        video->mute();
    }
    const auto first = std::find_if(videos_.begin(), videos_.end(),
                                    [](const VideoControl* video) { return video->isLoaded(); });
    if (first == videos_.end())
        return;
    active_ = *first;
    active_->unmute();
}

void VideoWallFrame::setActive(VideoControl* video) {
    // Clicking the video that already has the sound leaves it as it is.
    if (active_ && active_ != video) {
        active_->mute();
        active_->SetPlaybackRate(kInactiveRate);
    }
    active_ = video;
}

void VideoWallFrame::muteAll() {
    for (VideoControl* video : videos_)
        video->mute();
}

void VideoWallFrame::playAll() {
    for (VideoControl* video : videos_)
        video->play();
}

void VideoWallFrame::pauseAll() {
    for (VideoControl* video : videos_)
        video->pause();
}

void VideoWallFrame::stopAll() {
    for (VideoControl* video : videos_)
        video->stop();
}

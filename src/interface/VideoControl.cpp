/*
 * Each cell of a video wall is one media control built around the file it was given. The
 * constructor lets CreateMediaControl load the file, records whether that worked in loaded_, and
 * then fills the popup menu. play, pause and stop record in keepPlaying_ whether the video should
 * keep running, and OnMediaStop reads that flag to restart the clip when it ends. A left click
 * hands the sound to this cell through the wall's setActive, and the menu's "all" entries are
 * passed on to the wall.
 */
#include "interface/VideoControl.h"

#include "interface/MediaFiles.h"
#include "interface/SingleVideoFrame.h"
#include "interface/VideoWallFrame.h"

VideoControl::VideoControl(VideoWallFrame* wall, wxWindowID id, const wxString& path,
                           const wxString& backend)
    : wall_(*wall), fileName_(path), backend_(backend) {
    // The click handlers and the wall's unplayableFiles read loaded_ to tell cells that have a
    // video apart from cells that do not.
    loaded_ = CreateMediaControl(*this, wall, id, path, backend);
    buildPopupMenu();
}

void VideoControl::buildPopupMenu() {
    // Each id here is matched by an EVT_MENU entry in the event table below. For example,
    // ID_VIDEO_PAUSE_ALL reaches OnPauseAll, which passes it on to the wall.
    popupMenu_.Append(ID_VIDEO_UNMUTE, "UnMute", "");
    popupMenu_.Append(ID_VIDEO_MUTE, "Mute", "");
    popupMenu_.Append(ID_VIDEO_PAUSE, "Pause", "");
    popupMenu_.Append(ID_VIDEO_PLAY, "Play", "");
    popupMenu_.Append(ID_VIDEO_STOP, "Stop", "");
    popupMenu_.Append(ID_VIDEO_PAUSE_ALL, "Pause all", "");
    popupMenu_.Append(ID_VIDEO_PLAY_ALL, "Play all", "");
    popupMenu_.Append(ID_VIDEO_STOP_ALL, "Stop all", "");
    popupMenu_.Append(ID_VIDEO_MUTE_ALL, "Mute all", "");
}

void VideoControl::play() {
    // The flag is set before Play, so the stop events raised at the end of the clip find it set
    // and start the clip again.
    keepPlaying_ = true;
    Play();
}

void VideoControl::pause() {
    keepPlaying_ = false;
    Pause();
}

void VideoControl::stop() {
    // The flag is cleared before Stop, so the media-stop event that Stop raises does not restart
    // the video in OnMediaStop.
    keepPlaying_ = false;
    Stop();
}

// A cell without a video neither takes the sound nor opens alone; its menu still reaches the
// wall.
void VideoControl::OnLeftDown(wxMouseEvent& event) {
    // Skip lets the default handling of the click go on, even for a cell without a video.
    event.Skip();
    if (!loaded_)
        return;
    // setActive mutes the video that had the sound and speeds it up. This video then gets full
    // volume and normal speed back, which undoes that if it was sped up earlier.
    wall_.setActive(this);
    SetVolume(kFullVolume);
    SetPlaybackRate(kNormalRate);
}

void VideoControl::OnRightDown(wxMouseEvent& event) {
    PopupMenu(&popupMenu_, event.GetPosition());
}

// The video stays in the wall, playing on muted, while it plays in its own frame.
void VideoControl::OnLeftDClick(wxMouseEvent&) {
    if (loaded_ && SingleVideoFrame::open(fileName_, backend_))
        mute();
}

void VideoControl::OnMediaStop(wxMediaEvent&) {
    // The clip's end raises several events. After the first one restarts the video, it is already
    // playing, so the later events do not call Play again.
    if (keepPlaying_ && GetState() != wxMEDIASTATE_PLAYING)
        Play();
}

void VideoControl::OnPauseAll(wxCommandEvent&) {
    // This acts on every cell of the wall, including cells that failed to load.
    wall_.pauseAll();
}

void VideoControl::OnPlayAll(wxCommandEvent&) {
    wall_.playAll();
}

void VideoControl::OnStopAll(wxCommandEvent&) {
    wall_.stopAll();
}

void VideoControl::OnMuteAll(wxCommandEvent&) {
    wall_.muteAll();
}

// The event table, laid out by hand.
// clang-format off
wxBEGIN_EVENT_TABLE(VideoControl, wxMediaCtrl)
    EVT_LEFT_DOWN(VideoControl::OnLeftDown)
    EVT_RIGHT_DOWN(VideoControl::OnRightDown)
    EVT_LEFT_DCLICK(VideoControl::OnLeftDClick)
    EVT_MEDIA_STOP(wxID_ANY, VideoControl::OnMediaStop)
    EVT_MEDIA_FINISHED(wxID_ANY, VideoControl::OnMediaStop)
    EVT_MENU(VideoControl::ID_VIDEO_UNMUTE, VideoControl::OnUnmute)
    EVT_MENU(VideoControl::ID_VIDEO_MUTE, VideoControl::OnMute)
    EVT_MENU(VideoControl::ID_VIDEO_PAUSE, VideoControl::OnPause)
    EVT_MENU(VideoControl::ID_VIDEO_PLAY, VideoControl::OnPlay)
    EVT_MENU(VideoControl::ID_VIDEO_STOP, VideoControl::OnStop)
    EVT_MENU(VideoControl::ID_VIDEO_PAUSE_ALL, VideoControl::OnPauseAll)
    EVT_MENU(VideoControl::ID_VIDEO_PLAY_ALL, VideoControl::OnPlayAll)
    EVT_MENU(VideoControl::ID_VIDEO_STOP_ALL, VideoControl::OnStopAll)
    EVT_MENU(VideoControl::ID_VIDEO_MUTE_ALL, VideoControl::OnMuteAll)
wxEND_EVENT_TABLE()

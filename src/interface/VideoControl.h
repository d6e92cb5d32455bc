#pragma once

#include <wx/mediactrl.h>
#include <wx/menu.h>

class VideoWallFrame;

// Volumes and rates of the videos of a wall: one video has the sound, the others are turned
// down to a whisper rather than to nothing, and a video that loses the sound runs fast.
constexpr double kFullVolume = 1.0;
constexpr double kMutedVolume = 0.00001;
constexpr double kNormalRate = 1.0;
constexpr double kInactiveRate = 2.0;

// One video of a wall. It loops while it is meant to play, takes the sound when it is clicked,
// opens alone in a SingleVideoFrame on a double click, and offers a popup menu for itself and
// for the whole wall.
//
// Looping: the end of a clip raises a media-stop, a media-finished and another media-stop event,
// and a Stop that the user asks for raises a media-stop event too. The control therefore
// remembers what it was last asked to do: after play(), any of these events that finds the video
// not playing starts it again; pause() and stop() end that, so the user's Stop holds until the
// next play().
class VideoControl : public wxMediaCtrl {
public:
    enum {
        ID_VIDEO_UNMUTE = 11,
        ID_VIDEO_MUTE = 12,
        ID_VIDEO_PAUSE = 13,
        ID_VIDEO_PLAY = 14,
        ID_VIDEO_STOP = 15,
        ID_VIDEO_PLAY_ALL = 16,
        ID_VIDEO_STOP_ALL = 17,
        ID_VIDEO_PAUSE_ALL = 18,
        ID_VIDEO_MUTE_ALL = 19,
    };

    // A cell of `wall` playing the file through the named backend; a file that cannot be
    // played leaves the cell without a picture.
    VideoControl(VideoWallFrame* wall, wxWindowID id, const wxString& path,
                 const wxString& backend);

    const wxString& fileName() const { return fileName_; }
    bool isLoaded() const { return loaded_; }
    wxMenu& popupMenu() { return popupMenu_; }

    void play();
    void pause();
    void stop();
    void mute() { SetVolume(kMutedVolume); }
    void unmute() { SetVolume(kFullVolume); }

private:
    void buildPopupMenu();

    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnMediaStop(wxMediaEvent& event);
    void OnUnmute(wxCommandEvent&) { unmute(); }
    void OnMute(wxCommandEvent&) { mute(); }
    void OnPause(wxCommandEvent&) { pause(); }
    void OnPlay(wxCommandEvent&) { play(); }
    void OnStop(wxCommandEvent&) { stop(); }
    void OnPauseAll(wxCommandEvent& event);
    void OnPlayAll(wxCommandEvent& event);
    void OnStopAll(wxCommandEvent& event);
    void OnMuteAll(wxCommandEvent& event);

    VideoWallFrame& wall_;
    wxString fileName_;
    wxString backend_;
    bool loaded_ = false;
    bool keepPlaying_ = false;
    wxMenu popupMenu_;

    wxDECLARE_EVENT_TABLE();
};

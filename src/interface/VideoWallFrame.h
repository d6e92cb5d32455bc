#pragma once

#include <wx/frame.h>

#include <vector>

class VideoControl;
class wxGridSizer;

// Videos playing all at once in a grid, each in a VideoControl that loops. One video at a time
// has the sound (the active one); the others are muted. A wall lives until the user closes it.
class VideoWallFrame : public wxFrame {
public:
    // Rows and columns for a number of videos: as many rows as the square root rounded up, and
    // the columns that they need.
    struct GridShape {
        int rows;
        int columns;
    };
    static GridShape gridShape(int count);

    // The window id of the video of file i is ID_VIDEO_BASE + i.
    enum { ID_VIDEO_BASE = 1000 };

    // A new wall on the screen playing the files through the named backend, titled with the
    // first path; a message names the files that cannot be played. No wall (nullptr) for no
    // files, nor when none of them can be played.
    static VideoWallFrame* open(const std::vector<wxString>& paths, const wxString& backend);

    // Starts every video, muted, and gives the sound to the first one that plays.
    void startPlayback();
    // Takes the sound from the active video, which plays on muted at double speed; the caller
    // gives `video` the sound.
    void setActive(VideoControl* video);
    // The same on every video, in order; the active video stays the active one.
    void muteAll();
    void playAll();
    void pauseAll();
    void stopAll();

    const std::vector<VideoControl*>& videos() const { return videos_; }
    VideoControl* active() const { return active_; }
    wxGridSizer* grid() const { return grid_; }

private:
    VideoWallFrame(const std::vector<wxString>& paths, const wxString& backend);
    std::vector<wxString> unplayableFiles() const;

    std::vector<VideoControl*> videos_; // child windows, owned by the toolkit
    wxGridSizer* grid_;
    VideoControl* active_ = nullptr;
};

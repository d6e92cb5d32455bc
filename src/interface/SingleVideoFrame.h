#pragma once

#include <wx/frame.h>

class wxMediaCtrl;

// One video alone in a frame of its own, titled with the file's name; it plays once. It lives
// until the user closes it, whatever becomes of the wall that opened it.
class SingleVideoFrame : public wxFrame {
public:
    enum { ID_SINGLE_VIDEO = 501 };

    // The frame with its media control on the file, not shown yet.
    SingleVideoFrame(const wxString& path, const wxString& backend);

    // A new frame on the screen playing the file, or, when the file cannot be played, a
    // message saying so and no frame (nullptr).
    static SingleVideoFrame* open(const wxString& path, const wxString& backend);

    void play();
    wxMediaCtrl* mediaControl() const { return mediaControl_; }
    bool isLoaded() const { return loaded_; }

private:
    wxMediaCtrl* mediaControl_;
    bool loaded_;
};

#pragma once

#include <wx/string.h>

#include <vector>

class wxMediaCtrl;
class wxWindow;

// The media backend that plays the videos here.
extern const wxString kVideoBackend;

// Creates `control` as a child of `parent` (no style, the name "mediaCtrl") playing through the
// named backend, and loads the file into it. False when the file cannot be played; the window
// exists all the same, without a picture, and the control's operations then do nothing.
bool CreateMediaControl(wxMediaCtrl& control, wxWindow* parent, wxWindowID id, const wxString& path,
                        const wxString& backend);

// One message naming the video files that cannot be played.
void ReportUnplayableVideos(const std::vector<wxString>& paths);

#include "interface/MediaFiles.h"

#include "basic/Feedback.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mediactrl.h>

const wxString kVideoBackend = wxMEDIABACKEND_GSTREAMER;

bool CreateMediaControl(wxMediaCtrl& control, wxWindow* parent, wxWindowID id, const wxString& path,
                        const wxString& backend) {
    // The file is loaded after the control is made, not by Create: a failed load inside Create
    // deletes the backend while its window stays behind. A missing file is not handed to the
    // backend at all, and the backend's own complaints give way to one message of ours.
    wxLogNull quiet;
    control.Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, backend,
                   wxDefaultValidator, "mediaCtrl");
    if (!control.GetHandle()) // no such backend: an empty window keeps the place
        control.wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "mediaCtrl");
    return wxFileExists(path) && control.Load(path);
}

void ReportUnplayableVideos(const std::vector<wxString>& paths) {
    std::string text =
        paths.size() == 1 ? "Cannot play the video file:" : "Cannot play these video files:";
    for (const wxString& path : paths)
        text += "\n" + path.utf8_string();
    ShowMessage("Error Message", text);
}

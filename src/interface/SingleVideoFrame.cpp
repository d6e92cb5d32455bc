/*
 * Puts one media control in a frame: the constructor creates it on the file and records whether
 * the file loaded, and open either shows and plays that frame or destroys it and reports the file.
 */
#include "interface/SingleVideoFrame.h"

#include "interface/MediaFiles.h"
#include "interface/WindowTitle.h"

#include <wx/mediactrl.h>
#include <wx/sizer.h>

SingleVideoFrame::SingleVideoFrame(const wxString& path, const wxString& backend)
    : wxFrame(nullptr, wxID_ANY, path, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame") {
    SetTitle(FileNameTitle(path));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    mediaControl_ = new wxMediaCtrl;
    loaded_ = CreateMediaControl(*mediaControl_, this, ID_SINGLE_VIDEO, path, backend);
    sizer->Add(mediaControl_, 1, wxEXPAND);
}

SingleVideoFrame* SingleVideoFrame::open(const wxString& path, const wxString& backend) {
    auto* frame = new SingleVideoFrame(path, backend);
    // A frame whose file did not load is destroyed before it is ever shown.
    if (!frame->isLoaded()) {
        frame->Destroy();
        ReportUnplayableVideos({path});
        return nullptr;
    }
    frame->Show();
    frame->play();
    return frame;
}

void SingleVideoFrame::play() {
    mediaControl_->Play();
}

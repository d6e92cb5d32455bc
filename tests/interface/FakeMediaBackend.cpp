/*
 * A wxMediaBackend for tests that plays nothing. It loads any readable file that does not begin
 * with "not a video", and keeps the state, volume, rate and play count. It queues the media events
 * a player would and paints a coloured rectangle with the file name and state. A registry maps
 * each wxMediaCtrl to its backend, so tests can find it with of() and call reachEnd().
 */
#include "FakeMediaBackend.h"

#include <wx/dcclient.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <map>

wxIMPLEMENT_DYNAMIC_CLASS(FakeMediaBackend, wxMediaBackend);

const wxString kFakeMediaBackend = "FakeMediaBackend";

namespace {

std::map<wxMediaCtrl*, FakeMediaBackend*>& Backends() {
    // The registry gets an entry in CreateControl and loses it in the destructor.
    static std::map<wxMediaCtrl*, FakeMediaBackend*> backends;
    return backends;
}

bool LooksLikeAVideo(const wxString& fileName) {
    wxFFile file(fileName, "rb");
    char start[11] = {};
    // A file shorter than 11 bytes counts as a video; only a file that opens and begins with
    // exactly those 11 bytes is refused.
    return file.IsOpened() && !(file.Read(start, 11) == 11 && wxString(start, 11) == "not a video");
}

} // namespace

FakeMediaBackend::~FakeMediaBackend() {
    Backends().erase(m_ctrl);
}

FakeMediaBackend* FakeMediaBackend::of(wxMediaCtrl* control) {
    const auto found = Backends().find(control);
    return found == Backends().end() ? nullptr : found->second;
}

bool FakeMediaBackend::CreateControl(wxControl* control, wxWindow* parent, wxWindowID id,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name) {
    // The qualified call creates the plain control window rather than going through wxMediaCtrl's
    // own Create.
    if (!control->wxControl::Create(parent, id, pos, size, style, validator, name))
        return false;
    m_ctrl = wxStaticCast(control, wxMediaCtrl);
    Backends()[m_ctrl] = this;
    m_ctrl->Bind(wxEVT_PAINT, &FakeMediaBackend::OnPaint, this);
    return true;
}

bool FakeMediaBackend::Load(const wxString& fileName) {
    if (!LooksLikeAVideo(fileName))
        return false;
    fileName_ = fileName;
    state_ = wxMEDIASTATE_STOPPED;
    return true;
}

bool FakeMediaBackend::Play() {
    state_ = wxMEDIASTATE_PLAYING;
    // plays_ counts every Play call, including ones made while already playing.
    ++plays_;
    QueuePlayEvent();
    m_ctrl->Refresh();
    return true;
}

bool FakeMediaBackend::Pause() {
    state_ = wxMEDIASTATE_PAUSED;
    QueuePauseEvent();
    m_ctrl->Refresh();
    return true;
}

bool FakeMediaBackend::Stop() {
    state_ = wxMEDIASTATE_STOPPED;
    QueueStopEvent();
    m_ctrl->Refresh();
    return true;
}

bool FakeMediaBackend::SetVolume(double volume) {
    volume_ = volume;
    m_ctrl->Refresh();
    return true;
}

bool FakeMediaBackend::SetPlaybackRate(double rate) {
    rate_ = rate;
    return true;
}

void FakeMediaBackend::reachEnd() {
    // If a handler vetoes the stop event, the state stays as it was and no event is queued.
    if (!SendStopEvent())
        return;
    state_ = wxMEDIASTATE_STOPPED;
    // Finished is queued before stop, so handlers see them in that order.
    QueueEvent(wxEVT_MEDIA_FINISHED);
    QueueStopEvent();
}

void FakeMediaBackend::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(m_ctrl);
    draw(dc, m_ctrl->GetClientSize());
}

void FakeMediaBackend::draw(wxDC& dc, wxSize size) const {
    static const wxColour palette[] = {
        wxColour(200, 60, 50),  wxColour(60, 150, 70),  wxColour(50, 90, 190),
        wxColour(210, 160, 40), wxColour(140, 70, 170), wxColour(40, 160, 170),
    };
    // Keeps the index in 0..5 even for negative ids: -7 % 6 is -1, plus 6 gives 5, and % 6 leaves
    // 5.
    const int colour = (m_ctrl->GetId() % 6 + 6) % 6;
    // Without a loaded file the control is plain black with no text.
    dc.SetBrush(wxBrush(fileName_.empty() ? *wxBLACK : palette[colour]));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), size);
    if (fileName_.empty())
        return;
    // Indexed by state_, in wx's order: stopped 0, paused 1, playing 2.
    static const char* const states[] = {"stopped", "paused", "playing"};
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxFileName(fileName_).GetFullName(), 6, 6);
    dc.DrawText(wxString::Format("%s, volume %g", states[state_], volume_), 6, 24);
}

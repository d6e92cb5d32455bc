#pragma once

#include <wx/mediactrl.h>

// A media backend for the tests, registered with the toolkit under kFakeMediaBackend: it
// decodes nothing, loads any file that exists unless the file starts with "not a video", keeps
// the state, volume and rate that it is given and paints its control in a colour of its own
// with the file's name, state and volume. reachEnd() plays the end of a clip as the platform's
// backend raises it: a media-stop event at once, then, once stopped, media-finished and
// media-stop events queued.
class FakeMediaBackend : public wxMediaBackendCommonBase {
public:
    FakeMediaBackend() { m_ctrl = nullptr; }
    ~FakeMediaBackend() override;

    // The fake behind a control, or nullptr when it has none.
    static FakeMediaBackend* of(wxMediaCtrl* control);

    bool CreateControl(wxControl* control, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style, const wxValidator& validator,
                       const wxString& name) override;
    bool Load(const wxString& fileName) override;
    bool Play() override;
    bool Pause() override;
    bool Stop() override;
    wxMediaState GetState() override { return state_; }
    double GetVolume() override { return volume_; }
    bool SetVolume(double volume) override;
    double GetPlaybackRate() override { return rate_; }
    bool SetPlaybackRate(double rate) override;
    wxSize GetVideoSize() const override { return wxSize(160, 120); }

    void reachEnd();
    int plays() const { return plays_; }
    // The control's picture, as its paint shows it.
    void draw(wxDC& dc, wxSize size) const;

    wxDECLARE_DYNAMIC_CLASS(FakeMediaBackend);

private:
    void OnPaint(wxPaintEvent& event);

    wxString fileName_;
    wxMediaState state_ = wxMEDIASTATE_STOPPED;
    double volume_ = 1.0;
    double rate_ = 1.0;
    int plays_ = 0;
};

extern const wxString kFakeMediaBackend;

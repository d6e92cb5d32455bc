#include "basic/gui/WindowFeedback.h"

#include <wx/msgdlg.h>

#include <algorithm>

namespace {

// Texts are UTF-8 in the core; anything else (a path in a legacy encoding) is
// still shown rather than dropped.
wxString ToWx(const std::string& text) {
    return wxString(text.c_str(), wxConvWhateverWorks, text.size());
}

} // namespace

void WindowFeedback::startProgress(const std::string& title, const std::string& message,
                                   int maximum) {
    endProgress();
    progress_ = new wxProgressDialog(ToWx(title), ToWx(message), maximum, nullptr,
                                     wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    progress_->SetSize(200, 400, 600, 200);
    progress_->Show();
    shownValue_ = 0;
    shownMessage_ = message;
    shownAt_ = std::chrono::steady_clock::now();
}

bool WindowFeedback::updateProgress(int value, const std::string& message) {
    if (!progress_)
        return true;
    // The toolkit asserts on a value outside its range; a caller's overshoot
    // shows as a full bar instead.
    const int clamped = std::clamp(value, 0, progress_->GetRange());
    const auto now = std::chrono::steady_clock::now();
    if (clamped == shownValue_ && message == shownMessage_ && now - shownAt_ < kShownEvery)
        return !progress_->WasCancelled();
    shownValue_ = clamped;
    shownMessage_ = message;
    shownAt_ = now;
    return progress_->Update(clamped, ToWx(message));
}

void WindowFeedback::endProgress() {
    // Deleted at once rather than at the next idle time, so that the windows it
    // disabled take input again before the caller goes on.
    delete progress_.get();
    progress_ = nullptr;
}

void WindowFeedback::showMessage(const std::string& caption, const std::string& message) {
    wxMessageDialog dialog(nullptr, ToWx(message), ToWx(caption), wxOK | wxICON_NONE);
    dialog.ShowModal();
}

void InstallWindowFeedback() {
    static WindowFeedback windows;
    InstallFeedback(&windows);
}

#pragma once

#include <wx/frame.h>

class DataManager;
class ModeManager;

// The base of the program's own frames that talk to the two managers. The creator sets both
// right after construction, so nothing may use them while the frame is being built.
class AppFrame : public wxFrame {
public:
    AppFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
             int height);

    void setModeManager(ModeManager* modeManager) { modeManager_ = modeManager; }
    void setDataManager(DataManager* dataManager) { dataManager_ = dataManager; }
    ModeManager* modeManager() const { return modeManager_; }
    DataManager* dataManager() const { return dataManager_; }

private:
    ModeManager* modeManager_ = nullptr;
    DataManager* dataManager_ = nullptr;
};

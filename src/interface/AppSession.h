#pragma once

#include <memory>

class DataManager;
class MainFrame;
class ModeManager;

// The objects that live for the whole run: start() makes the mode manager, the data manager
// and the main frame, links them, attaches the VaR display to the main canvas and shows the
// main frame, with progress and messages shown in the toolkit's dialogs; stop() deletes the
// data manager (closing its dataset), then the mode manager (deleting its displays). The main frame
// belongs to the toolkit, which destroys it when it is closed; it is not used after that.
class AppSession {
public:
    AppSession();
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    void start();
    void stop();

    ModeManager* modeManager() const { return modeManager_.get(); }
    DataManager* dataManager() const { return dataManager_.get(); }
    MainFrame* mainFrame() const { return mainFrame_; }

private:
    std::unique_ptr<ModeManager> modeManager_;
    std::unique_ptr<DataManager> dataManager_;
    MainFrame* mainFrame_ = nullptr;
};

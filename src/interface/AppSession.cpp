/*
 * Installs process-wide services (the random seed, feedback, settings, the connection dialog and
 * image support) before any manager or window exists. It then makes the managers and the main
 * frame, wires them to one another, gives the frame its control-frame makers and shows it in VaR
 * mode. stop() may run from both OnExit and the destructor; the second run finds both managers
 * already empty.
 */
#include "interface/AppSession.h"

#include "basic/UnitRandom.h"
#include "basic/gui/WindowFeedback.h"
#include "database/gui/ConnectDbDialog.h"
#include "database/gui/SavedConnection.h"
#include "display/DisplayMode.h"
#include "display/Displays.h"
#include "display/ModeManager.h"
#include "interface/ImageControlFrame.h"
#include "interface/MainFrame.h"
#include "interface/VarControlFrame.h"
#include "interface/WxImageReader.h"
#include "manager/DataManager.h"

AppSession::AppSession() = default;

AppSession::~AppSession() {
    stop();
}

void AppSession::start() {
    SeedUnitRandomFromClock();
    InstallWindowFeedback();
    InstallSettingsFile();
    InstallConnectDbDialog();
    InstallWxImageSupport();
    modeManager_ = std::make_unique<ModeManager>();
    dataManager_ = std::make_unique<DataManager>();
    mainFrame_ = new MainFrame("NURK - Orbelin", 0, 0, 700, 850);

    // Wiring waits until all three objects exist, since each is handed plain pointers to the
    // others.
    modeManager_->setDataManager(dataManager_.get());
    RegisterDisplays(*modeManager_);
    modeManager_->setWindowLinks(mainFrame_);
    dataManager_->setModeManager(modeManager_.get());
    mainFrame_->setModeManager(modeManager_.get());
    mainFrame_->setDataManager(dataManager_.get());
    mainFrame_->setImageControlFrameMaker(
        [](MainFrame& parent, const MainFrame::ControlFramePlace& place) -> ControlFrame* {
            return new ImageControlFrame(&parent, place.id, place.title, place.position.x,
                                         place.position.y, place.size.x, place.size.y);
        });
    mainFrame_->setVarControlFrameMaker(
        [](MainFrame& parent, const MainFrame::ControlFramePlace& place) -> ControlFrame* {
            return new VarControlFrame(&parent, place.id, place.title, place.position.x,
                                       place.position.y, place.size.x, place.size.y);
        });

    // Without a database the run goes on with flat files, which the main frame tells.
    dataManager_->setUseDatabase(true);
    // Called after setUseDatabase, so the frame shows the choice that was just made.
    mainFrame_->showDatabaseUse();
    dataManager_->setCooccurrenceSimilarity(true);
    // The mode is set before Show, so the frame first appears already in VaR mode.
    mainFrame_->setDisplayMode(DisplayMode::Var);
    mainFrame_->Show();
}

void AppSession::stop() {
    // Resetting an already empty pointer does nothing, which is what lets a second stop() run
    // without effect.
    dataManager_.reset();
    modeManager_.reset();
    // The dialogs go with the windows; anything reported later goes to the standard error.
    InstallFeedback(nullptr);
}

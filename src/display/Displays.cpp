#include "display/Displays.h"

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"

void RegisterDisplays(ModeManager& modeManager) {
    // VaR display
    modeManager.registerDisplay(DisplayMode::Var, [] { return std::make_unique<VarDisplay>(); });

    // image display
}

#include "display/Displays.h"

#include "display/ModeManager.h"

void RegisterDisplays(ModeManager& modeManager) {
    // VaR display

    // image display

    (void)modeManager;
}

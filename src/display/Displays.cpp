#include "display/Displays.h"

#include "display/BinDisplay.h"
#include "display/DisplayMode.h"
#include "display/ImageDisplay.h"
#include "display/ModeManager.h"

void RegisterDisplays(ModeManager& modeManager) {
    // VaR display

    // image display
    modeManager.registerDisplay(DisplayMode::Image,
                                [] { return std::make_unique<ImageDisplay>(); });

    // parallel-coordinates display

    // bin display
    modeManager.registerDisplay(DisplayMode::Bin, [] { return std::make_unique<BinDisplay>(); });

}

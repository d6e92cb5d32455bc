/*
 * Binds four display ids to factories, each a lambda that returns a new display in a
 * std::unique_ptr on every call; DisplayMode::None is left without one.
 */
#include "display/Displays.h"

#include "display/BinDisplay.h"
#include "display/DisplayMode.h"
#include "display/ImageDisplay.h"
#include "display/ModeManager.h"
#include "display/ParallelCoordinatesDisplay.h"
#include "display/VarDisplay.h"

// An id that is not registered here has no factory with the mode manager.
void RegisterDisplays(ModeManager& modeManager) {
    // VaR display
    modeManager.registerDisplay(DisplayMode::Var, [] { return std::make_unique<VarDisplay>(); });

    // image display
    modeManager.registerDisplay(DisplayMode::Image,
                                [] { return std::make_unique<ImageDisplay>(); });

    // parallel-coordinates display
    modeManager.registerDisplay(DisplayMode::ParallelCoordinates,
                                [] { return std::make_unique<ParallelCoordinatesDisplay>(); });

    // bin display
    modeManager.registerDisplay(DisplayMode::Bin, [] { return std::make_unique<BinDisplay>(); });
}

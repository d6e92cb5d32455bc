#pragma once

class ModeManager;

// Registers every display kind of the program with the mode manager, which makes each on
// its first use. Called once at start-up, after the mode manager knows the data manager.
void RegisterDisplays(ModeManager& modeManager);

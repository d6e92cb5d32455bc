#pragma once

#include "basic/Point2d.h"
#include "display/Display.h"

#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

class wxWindow;

inline std::string SampleDataset(const char* name) {
    return std::string(NURK_SOURCE_DIR) + "/data/" + name;
}

// Lets the toolkit run until the window is on screen (realized and mapped) with the client
// size asked for, if any; false after a few seconds without.
bool WaitUntilShownOnScreen(wxWindow* window, wxSize clientSize = wxDefaultSize);
// Lets the toolkit handle what is pending (paints, sizes, deletions).
void LetToolkitRun();

// A display for the canvas and window tests: it begins each frame as every display does, then
// runs `drawing`, and records the input that reaches it as texts such as "mouseDown 0".
class ProbeDisplay : public Display {
public:
    struct Input {
        std::string what;
        Point2d world;
    };

    void beginFrame() override;
    void mouseDown(Canvas* canvas, int button, Point2d world) override;
    void mouseUp(Canvas* canvas, int button, Point2d world) override;
    void mouseDoubleClick(Canvas* canvas, int button, Point2d world) override;
    void mouseMove(Canvas* canvas, Point2d world) override;

    std::function<void(Canvas&)> drawing;
    std::vector<Input> input;
    int frames = 0;
};

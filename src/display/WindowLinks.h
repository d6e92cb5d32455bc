#pragma once

#include <string>
#include <vector>

// The windows that displays call into: the control frames' selection callbacks, the image
// viewer and the video wall. The windows implement it; the mode manager holds it.
class WindowLinks {
public:
    virtual ~WindowLinks() = default;

    // The VaR control frame's; nothing happens while it is closed.
    virtual void selectSampleDimension(const std::string& name) = 0;
    virtual void selectOrderDimension(const std::string& name) = 0;
    // The image control frame's; nothing happens while it is closed.
    virtual void selectSampleImage(const std::string& name) = 0;
    // A window of its own showing the image at full size.
    virtual void openImageViewer(const std::string& imagePath) = 0;
    // A wall of looping videos; the paths are read during the call.
    virtual void openVideoWall(const std::vector<std::string>& videoPaths) = 0;
};

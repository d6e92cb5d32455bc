/*
 * Builds the orthographic bounds for a canvas from its pixel size, mode and y direction. It
 * inverts them together with the view's zoom and pan to map a window pixel back to a world point.
 */
#include "interface/grcanvas/ViewTransform.h"

#include "display/DisplayMode.h"

#include <algorithm>

DisplayProjection::DisplayProjection(DisplayMode projectionMode, bool yUp, int width, int height)
    // A canvas squeezed to nothing still gets a projection it can invert.
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // A 300-pixel-wide canvas gives a marginX of 0.1, so left is -0.1 and right 1.1.
    const float marginX = 30.0f / width_;
    const float marginY = 30.0f / height_;
    const double beyondOne =
        projectionMode == DisplayMode::ParallelCoordinates ? 4.0f * marginY : marginY;
    left_ = -marginX;
    right_ = 1.0 + marginX;
    const double low = -marginY;
    const double high = 1.0 + beyondOne;
    bottom_ = yUp ? low : high;
    top_ = yUp ? high : low;
}

Point2d DisplayProjection::windowToWorld(double x, double yFromTop,
                                         const ViewTransform& view) const {
    // Window y counts from the top, while the bounds run from bottom_ to top_.
    const double yFromBottom = height_ - yFromTop;
    const double eyeX = left_ + (right_ - left_) * x / width_;
    const double eyeY = bottom_ + (top_ - bottom_) * yFromBottom / height_;
    // Undoes (p + pan) * zoom: divide by the zoom, then subtract the pan.
    return Point2d(eyeX / view.xZoom - view.xPan, eyeY / view.yZoom - view.yPan);
}

/*
 * Outlines a glyph's box in a colour chosen by the id's role, tested in the order current, second,
 * passing the filter, so an id that is both current and second is framed red.
 */
#include "display/GlyphFrame.h"

#include "display/GlyphLayout.h"
#include "display/Painter.h"

namespace {

// Added to the glyph's depth so that its frame and its quad do not share one depth.
constexpr double kFrameDepthOffset = 0.00001;
constexpr float kFrameWidth = 1.5f;

} // namespace

void DrawGlyphFrame(Painter& painter, const GlyphLayout& layout, int id, const WorldRect& box,
                    double z) {
    if (!layout.drawFrames())
        return;
    if (id == layout.currentItem())
        painter.setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    else if (id == layout.secondItem())
        painter.setColor(Color(1.0f, 0.0f, 1.0f, 1.0f));
    else if (layout.passesFilter(id))
        painter.setColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    else
        return;
    painter.setLineWidth(kFrameWidth);
    painter.drawLineStrip({Point2d(box.x0, box.y0), Point2d(box.x1, box.y0),
                           Point2d(box.x1, box.y1), Point2d(box.x0, box.y1),
                           Point2d(box.x0, box.y0)},
                          z + kFrameDepthOffset);
}

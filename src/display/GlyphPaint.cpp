/*
 * Prepares a canvas for a frame of glyphs, then draws each glyph as a textured quad followed by
 * its frame.
 */
#include "display/GlyphPaint.h"

#include "display/Canvas.h"
#include "display/GlyphFrame.h"
#include "display/Painter.h"

void BeginGlyphPaint(Canvas& canvas, DisplayMode displayMode) {
    canvas.setProjectionMode(displayMode);
    canvas.setYDown();
    canvas.setDisplayProjection();
    canvas.setBackgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Cleared after the background colour is set, so the clear paints black.
    canvas.clear();
    Painter& painter = canvas.painter();
    painter.setDepthTest(true);
    painter.clearDepthBuffer();
    painter.setBlending(true);
}

void DrawFramedGlyph(Painter& painter, const GlyphLayout& layout, int id, TextureHandle texture,
                     double x, double y, double halfWidth, double halfHeight, double z) {
    const WorldRect box{x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
    // Set for every glyph because DrawGlyphFrame leaves the painter's colour at the frame's
    // colour.
    painter.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    painter.drawTexturedQuad(texture, box, z);
    DrawGlyphFrame(painter, layout, id, box, z);
}

#pragma once

class GlyphLayout;
class Painter;
struct WorldRect;

// The frame around a glyph's box, just in front of the glyph at depth z, when the layout
// draws frames: red for the layout's current item, magenta for its second item, green for an
// id that passes its filter, and none for any other id.
void DrawGlyphFrame(Painter& painter, const GlyphLayout& layout, int id, const WorldRect& box,
                    double z);

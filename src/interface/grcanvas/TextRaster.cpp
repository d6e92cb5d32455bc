/*
 * Turns a label string into a float RGBA texel array. It measures the text in the label font, pads
 * that size to powers of two and paints the text black on the red box colour into a bitmap of the
 * padded size. It then maps each pixel to a texel by its position and red channel.
 * LabelTextMeasure gives the same measurements, creating its scratch drawing context and setting
 * the font on the first extent call, then reusing it for later calls.
 */
#include "interface/grcanvas/TextRaster.h"

#include "display/Texture.h"
#include "interface/grcanvas/WxText.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

namespace {

// The box around the glyphs is painted in this red; the glyphs are black.
const wxColour kBoxColour(200, 0, 0);

wxFont LabelFont() {
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
}

wxSize MeasureText(const wxString& text) {
    // The 1 x 1 bitmap only gives the memory DC something selected to measure against; nothing is
    // drawn into it.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(LabelFont());
    return dc.GetTextExtent(text);
}

wxImage DrawText(const wxString& text, int width, int height) {
    wxBitmap bitmap(width, height);
    wxMemoryDC dc(bitmap);
    dc.SetFont(LabelFont());
    dc.SetBackground(wxBrush(kBoxColour));
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(kBoxColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    // Clear paints the whole padded bitmap in the box colour, so pixels beyond the text start red
    // as well as the text's own background.
    dc.Clear();
    dc.DrawText(text, 0, 0);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

void PutTexel(std::vector<float>& texels, size_t index, float r, float g, float b, float a) {
    texels[index] = r;
    texels[index + 1] = g;
    texels[index + 2] = b;
    texels[index + 3] = a;
}

} // namespace

TextRaster RasterizeText(const std::string& text, const Color& background) {
    const wxString shown = ToWxString(text);
    const wxSize extent = MeasureText(shown);
    TextRaster raster;
    raster.contentWidth = extent.GetWidth();
    raster.contentHeight = extent.GetHeight();
    raster.textureWidth = PowerOfTwoAtLeast(raster.contentWidth);
    raster.textureHeight = PowerOfTwoAtLeast(raster.contentHeight);
    const wxImage image = DrawText(shown, raster.textureWidth, raster.textureHeight);

    // Four floats per texel, rows from the top; a 128 x 16 texture, for example, holds 8192
    // floats.
    raster.texels.resize(static_cast<size_t>(raster.textureWidth) * raster.textureHeight * 4);
    for (int y = 0; y < raster.textureHeight; ++y) {
        for (int x = 0; x < raster.textureWidth; ++x) {
            const size_t index = (static_cast<size_t>(y) * raster.textureWidth + x) * 4;
            // Texels outside the measured extent ignore what was drawn there. Inside, a red value
            // above 100 splits the 200-red box from the black glyphs, so blended edge pixels count
            // as glyph once their red is 100 or less.
            if (x >= raster.contentWidth || y >= raster.contentHeight)
                PutTexel(raster.texels, index, background.r, background.g, background.b, 0.0f);
            else if (image.GetRed(x, y) > 100) // the box: no colour, transparent
                PutTexel(raster.texels, index, 1.0f, 1.0f, 1.0f, 0.0f);
            else // a glyph: shows the fragment colour, opaque
                PutTexel(raster.texels, index, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
    return raster;
}

struct LabelTextMeasure::Context {
    wxBitmap scratch{1, 1};
    wxMemoryDC dc{scratch};
};

LabelTextMeasure::LabelTextMeasure() = default;
LabelTextMeasure::~LabelTextMeasure() = default;

TextExtent LabelTextMeasure::extent(const std::string& text) {
    // The context is made on first use, so constructing a measurer needs no drawing context, and
    // the font is set once for every later text.
    if (!context_) {
        context_ = std::make_unique<Context>();
        context_->dc.SetFont(LabelFont());
    }
    // Uses the same font as MeasureText, so the width and height match RasterizeText's content
    // size for the same text.
    const wxSize extent = context_->dc.GetTextExtent(ToWxString(text));
    return TextExtent{extent.GetWidth(), extent.GetHeight()};
}

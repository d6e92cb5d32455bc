/*
 * An OpenGL canvas for the toolkit that draws a client's views with fixed-function calls and turns
 * mouse events into world points for that client. Its context is made lazily by makeCurrent, and
 * the methods that need it return early while it cannot be made, as before the window is shown. A
 * paint clears, applies the pan and zoom, lets the client draw and swaps; snapshot runs the same
 * frame and reads it back before the swap. Image textures are cached per layer and id, text
 * textures per string, with small images packed into a shared glyph atlas. Labels are drawn in
 * framebuffer pixels under a pixel projection, after which the display projection is set again.
 */
#include "interface/grcanvas/GlCanvas.h"

#include "basic/ReplacingFile.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/Primitives.h"
#include "display/QuadricSlices.h"
#include "interface/grcanvas/GlTextures.h"
#include "interface/grcanvas/TextRaster.h"
#include "interface/grcanvas/WxText.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Asked of the display; checkDepthBuffer warns when the context gets fewer bits.
constexpr int kDepthBitsWanted = 24;
// The alpha of every overlay primitive, scaling the gradient quad's alphas; nothing changes it.
constexpr float kPrimitiveAlpha = 1.0f;
// Labels shrink to fit the window down to this share of their size, then lose their end.
constexpr float kSmallestLabelScale = 0.7f;
// Appended to a label that fitLabel cuts short.
constexpr const char* kEllipsis = "\xE2\x80\xA6";
// The VaR glyphs of a file of very many dimensions share the atlas's pages beyond the first
// this many, which have textures of their own: a texture per glyph would cost more than the
// glyphs' texels.
constexpr std::size_t kMostOwnVarGlyphTextures = 1024;

// One list serves both the canvas and displayProblem's support test, so the test asks for exactly
// what the constructor requests.
wxGLAttributes CanvasAttributes() {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(kDepthBitsWanted).EndList();
    return attributes;
}

// The matrices and viewport of the current context, as GLU takes them.
struct GlMatrices {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];

    // Reads the state at construction, so it must be built with the context current and the wanted
    // matrices set; project and unproject call makeCurrent first.
    GlMatrices() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
};

// The corners of an axis-aligned rectangle in drawing order, from (x1, y1) along x first.
arr<Point2d> RectangleCorners(double x1, double x2, double y1, double y2) {
    // In this order the corners trace the edge, so GL_LINE_LOOP and GL_QUADS get an outline that
    // does not cross itself, and fillGradientQuad's strip shades from the y1 edge to the y2 edge.
    return PointList({Point2d(x1, y1), Point2d(x2, y1), Point2d(x2, y2), Point2d(x1, y2)});
}

} // namespace

// lastProjection_ starts from the client size, so windowToWorld answers before
// setDisplayProjection first runs.
GlCanvas::GlCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style, const wxString& name)
    : wxGLCanvas(parent, CanvasAttributes(), id, pos, size, style, name),
      projectionMode_(DisplayMode::Var),
      lastProjection_(DisplayMode::Var, false, GetClientSize().GetWidth(),
                      GetClientSize().GetHeight()) {
    // The canvas paints its whole area in OnPaint, so the toolkit is told not to erase the
    // background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void GlCanvas::preferX11Backend() {
    // The last argument, 0, keeps a GDK_BACKEND that the environment already sets.
    setenv("GDK_BACKEND", "x11", 0);
}

// An empty string means the canvas can draw; otherwise the message says why not.
std::string GlCanvas::displayProblem() {
    if (wxGetDisplayInfo().type != wxDisplayX11)
        return "The canvas draws with OpenGL through X11, but the window system is not X11: "
               "start the program on an X server or Xwayland with GDK_BACKEND=x11.";
    if (!IsDisplaySupported(CanvasAttributes()))
        return "The display offers no OpenGL visual with RGBA colour, double buffering and a "
               "24-bit depth buffer, so the canvas cannot draw.";
    return std::string();
}

GlCanvas::~GlCanvas() {
    // Displays may reach their canvases later, when the dataset is closed at exit.
    if (client_)
        client_->forgetCanvas(this);
    // Text textures are freed only through a context that can be made current; textTexture builds
    // none before a context exists.
    if (context_ && makeCurrent())
        clearTextTextures();
}

// Makes the context on the first call at which the window is on screen and only makes it current
// afterwards; a failure logs, drops the context and leaves the next call to try again.
bool GlCanvas::makeCurrent() {
    if (context_)
        return SetCurrent(*context_);
    // GLX needs the window realized before a context can be made current on it.
    if (!IsShownOnScreen())
        return false;
    context_ = std::make_unique<wxGLContext>(this);
    if (!context_->IsOK() || !SetCurrent(*context_)) {
        wxLogError("The OpenGL canvas could not get a rendering context.");
        context_.reset();
        return false;
    }
    // Both values describe this context, so they are read once, right after it first becomes
    // current; cacheImageTexture and textTexture compare sizes with maxTextureSize_.
    checkDepthBuffer();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    return true;
}

void GlCanvas::checkDepthBuffer() {
    glGetIntegerv(GL_DEPTH_BITS, &depthBits_);
    if (depthBits_ < kDepthBitsWanted)
        wxLogWarning("The OpenGL canvas has a %d-bit depth buffer; glyphs raised one after "
                     "another may be drawn in the wrong order.",
                     depthBits_);
}

void GlCanvas::render() {
    // A progress dialog updated during a frame (a wait for a locked database, the work of a
    // view) lets the toolkit handle a paint; the frame under way draws the whole canvas, so the
    // paint draws nothing.
    if (rendering_ || !makeCurrent())
        return;
    // The frame is drawn to the back buffer, then present shows it.
    drawFrame();
    present();
}

void GlCanvas::drawFrame() {
    // Set for the whole frame, so render and snapshot called from within it return at once.
    rendering_ = true;
    // The painter learns the desktop's scale before anything is drawn.
    painter_.setPixelScale(static_cast<float>(GetContentScaleFactor()));
    clear();
    applyViewTransform();
    // Without a client the frame is only cleared.
    if (client_)
        client_->draw(this);
    rendering_ = false;
}

void GlCanvas::present() {
    // With no client nothing is flushed or swapped.
    if (!client_)
        return;
    glFlush();
    SwapBuffers();
}

// Draws a fresh frame and returns it as an RGB image, top row first; an empty image while a frame
// is under way, without a context, or for a zero-sized window.
wxImage GlCanvas::snapshot() {
    if (rendering_ || !makeCurrent())
        return wxImage();
    drawFrame();
    // Framebuffer pixels: an 800x600 client at scale 2 reads 1600x1200.
    const wxSize size = framebufferSize();
    const int width = size.GetWidth();
    const int height = size.GetHeight();
    if (width <= 0 || height <= 0)
        return wxImage();
    // Read from the back buffer before the swap, which leaves it undefined.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    // Rows come with no padding, matching the vector's stride of width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The frame that was read is also shown, as a paint would show it.
    present();

    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    for (int row = 0; row < height; ++row) {
        // The framebuffer's bottom row becomes the image's last.
        const unsigned char* source = &rgba[static_cast<size_t>(height - 1 - row) * width * 4];
        unsigned char* target = rgb + static_cast<size_t>(row) * width * 3;
        for (int x = 0; x < width; ++x) {
            // Alpha is dropped: each texel keeps its red, green and blue bytes.
            target[3 * x] = source[4 * x];
            target[3 * x + 1] = source[4 * x + 1];
            target[3 * x + 2] = source[4 * x + 2];
        }
    }
    return image;
}

// On failure returns false with reason set for the user; the file is written as a BMP whatever the
// path's extension.
bool GlCanvas::saveImage(const std::string& path, std::string& reason) {
    const wxImage image = snapshot();
    if (!image.IsOk()) {
        reason = "the canvas could not be read";
        return false;
    }
    // Encoded whole first, then written beside the path and renamed over it: a failed write
    // leaves no half-made file and keeps an older one.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, wxBITMAP_TYPE_BMP)) {
        reason = "the image could not be encoded as a bitmap";
        return false;
    }
    // The encoded stream copied out as bytes for ReplaceFile.
    std::string bytes(static_cast<size_t>(encoded.GetLength()), '\0');
    encoded.CopyTo(bytes.data(), bytes.size());
    // The result is used as an errno value, 0 meaning success.
    int error = ReplaceFile(path, bytes);
    // A folder that takes no new file may still hold a file the user may write: it is then
    // written in place, as the only way to save there.
    if (error == EACCES && access(path.c_str(), W_OK) == 0)
        error = OverwriteFile(path, bytes);
    if (error != 0) {
        // The system's message for that error becomes the reason.
        reason = std::strerror(error);
        return false;
    }
    return true;
}

// Scale after translate: a world x lands at (x + xPan) * xZoom, so with xZoom 2 and xPan 10 the
// point 5 goes to 30.
void GlCanvas::applyViewTransform() {
    if (!makeCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(view_.xZoom, view_.yZoom, 1.0);
    glTranslated(view_.xPan, view_.yPan, 1.0);
}

// The projection is recorded in logical client pixels for windowToWorld, while the viewport spans
// framebuffer pixels.
void GlCanvas::setDisplayProjection() {
    if (!makeCurrent())
        return;
    const wxSize size = GetClientSize();
    lastProjection_ = DisplayProjection(projectionMode_, yUp_, size.GetWidth(), size.GetHeight());
    const wxSize pixels = framebufferSize();
    glViewport(0, 0, pixels.GetWidth(), pixels.GetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(lastProjection_.left(), lastProjection_.right(), lastProjection_.bottom(),
            lastProjection_.top(), -1.0, 1.0);
    // Both projections end in model-view mode, so later matrix calls change the model-view matrix.
    glMatrixMode(GL_MODELVIEW);
}

// One unit per framebuffer pixel, with the origin at the bottom left when yUp_ and at the top left
// otherwise.
void GlCanvas::setPixelProjection() {
    if (!makeCurrent())
        return;
    const wxSize size = framebufferSize();
    const double width = size.GetWidth();
    const double height = size.GetHeight();
    glViewport(0, 0, size.GetWidth(), size.GetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (yUp_)
        glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    else
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void GlCanvas::clear() {
    if (!makeCurrent())
        return;
    // The cleared colour has alpha 0; only the colour buffer is cleared.
    glClearColor(background_.r, background_.g, background_.b, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Copies the cached record for id into record; on a miss it returns false and leaves record as it
// was.
bool GlCanvas::findImageTexture(int layer, int id, TextureRecord& record) {
    const TextureCache& cache = imageTextures_.at(layer);
    const auto found = cache.find(id);
    if (found == cache.end())
        return false;
    record = found->second;
    return true;
}

// Bin glyphs always try the atlas, thumbnails only for one of the few sizes that
// thumbnailFitsAtlas admits; when the atlas refuses, the image gets a texture of its own.
TextureHandle GlCanvas::createImageTexture(int layer, int id, int width, int height,
                                           const float* texels) {
    return cacheImageTexture(layer, id, width, height, [&] {
        if (layer == TextureLayer::BinGlyphs ||
            (layer == TextureLayer::ImageThumbnails && thumbnailFitsAtlas(width, height))) {
            const AtlasHandle glyph = glyphAtlas_.add(width, height, texels, maxTextureSize_);
            if (glyph.valid())
                return TextureHandle::ofAtlasGlyph(glyph);
        }
        return TextureHandle::ofTexture(BuildTexture(width, height, texels));
    });
}

// A page of the atlas holds thumbnails of one size: images of many sizes keep textures of their
// own beyond the first few sizes, rather than a page each.
bool GlCanvas::thumbnailFitsAtlas(int width, int height) {
    constexpr std::size_t kAtlasThumbnailSizes = 4;
    const std::pair<int, int> size(width, height);
    if (std::find(atlasThumbnailSizes_.begin(), atlasThumbnailSizes_.end(), size) !=
        atlasThumbnailSizes_.end())
        return true;
    // Once four sizes are held, a fifth, say 64x48, is refused while the first four keep their
    // place.
    if (atlasThumbnailSizes_.size() >= kAtlasThumbnailSizes)
        return false;
    // A size is kept even if the atlas then refuses the image.
    atlasThumbnailSizes_.push_back(size);
    return true;
}

TextureHandle GlCanvas::createByteImageTexture(int layer, int id, int width, int height,
                                               const std::uint8_t* texels) {
    // Decided before caching, from the layer's count: each VaR glyph added while the layer already
    // holds 1024 or more entries, of either kind, tries the atlas.
    const bool shared = layer == TextureLayer::VarGlyphs &&
                        imageTextures_.at(layer).size() >= kMostOwnVarGlyphTextures;
    return cacheImageTexture(layer, id, width, height, [&] {
        if (shared) {
            // The atlas takes floats: byte 255 becomes 1.0 and 51 becomes 0.2, four channels per
            // texel.
            std::vector<float> channels(static_cast<std::size_t>(width) * height * 4);
            std::transform(texels, texels + channels.size(), channels.begin(),
                           [](std::uint8_t channel) { return channel / 255.0f; });
            const AtlasHandle glyph =
                glyphAtlas_.add(width, height, channels.data(), maxTextureSize_);
            if (glyph.valid())
                return TextureHandle::ofAtlasGlyph(glyph);
        }
        return TextureHandle::ofTexture(BuildTexture(width, height, texels));
    });
}

// Records the result under id even when it is an empty handle for an image too large, so that
// image is not built again; without a context nothing is recorded. Width and height stand as both
// texture and content size.
TextureHandle GlCanvas::cacheImageTexture(int layer, int id, int width, int height,
                                          const std::function<TextureHandle()>& build) {
    TextureCache& cache = imageTextures_.at(layer);
    if (!makeCurrent())
        return TextureHandle();
    // Beyond the limit the driver makes an incomplete texture, drawn as a white square.
    const bool fits = width <= maxTextureSize_ && height <= maxTextureSize_;
    const TextureHandle name = fits ? build() : TextureHandle();
    cache[id] = TextureRecord{name, width, height, width, height};
    return name;
}

int GlCanvas::maxTextureSize() {
    // 0 when no context can be made.
    return context_ || makeCurrent() ? maxTextureSize_ : 0;
}

void GlCanvas::deleteImageTexture(int layer, int id) {
    TextureCache& cache = imageTextures_.at(layer);
    const auto found = cache.find(id);
    // An unknown id, or no context, leaves the cache as it was.
    if (found == cache.end() || !makeCurrent())
        return;
    const TextureHandle name = found->second.name;
    // Atlas glyphs go back to the atlas; other handles are textures of their own.
    if (name.isAtlasGlyph())
        glyphAtlas_.remove(name.atlasGlyph());
    else
        DeleteTexture(name.texture());
    cache.erase(found);
}

// The atlas's pages go with the last of its glyphs.
void GlCanvas::clearImageTextures(int layer) {
    TextureCache& cache = imageTextures_.at(layer);
    if (!makeCurrent())
        return;
    for (const auto& entry : cache) {
        const TextureHandle name = entry.second.name;
        if (name.isAtlasGlyph())
            glyphAtlas_.remove(name.atlasGlyph());
        else
            DeleteTexture(name.texture());
    }
    cache.clear();
    const auto holdsAtlasGlyphs = [](const TextureCache& other) {
        return std::any_of(other.begin(), other.end(),
                           [](const auto& entry) { return entry.second.name.isAtlasGlyph(); });
    };
    // The atlas and the thumbnail sizes are reset only when no layer still holds an atlas glyph,
    // and after that new sizes may enter again.
    if (std::none_of(imageTextures_.begin(), imageTextures_.end(), holdsAtlasGlyphs)) {
        glyphAtlas_.clear();
        atlasThumbnailSizes_.clear();
    }
}

// Cached by text, and a label too large is cached as an empty record too, so it is not rasterized
// again; without a context the empty record returned is not cached.
TextureRecord GlCanvas::textTexture(const std::string& text) {
    const auto found = textTextures_.find(text);
    if (found != textTextures_.end())
        return found->second;
    if (!makeCurrent())
        return TextureRecord();
    // Rasterized against the current background colour.
    const TextRaster raster = RasterizeText(text, background_);
    // A label too long for a texture is kept as no texture, which draws nothing.
    TextureRecord record;
    // The texture may be larger than the text it holds; both sizes are kept, and
    // drawTextureInPixels samples only the content's share.
    if (raster.textureWidth <= maxTextureSize_ && raster.textureHeight <= maxTextureSize_)
        record = TextureRecord{
            TextureHandle::ofTexture(
                BuildTexture(raster.textureWidth, raster.textureHeight, raster.texels.data())),
            raster.textureWidth, raster.textureHeight, raster.contentWidth, raster.contentHeight};
    textTextures_[text] = record;
    return record;
}

void GlCanvas::clearTextTextures() {
    if (!makeCurrent())
        return;
    for (const auto& entry : textTextures_)
        DeleteTexture(entry.second.name.texture());
    textTextures_.clear();
    // Measured extents go too, so labelSize measures again.
    textExtents_.clear();
}

// The world point is projected to framebuffer pixels with y counted from the bottom, then
// truncated toward zero.
void GlCanvas::drawLabel(const std::string& text, float x, float y, float angle, float scale) {
    if (!makeCurrent())
        return;
    const Point2d window = project(Point2d(x, y));
    drawTextureInPixels(textTexture(text), static_cast<int>(window.x), static_cast<int>(window.y),
                        angle, scale);
}

void GlCanvas::drawTextureInPixels(const TextureRecord& texture, int x, int y, float angle,
                                   float scale) {
    if (!makeCurrent() || texture.textureWidth <= 0 || texture.textureHeight <= 0)
        return;
    // The label's quad is drawn in pixels; setDisplayProjection at the end restores the projection
    // that drawing in world units needs.
    setPixelProjection();
    // Labels keep their logical size on a scaled desktop.
    scale *= static_cast<float>(GetContentScaleFactor());
    // Texture coordinates of the content's far edge: content 100 wide in a 128-wide texture gives
    // s = 0.78125.
    const double s = static_cast<double>(texture.contentWidth) / texture.textureWidth;
    const double t = static_cast<double>(texture.contentHeight) / texture.textureHeight;
    const double w = texture.contentWidth;
    const double h = texture.contentHeight;
    // With y down the window point, counted from the bottom, is mirrored into pixel rows.
    const double anchorX = x;
    // With y down, a framebuffer height of 600 and y 100 give pixel row 500.
    const double anchorY = yUp_ ? y : framebufferSize().GetHeight() - y;
    // The quad rises on screen by the content height under either projection.
    const double up = yUp_ ? h : -h;

    glPushMatrix();
    // Identity drops the view's pan and zoom, so the label keeps its pixel size; translating to
    // the anchor, rotating, scaling and translating back turns and scales it about the anchor,
    // which stays in place.
    glLoadIdentity();
    glTranslated(anchorX, anchorY, 0.0);
    glRotated(angle, 0.0, 0.0, 1.0);
    glScaled(scale, scale, scale);
    glTranslated(-anchorX, -anchorY, 0.0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.name.texture());
    glBegin(GL_QUADS);
    // v = t lies on the anchor edge and v = 0 on the far edge, so the raster's first row is drawn
    // at the top.
    glTexCoord2d(0.0, t);
    glVertex2d(anchorX, anchorY);
    glTexCoord2d(s, t);
    glVertex2d(anchorX + w, anchorY);
    glTexCoord2d(s, 0.0);
    glVertex2d(anchorX + w, anchorY + up);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(anchorX, anchorY + up);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    setDisplayProjection();
}

// Framebuffer pixels, not logical ones.
Point2d GlCanvas::windowSize() {
    const wxSize size = framebufferSize();
    return Point2d(size.GetWidth(), size.GetHeight());
}

// Size in framebuffer pixels: a built texture's content size if the text has one, else a measure
// made once and kept in textExtents_; no texture is made. Zero without a context.
Point2d GlCanvas::labelSize(const std::string& text) {
    if (!makeCurrent())
        return Point2d(0.0, 0.0);
    Point2d extent;
    if (const auto texture = textTextures_.find(text); texture != textTextures_.end()) {
        extent = Point2d(texture->second.contentWidth, texture->second.contentHeight);
    } else {
        const auto measured = textExtents_.try_emplace(text);
        if (measured.second) {
            const TextExtent size = labelMeasure_.extent(text);
            measured.first->second = Point2d(size.width, size.height);
        }
        extent = measured.first->second;
    }
    const double factor = GetContentScaleFactor();
    // Scale 1.5 turns an 80-pixel measure into 120.
    return Point2d(extent.x * factor, extent.y * factor);
}

void GlCanvas::drawLabelInWindow(const std::string& text, Point2d window, float angle,
                                 float scale) {
    if (!makeCurrent())
        return;
    // The window point is in framebuffer pixels with y from the bottom, as project gives; it is
    // rounded, not truncated.
    drawTextureInPixels(textTexture(text), static_cast<int>(std::lround(window.x)),
                        static_cast<int>(std::lround(window.y)), angle, scale);
}

// Returns the label whole at the scale that fits, as long as that is at least 70% of the one
// asked; otherwise the longest start that fits at that 70% scale, ending in the ellipsis. For
// scale 1, a label that fits at 0.8 stays whole at 0.8; one that fits only at 0.5 is cut.
Canvas::FittedLabel GlCanvas::fitLabel(const std::string& text, float x, float y, float angle,
                                       float scale) {
    if (!makeCurrent())
        return {text, scale};
    const Point2d anchor = project(Point2d(x, y));
    const float whole = labelScaleToFit(text, anchor, angle, scale);
    const float legible = scale * kSmallestLabelScale;
    if (whole >= legible)
        return {text, whole};
    // The longest start, cut between characters, that fits with an ellipsis.
    std::vector<size_t> cuts;
    // Byte offsets where a UTF-8 character starts, the bytes not of the form 10xxxxxx, so no cut
    // splits a character: "a", then a three-byte character, then "b" gives 0, 1 and 4.
    for (size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            cuts.push_back(at);
    // Binary search with cuts[fits] taken to fit and cuts[fails] known to fail, cuts.size()
    // standing for the whole text; it stops once the two are adjacent.
    size_t fits = 0, fails = cuts.size();
    while (fails - fits > 1) {
        const size_t middle = (fits + fails) / 2;
        const std::string shortened = text.substr(0, cuts[middle]) + kEllipsis;
        if (labelScaleToFit(shortened, anchor, angle, legible) >= legible)
            fits = middle;
        else
            fails = middle;
    }
    // Without cuts only the ellipsis is left; the result keeps the legible scale even when the
    // shortest start still overflows.
    return {text.substr(0, cuts.empty() ? 0 : cuts[fits]) + kEllipsis, legible};
}

// The largest scale, at most the one given, at which the rotated box of the text stays inside the
// framebuffer; an anchor outside the window gets the scale back unchanged.
float GlCanvas::labelScaleToFit(const std::string& text, Point2d anchor, float angle, float scale) {
    const TextureRecord texture = textTexture(text);
    const wxSize window = framebufferSize();
    if (anchor.x < 0 || anchor.y < 0 || anchor.x > window.GetWidth() ||
        anchor.y > window.GetHeight())
        return scale;
    // The box's corners about the anchor at scale 1, in framebuffer pixels with y up; with y
    // down drawTextureInPixels turns the box the other way round.
    const double factor = GetContentScaleFactor();
    const double width = texture.contentWidth * factor;
    const double height = texture.contentHeight * factor;
    // Degrees to radians, with the sign turned for y down.
    const double radians = (yUp_ ? angle : -angle) * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    double fitted = scale;
    // The largest factor by which an offset from the anchor stays within [0, room].
    auto limit = [&fitted](double offset, double from, double room) {
        if (offset > 0)
            fitted = std::min(fitted, (room - from) / offset);
        else if (offset < 0)
            fitted = std::min(fitted, from / -offset);
    };
    // The anchor's own corner lies at offset 0 and always fits, so only the other three are
    // checked. With anchor x 700 in an 800-pixel window, a corner 200 pixels to the right limits
    // the scale to (800 - 700) / 200 = 0.5.
    for (const auto& [u, v] :
         {std::pair{width, 0.0}, std::pair{0.0, height}, std::pair{width, height}}) {
        limit(u * c - v * s, anchor.x, window.GetWidth());
        limit(u * s + v * c, anchor.y, window.GetHeight());
    }
    return static_cast<float>(std::max(fitted, 0.0));
}

float GlCanvas::labelHeight() {
    // The height of a sample with an ascender and a descender, in world units; asking for it
    // builds and caches the sample's texture.
    const TextureRecord line = textTexture("Lg");
    return static_cast<float>(pixelSizeToWorld(0.0, line.contentHeight).y);
}

// Uses whatever matrices are current at the call; the depth is dropped, and the answer is (0, 0)
// without a context.
Point2d GlCanvas::project(Point2d world) {
    if (!makeCurrent())
        return Point2d();
    const GlMatrices current;
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    gluProject(world.x, world.y, 0.0, current.modelView, current.projection, current.viewport, &x,
               &y, &z);
    return Point2d(x, y);
}

Point2d GlCanvas::unproject(Point2d window) {
    if (!makeCurrent())
        return Point2d();
    const GlMatrices current;
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    gluUnProject(window.x, window.y, 0.0, current.modelView, current.projection, current.viewport,
                 &x, &y, &z);
    return Point2d(x, y);
}

// A size in logical pixels as world extents: both ends are unprojected and subtracted, so the
// signs follow the projection's axes.
Point2d GlCanvas::pixelSizeToWorld(double width, double height) {
    const double scale = GetContentScaleFactor();
    const Point2d corner = unproject(Point2d(width * scale, height * scale));
    const Point2d origin = unproject(Point2d(0.0, 0.0));
    return Point2d(corner.x - origin.x, corner.y - origin.y);
}

// Works from lastProjection_ rather than GL state, so it needs no context; event positions are
// logical pixels, as the stored client size is.
Point2d GlCanvas::windowToWorld(wxPoint window) const {
    return lastProjection_.windowToWorld(window.x, window.y, view_);
}

// Rounded to the nearest pixel: 801 at scale 1.5 gives 1201.5, hence 1202.
wxSize GlCanvas::framebufferSize() const {
    const double scale = GetContentScaleFactor();
    const wxSize size = GetClientSize();
    return wxSize(static_cast<int>(std::lround(size.GetWidth() * scale)),
                  static_cast<int>(std::lround(size.GetHeight() * scale)));
}

void GlCanvas::setHandCursor() {
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void GlCanvas::setArrowCursor() {
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

// Ignored without a parent frame.
void GlCanvas::setStatusText(const std::string& text, int field) {
    if (parentFrame_)
        parentFrame_->SetStatusText(ToWxString(text), field);
}

// Kept even without a context; beginPrimitive sets its red, green and blue again but replaces its
// alpha with kPrimitiveAlpha.
void GlCanvas::setColor(const Color& color) {
    color_ = color;
    if (makeCurrent())
        glColor4f(color.r, color.g, color.b, color.a);
}

// Logical pixels scaled to framebuffer ones; the width is not stored, so a call without a context
// is lost.
void GlCanvas::setLineWidth(float pixels) {
    if (makeCurrent())
        glLineWidth(pixels * static_cast<float>(GetContentScaleFactor()));
}

// blend_ is what beginPrimitive acts on; endPrimitive turns GL blending off again after each
// primitive.
void GlCanvas::setBlending(bool on) {
    blend_ = on;
    if (!makeCurrent())
        return;
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Sets colour, blending and, for overlays, XOR drawing, under which drawing the same shape twice
// brings the pixels back; false without a context, and callers then skip endPrimitive.
bool GlCanvas::beginPrimitive() {
    if (!makeCurrent())
        return false;
    glColor4f(color_.r, color_.g, color_.b, kPrimitiveAlpha);
    if (blend_) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (overlay_) {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_XOR);
    }
    return true;
}

// Undoes only what beginPrimitive turned on for the current flags.
void GlCanvas::endPrimitive() {
    if (blend_)
        glDisable(GL_BLEND);
    if (overlay_)
        glDisable(GL_COLOR_LOGIC_OP);
}

// The slice counts are chosen from the larger of the two zooms.
double GlCanvas::largerZoom() const {
    return std::max(view_.xZoom, view_.yZoom);
}

// The callback draws about the origin, moved to (x, y); when gluNewQuadric gives none, nothing is
// drawn but the primitive's state is still undone.
void GlCanvas::drawQuadric(double x, double y, unsigned drawStyle, unsigned normals,
                           const std::function<void(GLUquadric*)>& draw) {
    if (!beginPrimitive())
        return;
    if (GLUquadric* quadric = gluNewQuadric()) {
        gluQuadricDrawStyle(quadric, drawStyle);
        gluQuadricNormals(quadric, normals);
        glPushMatrix();
        glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
        draw(quadric);
        glPopMatrix();
        gluDeleteQuadric(quadric);
    }
    endPrimitive();
}

// Coordinates go to GL as floats.
void GlCanvas::drawPrimitiveVertices(unsigned mode, const arr<Point2d>& points) {
    if (!beginPrimitive())
        return;
    glBegin(mode);
    for (int i = 0; i < points.Len(); ++i)
        glVertex2f(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    glEnd();
    endPrimitive();
}

void GlCanvas::drawLine(double x1, double y1, double x2, double y2) {
    drawPrimitiveVertices(GL_LINES, PointList({Point2d(x1, y1), Point2d(x2, y2)}));
}

// A filled disk from radius - halfWidth to radius + halfWidth, one loop thick.
void GlCanvas::drawRing(double x, double y, double radius, double halfWidth) {
    const int slices = RingSlices(radius, largerZoom());
    drawQuadric(x, y, GLU_FILL, GLU_FLAT, [&](GLUquadric* quadric) {
        gluDisk(quadric, radius - halfWidth, radius + halfWidth, slices, 1);
    });
}

// Equal inner and outer radii drawn as lines give the arc alone; GLU measures the angles in
// degrees, clockwise from the +y axis.
void GlCanvas::drawArc(double x, double y, double radius, double startAngle, double sweepAngle) {
    const int slices = ArcSlices(sweepAngle, radius, largerZoom());
    drawQuadric(x, y, GLU_LINE, GLU_FLAT, [&](GLUquadric* quadric) {
        gluPartialDisk(quadric, radius, radius, slices, 1, startAngle, sweepAngle);
    });
}

void GlCanvas::drawSector(double x, double y, double innerRadius, double outerRadius,
                          double startAngle, double sweepAngle) {
    const int slices = SectorSlices(sweepAngle, outerRadius, largerZoom());
    drawQuadric(x, y, GLU_FILL, GLU_SMOOTH, [&](GLUquadric* quadric) {
        gluPartialDisk(quadric, innerRadius, outerRadius, slices, 1, startAngle, sweepAngle);
    });
}

void GlCanvas::drawPolyline(const arr<Point2d>& points) {
    // An empty polyline is skipped.
    if (points.Len() > 0)
        drawPrimitiveVertices(GL_LINE_STRIP, points);
}

void GlCanvas::drawRectangle(double x, double y, double width, double height) {
    drawRectangleCorners(x, x + width, y, y + height);
}

void GlCanvas::drawRectangleCorners(double x1, double x2, double y1, double y2) {
    drawPrimitiveVertices(GL_LINE_LOOP, RectangleCorners(x1, x2, y1, y2));
}

void GlCanvas::fillRectangle(double x, double y, double width, double height) {
    drawPrimitiveVertices(GL_QUADS, RectangleCorners(x, x + width, y, y + height));
}

// The vertex sits half the size past (x, y) on both axes: x 10 with size 4 gives 12.
void GlCanvas::drawPoint(double x, double y, double size) {
    drawPoints(PointList({Point2d(x + size / 2, y + size / 2)}), size);
}

void GlCanvas::drawPoints(const arr<Point2d>& points, double size) {
    // Point size in logical pixels, scaled like line widths.
    if (makeCurrent())
        glPointSize(static_cast<float>(size * GetContentScaleFactor()));
    drawPrimitiveVertices(GL_POINTS, points);
}

void GlCanvas::drawPolygon(const arr<Point2d>& points) {
    drawPrimitiveVertices(GL_LINE_LOOP, points);
}

// GL_POLYGON fills convex outlines only.
void GlCanvas::fillPolygon(const arr<Point2d>& points) {
    drawPrimitiveVertices(GL_POLYGON, points);
}

// Four corners in RectangleCorners order shade from corners 0 and 1 in color1 to corners 3 and 2
// in color2; blending is forced on for the call, and blend_ is false afterwards whatever it was
// before.
void GlCanvas::fillGradientQuad(const arr<Point2d>& corners, float alpha1, float alpha2,
                                const Color& color1, const Color& color2) {
    if (corners.Len() != 4)
        return;
    blend_ = true;
    if (beginPrimitive()) {
        auto vertex = [&corners](int i) {
            glVertex2f(static_cast<float>(corners[i].x), static_cast<float>(corners[i].y));
        };
        // The strip takes its corners in pairs across the quad, hence 1, 0, then 2, 3.
        glBegin(GL_QUAD_STRIP);
        // These colours override the one beginPrimitive set.
        glColor4f(color1.r, color1.g, color1.b, alpha1 * kPrimitiveAlpha);
        vertex(1);
        vertex(0);
        glColor4f(color2.r, color2.g, color2.b, alpha2 * kPrimitiveAlpha);
        vertex(2);
        vertex(3);
        glEnd();
        endPrimitive();
    }
    blend_ = false;
}

void GlCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this); // the toolkit wants one while a paint is handled
    render();
}

// Modifiers are recorded before the client is told, so it can read them for this press.
void GlCanvas::mouseDown(wxMouseEvent& event, int button) {
    event.Skip(); // the toolkit still gives the window the focus
    if (!client_)
        return;
    recordModifiers(event.ShiftDown(), event.ControlDown(), event.AltDown());
    client_->mouseDown(this, button, windowToWorld(event.GetPosition()));
}

// A release records no modifiers; the client gets the point only.
void GlCanvas::mouseUp(wxMouseEvent& event, int button) {
    event.Skip();
    if (client_)
        client_->mouseUp(this, button, windowToWorld(event.GetPosition()));
}

void GlCanvas::mouseDoubleClick(wxMouseEvent& event, int button) {
    event.Skip();
    if (!client_)
        return;
    recordModifiers(event.ShiftDown(), event.ControlDown(), event.AltDown());
    client_->mouseDoubleClick(this, button, windowToWorld(event.GetPosition()));
}

// Every move reaches the client as a world point, whether a button is down or not.
void GlCanvas::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (client_)
        client_->mouseMove(this, windowToWorld(event.GetPosition()));
}

// The event table, laid out by hand.
// clang-format off
wxBEGIN_EVENT_TABLE(GlCanvas, wxGLCanvas)
    EVT_PAINT(GlCanvas::OnPaint)
    EVT_LEFT_DOWN(GlCanvas::OnLeftDown)
    EVT_LEFT_UP(GlCanvas::OnLeftUp)
    EVT_LEFT_DCLICK(GlCanvas::OnLeftDClick)
    EVT_MIDDLE_DOWN(GlCanvas::OnMiddleDown)
    EVT_MIDDLE_UP(GlCanvas::OnMiddleUp)
    EVT_MIDDLE_DCLICK(GlCanvas::OnMiddleDClick)
    EVT_RIGHT_DOWN(GlCanvas::OnRightDown)
    EVT_RIGHT_UP(GlCanvas::OnRightUp)
    EVT_RIGHT_DCLICK(GlCanvas::OnRightDClick)
    EVT_MOTION(GlCanvas::OnMotion)
wxEND_EVENT_TABLE()

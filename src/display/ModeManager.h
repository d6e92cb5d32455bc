#pragma once

#include "basic/Point2d.h"
#include "display/ColorScheme.h"
#include "display/DisplayInterface.h"
#include "display/DisplayMode.h"
#include "display/VarGlyphStyle.h"
#include "manager/DatasetObserver.h"
#include "manager/ViewModes.h"

#include <functional>
#include <map>
#include <memory>

class Canvas;
class DisplayData;
class GlyphLayout;
class VarLayout;
class WindowLinks;
struct Color;

// Owns the displays (one per display id, made on first use from the factory registered for
// the id, kept until the manager goes) and the colour scheme; records which display each
// canvas shows; draws a canvas through its display; hands canvas input to that display while a
// dataset is open; passes the data manager's notifications to every display; and carries the
// commands with which the control frames change a display and re-render it.
class ModeManager : public DatasetObserver {
public:
    using DisplayFactory = std::function<std::unique_ptr<DisplayInterface>()>;

    ModeManager();
    ~ModeManager() override;
    ModeManager(const ModeManager&) = delete;
    ModeManager& operator=(const ModeManager&) = delete;

    // Not owned. Set before the first display is made: displays copy it.
    void setDataManager(DisplayData* dataManager) { dataManager_ = dataManager; }
    DisplayData* dataManager() const { return dataManager_; }
    // The windows the displays call into (not owned); null while there are none.
    void setWindowLinks(WindowLinks* links) { windowLinks_ = links; }
    WindowLinks* windowLinks() const { return windowLinks_; }
    ColorScheme* colorScheme() { return &colorScheme_; }

    // How the display of a DisplayMode id is made; replaces an earlier factory of the id.
    void registerDisplay(DisplayMode mode, DisplayFactory factory);
    // The display of the id, made on first use; null for an id without a factory.
    DisplayInterface* displayFor(DisplayMode mode);
    // Lookup only: null when the display has not been made.
    DisplayInterface* display(DisplayMode mode) const;
    DisplayInterface* displayOf(Canvas* canvas) const;
    // Makes this manager the canvas's client and attaches the canvas to the display of the
    // mode (detaching it from the one it showed). It does not render.
    void setMode(Canvas* canvas, DisplayMode mode);
    // A canvas that is destroyed: no display keeps a pointer to it.
    void forgetCanvas(Canvas* canvas);

    // While a dataset is open, the canvas's display draws it.
    void draw(Canvas* canvas);
    // Every display renders every canvas it is attached to, in display-id order.
    void refreshAll();

    void notifyDatasetReset() override;
    void notifyDimensionsChanged() override;
    // The image display, then the VaR display, drop their layouts' textures and re-render.
    void resetLayouts() override;

    // Input of a canvas, passed on unchanged to its display while a dataset is open.
    void mouseDown(Canvas* canvas, int button, Point2d world);
    void mouseUp(Canvas* canvas, int button, Point2d world);
    void mouseDoubleClick(Canvas* canvas, int button, Point2d world);
    void mouseMove(Canvas* canvas, Point2d world);
    void keyDown(Canvas* canvas, int keyCode);
    void keyUp(Canvas* canvas, int keyCode);

    // Commands of the VaR display (101). Each does nothing while that display is not made;
    // most re-render it.
    void setVarGlyphSize(float size);
    void setVarZoom(float factor);
    // The mask layer lies over the pixel glyphs while a mask dimension and a value are set, and
    // is gone otherwise; its texture is made anew. Plotted glyphs, which show the mask in their
    // cells, are made anew.
    void refreshVarMask();
    void reloadVarPositions();
    void setVarLayoutMode(DimensionLayout mode);
    // Hidden hides the dimension labels; any other mode shows them, drawn last.
    void setVarLabelMode(LabelMode mode);
    // Raises the glyph and frames it as the second item; no re-render.
    void setVarSecondItem(int id);
    void markVarFilterChanged();
    // Re-renders the VaR display: it remakes the glyphs whose data, settings or style moved.
    void refreshVar();
    // Drops the glyph and class-histogram textures, for the user who asks for them anew.
    void clearVarGlyphs();
    void randomizeVarDepths();
    // The histogram style draws the class-histogram layer (the glyph textures stay cached); the
    // others the glyph layer with fresh textures, the pixel styles in their pixel layout. The
    // label layer comes last again.
    void setVarGlyphStyle(VarGlyphStyle style);
    // The mask glyph is made again with the new colour or transparency.
    void setVarMaskColor(const Color& color);
    void setVarMaskTransparency(float alpha);

    // The VaR display's layout, when the display is made and is the VaR display.
    VarLayout* varLayout() const;

    // Commands of the image display (111), likewise.
    void setImageGlyphSize(float size);
    void setImageZoom(float factor);
    void setImageLayoutMode(ItemLayout mode);
    void reloadImagePositions();
    void setImageCurrentItem(int id);
    // No re-render.
    void setImageSecondItem(int id);
    void refreshImage();
    void randomizeImageDepths();

private:
    // The display the canvas shows, while a dataset is open.
    DisplayInterface* activeDisplay(Canvas* canvas) const;
    // Changes the layout of a made display that has one, then re-renders it when asked.
    void changeLayout(DisplayMode mode, bool refresh,
                      const std::function<void(GlyphLayout&)>& change);
    void setGlyphSize(DisplayMode mode, float size);
    void setZoom(DisplayMode mode, float factor);
    void reloadPositions(DisplayMode mode);
    void setSecondItem(DisplayMode mode, int id);
    void randomizeDepths(DisplayMode mode);
    // Re-renders a made display after changing its current canvas's textures.
    void changeTextures(DisplayMode mode, const std::function<void(Canvas&)>& change);
    // Adds the mask layer between the glyphs and the labels, or removes it, by the mask
    // settings and the glyph style.
    void arrangeVarMaskLayer(DisplayInterface& var);

    DisplayData* dataManager_ = nullptr;
    WindowLinks* windowLinks_ = nullptr;
    ColorScheme colorScheme_;
    std::map<DisplayMode, DisplayFactory> factories_;
    std::map<Canvas*, DisplayInterface*> canvases_;
    std::map<DisplayMode, std::unique_ptr<DisplayInterface>>
        displays_; // go before the colour scheme
};

#pragma once

#include "basic/Point2d.h"
#include "display/ColorScheme.h"
#include "display/DisplayInterface.h"
#include "display/DisplayMode.h"
#include "manager/DatasetObserver.h"

#include <functional>
#include <map>
#include <memory>

class Canvas;
class DisplayData;
class GlyphLayout;
class WindowLinks;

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

    // Input of a canvas, passed on unchanged to its display while a dataset is open.
    void mouseDown(Canvas* canvas, int button, Point2d world);
    void mouseUp(Canvas* canvas, int button, Point2d world);
    void mouseDoubleClick(Canvas* canvas, int button, Point2d world);
    void mouseMove(Canvas* canvas, Point2d world);
    void keyDown(Canvas* canvas, int keyCode);
    void keyUp(Canvas* canvas, int keyCode);

    // Commands of the VaR display (101). Each does nothing while that display is not made;
    // most re-render it. What the user chose for the view is the data manager's view state,
    // which the display follows when it draws.
    // The mask changed: its texture is made anew, and the plotted glyphs, which show the mask
    // in their cells.
    void refreshVarMask();
    void reloadVarPositions();
    // Re-renders the VaR display: it remakes the glyphs whose data, settings or style moved.
    void refreshVar();
    // Drops the glyph and class-histogram textures, for the user who asks for them anew.
    void clearVarGlyphs();
    void randomizeVarDepths();

    // Commands of the image display (111), likewise.
    void reloadImagePositions();
    void setImageCurrentItem(int id);
    void refreshImage();
    void randomizeImageDepths();

private:
    // The display the canvas shows, while a dataset is open.
    DisplayInterface* activeDisplay(Canvas* canvas) const;
    // Changes the layout of a made display that has one, then re-renders it when asked.
    void changeLayout(DisplayMode mode, bool refresh,
                      const std::function<void(GlyphLayout&)>& change);
    void reloadPositions(DisplayMode mode);
    void randomizeDepths(DisplayMode mode);
    // Re-renders a made display after changing its current canvas's textures.
    void changeTextures(DisplayMode mode, const std::function<void(Canvas&)>& change);

    DisplayData* dataManager_ = nullptr;
    WindowLinks* windowLinks_ = nullptr;
    ColorScheme colorScheme_;
    std::map<DisplayMode, DisplayFactory> factories_;
    std::map<Canvas*, DisplayInterface*> canvases_;
    std::map<DisplayMode, std::unique_ptr<DisplayInterface>>
        displays_; // go before the colour scheme
};

#pragma once

#include "basic/Point2d.h"
#include "display/Layer.h"

#include <vector>

class Canvas;
class ColorScheme;
class DisplayData;
class GlyphLayout;
class ModeManager;

// The contract between a canvas and a display: drawing, input (buttons 0 left, 1 middle,
// 2 right; points in world units) and the data manager's notifications. A display keeps the
// canvases it is attached to and the layers it draws, in drawing order.
class DisplayInterface {
public:
    DisplayInterface() = default;
    DisplayInterface(const DisplayInterface&) = delete;
    DisplayInterface& operator=(const DisplayInterface&) = delete;
    virtual ~DisplayInterface() = default;

    // The base only remembers the canvas as the current one.
    virtual void draw(Canvas* canvas);
    // The base passes the key to the canvas's modifier flags.
    virtual void keyDown(Canvas* canvas, int keyCode);
    virtual void keyUp(Canvas* canvas, int keyCode);
    // The base operations remember the canvas as the current one.
    virtual void mouseDown(Canvas* canvas, int button, Point2d world);
    virtual void mouseUp(Canvas* canvas, int button, Point2d world);
    virtual void mouseDoubleClick(Canvas* canvas, int button, Point2d world);
    virtual void mouseMove(Canvas* canvas, Point2d world);
    // The data manager has freed its dataset.
    virtual void datasetReset() {}
    // The data manager has switched its current dimension list.
    virtual void dimensionsChanged() {}
    // The item selection changed which items are shown: the image and VaR displays drop what
    // they built for the old selection. A display's first frame after the change calls it.
    virtual void resetLayouts() {}
    // The placement of the display's glyphs, through which the mode manager's commands change
    // them; null for a display without glyphs.
    virtual GlyphLayout* glyphLayout() { return nullptr; }
    // Drops the textures the display made on the canvas that its next frame makes again from
    // the data alone. The mode manager calls it when the canvas turns to another display: the
    // VaR display's glyphs of a million items hold a hundred megabytes the new display needs.
    virtual void dropRemakableTextures(Canvas& /*canvas*/) {}

    // Called once, right after construction, by the mode manager that owns the display.
    void setManager(ModeManager* manager);
    ModeManager* manager() const { return manager_; }
    DisplayData* dataManager() const { return dataManager_; }
    ColorScheme* colorScheme() const { return colorScheme_; }

    // Appends the canvas and makes it the current one.
    void attachCanvas(Canvas* canvas);
    // The current canvas stays as it is.
    void detachCanvas(Canvas* canvas);
    // The canvas is going away: no pointer to it is kept, not even as the current canvas.
    virtual void forgetCanvas(Canvas* canvas);
    Canvas* currentCanvas() const { return currentCanvas_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    const std::vector<Layer>& layers() const { return layers_; }
    // The new layer is drawn last.
    void addLayer(LayerType type);
    // Removes the first layer of the type, if any.
    void removeLayer(LayerType type);
    // Hides or shows the first layer of the type, if any: a hidden layer is not drawn.
    void setLayerHidden(LayerType type, bool hidden);

    // Renders every attached canvas, in attachment order.
    void refresh();

protected:
    void setCurrentCanvas(Canvas* canvas) { currentCanvas_ = canvas; }

private:
    std::vector<Layer>::iterator findLayer(LayerType type);

    ModeManager* manager_ = nullptr;
    DisplayData* dataManager_ = nullptr;
    ColorScheme* colorScheme_ = nullptr;
    std::vector<Canvas*> canvases_;
    Canvas* currentCanvas_ = nullptr;
    std::vector<Layer> layers_;
};

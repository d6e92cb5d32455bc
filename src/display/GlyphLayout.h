#pragma once

#include "basic/GlyphSize.h"
#include "basic/IdTable.h"
#include "basic/LayoutMaps.h"

#include <functional>
#include <set>
#include <vector>

// Where a display draws its glyphs (dimensions, items or bins, by id) in the unit square, how
// deep each lies, how large it is, and which are selected, filtered, labelled and visible.
// Positions are copied in from the data manager when a reload is requested and otherwise kept,
// so that dragged glyphs stay where the user put them; a glyph raised later lies in front.
class GlyphLayout {
public:
    // Uniform values in [0, 1): the positions and depths of glyphs met for the first time.
    using RandomSource = std::function<double()>;

    // Depth modes: every new glyph at the fixed depth, or at a random depth.
    enum class DepthMode { Fixed = 1, Random = 2 };

    // The production source is UnitRandom.
    explicit GlyphLayout(RandomSource random = nullptr);
    GlyphLayout(const GlyphLayout&) = delete;
    GlyphLayout& operator=(const GlyphLayout&) = delete;
    virtual ~GlyphLayout() = default;

    // Requests a reload (dropping the positions), clears the depths and the selection, and
    // puts the glyph size back to the default: a size chosen for one dataset's glyphs does not
    // suit another's.
    void reset();
    void requestReload() { setReloadRequested(true); }
    // Requesting a reload drops every stored position.
    void setReloadRequested(bool on);
    bool reloadRequested() const { return reloadRequested_; }
    void clearPositions() {
        positions_.clear();
        ++placementRevision_;
    }

    // The stored position (a random one stored first for a new id), moved so that the glyph's
    // box lies inside the unit square; the stored position itself is not moved.
    void position(int id, float& x, float& y);
    void setPosition(int id, float x, float y);
    bool hasPosition(int id) const { return positions_.contains(id); }
    // Half width and half height, times the zoom for a selected glyph.
    void size(int id, float& halfWidth, float& halfHeight) const;
    // Both half sizes, for 0 <= v <= 1; other values are ignored.
    void setSize(float v);
    // The half size of a glyph that is not selected.
    float halfSize() const { return halfWidth_; }
    void setZoom(float zoom) {
        if (zoom == zoom_)
            return;
        zoom_ = zoom;
        ++placementRevision_;
    }
    float zoom() const { return zoom_; }

    // The stored depth; a new id gets the fixed depth or a random one in [-1.5, -0.5).
    float depth(int id);
    // Puts the glyph in front of every glyph raised before it; -1 is ignored. When the running
    // depth reaches the front, all depths restart from the back.
    void raise(int id);
    void clearDepths() {
        depths_.clear();
        ++placementRevision_;
    }
    void setDepthMode(DepthMode mode) { depthMode_ = mode; }

    void select(int id) {
        selected_.insert(id);
        ++placementRevision_;
    }
    void deselect(int id) {
        selected_.erase(id);
        ++placementRevision_;
    }
    void clearSelection() {
        selected_.clear();
        ++placementRevision_;
    }
    bool isSelected(int id) const { return selected_.count(id) > 0; }
    // Grows with every change of a position, depth, size or selection, so that a display can
    // tell whether the places it took from the layout still hold.
    unsigned placementRevision() const { return placementRevision_; }

    // The ids that pass (the data manager's selection, not owned). After a filter change the
    // next filter given is raised, id by id, and the second item in front of it; in the kinds'
    // layouts that place the passing ids alone, the positions are also reloaded.
    void setFilter(const RankMap* filter);
    void markFilterChanged();
    // True for every id while no filter has been given.
    bool passesFilter(int id) const;
    void setFilterActive(bool on) { filterActive_ = on; }
    bool filterActive() const { return filterActive_; }

    // The ids whose labels are shown (not owned); null shows all.
    void setLabelSet(const RankMap* labels) { labels_ = labels; }
    bool isLabelVisible(int id) const;

    // The ids drawn in the latest frame, which alone can be hit.
    void clearVisible() { visible_.clear(); }
    void markVisible(int id) { visible_.set(id, 1); }

    // The filtered ids while the filter is active and given, else the ids with a position.
    int itemCount() const;
    std::vector<int> ids() const;

    void setCurrentItem(int id) { currentItem_ = id; }
    int currentItem() const { return currentItem_; }
    void setSecondItem(int id) { secondItem_ = id; }
    int secondItem() const { return secondItem_; }
    bool drawFrames() const { return true; }

    // The front-most visible glyph whose box holds the point strictly inside, or -1; of two
    // at the same depth the smaller id.
    int hitTest(float x, float y);

protected:
    // A layout that places the passing ids alone reloads its positions on a filter change.
    void setReloadOnFilterChange(bool on) { reloadOnFilterChange_ = on; }
    // What every view's state gives its layout: the glyph size, the zoom and the item framed
    // apart and in front (-1 for none).
    void followSizesAndFramedItem(float size, float zoom, int framed);
    // Another layout mode: the positions are placed anew, filtered when the mode shows a
    // selection, and placed anew at each filter change when it places the selection alone.
    void switchLayoutMode(bool filtered, bool reloadOnFilterChange);

private:
    // A stored position: the display draws in floats.
    struct Place {
        float x = 0.0f;
        float y = 0.0f;
    };

    RandomSource random_;
    DepthMode depthMode_ = DepthMode::Random;
    float fixedDepth_ = -1.0f;
    float runningDepth_ = -0.5f;
    IdTable<float> depths_;
    bool reloadRequested_ = true;
    float halfWidth_ = GlyphSize::kDefault;
    float halfHeight_ = GlyphSize::kDefault;
    IdTable<Place> positions_;
    float zoom_ = 2.0f;
    std::set<int> selected_;
    const RankMap* filter_ = nullptr;
    const RankMap* labels_ = nullptr;
    int currentItem_ = -1;
    int secondItem_ = -1;
    bool raiseOnFilter_ = false;
    bool filterActive_ = false;
    bool reloadOnFilterChange_ = false;
    IdTable<char> visible_; // a set: the value is unused
    unsigned placementRevision_ = 0;
};

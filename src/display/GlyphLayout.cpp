/*
 * Keeps per-id positions and depths in tables that fill lazily: position() and depth() draw from
 * the random source the first time they meet an id. Every change of placement bumps
 * placementRevision_, including lookups that store a fresh value. raise() hands out ever-nearer
 * depths from a running counter, and hitTest() checks only the visible set against positions,
 * sizes and depths.
 */
#include "display/GlyphLayout.h"

#include "basic/UnitRandom.h"

#include <cmath>

namespace {

// Moves a centre so that a box of the half size lies inside [0, 1] where it fits.
float inside(float v, float half) {
    // When half exceeds 0.5, both tests fire and the second wins: half 0.6 gives 0.4, which leaves
    // the box over the left edge.
    if (v - half < 0.0f)
        v = half;
    if (v + half > 1.0f)
        v = 1.0f - half;
    return v;
}

} // namespace

GlyphLayout::GlyphLayout(RandomSource random)
    : random_(random ? std::move(random) : RandomSource(UnitRandom)) {
    // setSize returns early here, since the half sizes already hold the default.
    reset();
}

void GlyphLayout::reset() {
    setReloadRequested(true);
    clearDepths();
    clearSelection();
    setSize(GlyphSize::kDefault);
}

void GlyphLayout::followSizesAndFramedItem(float size, float zoom, int framed) {
    setSize(size);
    setZoom(zoom);
    if (framed != secondItem()) {
        raise(framed);
        setSecondItem(framed);
    }
}

void GlyphLayout::switchLayoutMode(bool filtered, bool reloadOnFilterChange) {
    requestReload();
    setFilterActive(filtered);
    setReloadOnFilterChange(reloadOnFilterChange);
}

void GlyphLayout::setReloadRequested(bool on) {
    reloadRequested_ = on;
    if (on)
        clearPositions();
}

void GlyphLayout::position(int id, float& x, float& y) {
    const Place* found = positions_.find(id);
    Place fresh;
    // A new id draws x and then y from the random source, stores them and bumps the revision, so
    // even this query can change it.
    if (!found) {
        fresh.x = static_cast<float>(random_());
        fresh.y = static_cast<float>(random_());
        positions_.set(id, fresh);
        ++placementRevision_;
        found = &fresh;
    }
    float halfWidth, halfHeight;
    size(id, halfWidth, halfHeight);
    x = inside(found->x, halfWidth);
    y = inside(found->y, halfHeight);
}

void GlyphLayout::setPosition(int id, float x, float y) {
    positions_.set(id, Place{x, y});
    ++placementRevision_;
}

void GlyphLayout::size(int id, float& halfWidth, float& halfHeight) const {
    const float factor = isSelected(id) ? zoom_ : 1.0f;
    halfWidth = halfWidth_ * factor;
    halfHeight = halfHeight_ * factor;
}

void GlyphLayout::setSize(float v) {
    if (v < 0.0f || v > 1.0f || (v == halfWidth_ && v == halfHeight_))
        return;
    halfWidth_ = halfHeight_ = v;
    ++placementRevision_;
}

float GlyphLayout::depth(int id) {
    if (const float* found = depths_.find(id))
        return *found;
    // With values in [0, 1), a random depth lies in [-1.5, -0.5), behind every raised glyph, whose
    // depths lie above -0.5.
    const float fresh =
        depthMode_ == DepthMode::Fixed ? fixedDepth_ : static_cast<float>(random_() - 1.5);
    depths_.set(id, fresh);
    ++placementRevision_;
    return fresh;
}

void GlyphLayout::raise(int id) {
    if (id == -1)
        return;
    runningDepth_ += 0.00001f;
    // From -0.5 in steps of 0.00001, the front is reached after about fifty thousand raises;
    // clearing the depths then makes every other glyph draw a new depth behind this one.
    if (runningDepth_ >= -0.00001f) {
        runningDepth_ = -0.5f;
        clearDepths();
    }
    depths_.set(id, runningDepth_);
    ++placementRevision_;
}

void GlyphLayout::setFilter(const RankMap* filter) {
    filter_ = filter;
    if (!raiseOnFilter_)
        return;
    if (filter_) {
        for (const auto& entry : *filter_)
            raise(entry.first);
    }
    raiseOnFilter_ = false;
    // raiseOnFilter_ is cleared first, so only the first filter after a change raises anything;
    // the second item comes last and so lies in front.
    raise(secondItem_);
}

void GlyphLayout::markFilterChanged() {
    raiseOnFilter_ = true;
    if (reloadOnFilterChange_)
        setReloadRequested(true);
}

bool GlyphLayout::passesFilter(int id) const {
    return !filter_ || filter_->count(id) > 0;
}

bool GlyphLayout::isLabelVisible(int id) const {
    return !labels_ || labels_->count(id) > 0;
}

int GlyphLayout::itemCount() const {
    return static_cast<int>(filterActive_ && filter_ ? filter_->size() : positions_.size());
}

std::vector<int> GlyphLayout::ids() const {
    std::vector<int> result;
    if (filterActive_ && filter_) {
        for (const auto& entry : *filter_)
            result.push_back(entry.first);
    } else {
        result.reserve(positions_.size());
        positions_.forEach([&](int id, const Place&) { result.push_back(id); });
    }
    return result;
}

int GlyphLayout::hitTest(float x, float y) {
    // This starts below any depth the layout hands out, so any hit counts; the strict comparison
    // keeps the first glyph met among equal depths.
    float bestDepth = -100.0f;
    int hit = -1;
    visible_.forEach([&](int id, char) {
        // Checked first because position() would store a random place for an id that has none.
        if (!hasPosition(id))
            return;
        float px, py, halfWidth, halfHeight;
        position(id, px, py);
        size(id, halfWidth, halfHeight);
        const float z = depth(id);
        if (std::fabs(x - px) < halfWidth && std::fabs(y - py) < halfHeight && z > bestDepth) {
            bestDepth = z;
            hit = id;
        }
    });
    return hit;
}

#pragma once

#include "basic/IteratorRecord.h"

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

// One dimension's values for all items read, with the items' positions, mask flags and ids.
// Each array is absent (its getter gives null) until its first element is set.
class ItemBlock : public IteratorRecord {
public:
    // Position modes.
    enum { NoPositions = 0, OnePosition = 1, XYPositions = 2 };

    // A new count drops every array; the same count keeps them with their contents.
    void resize(int n);
    // No items, no arrays, no dimension, no positions, no mask flags.
    void clear();

    void setValue(int i, double v) { set(values_, i, v); }
    // Whole arrays at once, each from count() elements.
    void setValues(const float* values) { values_.assign(values, values + count_); }
    void setValues(std::vector<float> values) {
        assert(values.size() == static_cast<std::size_t>(count_));
        values_ = std::move(values);
    }
    // Hands the values over, leaving the block without them.
    std::vector<float> takeValues() { return std::move(values_); }
    void setPositions(const float* positions) { positions_.assign(positions, positions + count_); }
    void setXY(const float* x, const float* y) {
        x_.assign(x, x + count_);
        y_.assign(y, y + count_);
    }
    void setHighlights(const float* flags) { highlight_.assign(flags, flags + count_); }
    void setItemIds(const int* ids) { itemIds_.assign(ids, ids + count_); }
    void setPosition(int i, double v) { set(positions_, i, v); }
    void setX(int i, double v) { set(x_, i, v); }
    void setY(int i, double v) { set(y_, i, v); }
    void setHighlight(int i, double v) { set(highlight_, i, v); }
    void setItemId(int i, int id) { set(itemIds_, i, id); }
    void setDimensionId(int id) { dimensionId_ = id; }
    void setPositionMode(int mode) { positionMode_ = mode; }
    void setHighlighted(bool on) { highlighted_ = on; }

    const float* values() const { return data(values_); }
    const float* positions() const { return data(positions_); }
    const float* x() const { return data(x_); }
    const float* y() const { return data(y_); }
    const float* highlight() const { return data(highlight_); }
    const int* itemIds() const { return data(itemIds_); }
    int count() const { return count_; }
    int positionMode() const { return positionMode_; }
    int dimensionId() const { return dimensionId_; }
    // The block carries mask flags.
    bool highlighted() const { return highlighted_; }

private:
    void dropArrays();
    template <class T, class V> void set(std::vector<T>& array, int i, V v) {
        assert(i >= 0 && i < count_);
        if (array.empty())
            array.resize(static_cast<std::size_t>(count_));
        array[i] = static_cast<T>(v);
    }
    template <class T> static const T* data(const std::vector<T>& array) {
        return array.empty() ? nullptr : array.data();
    }

    int count_ = 0;
    std::vector<float> values_, positions_, x_, y_, highlight_;
    std::vector<int> itemIds_;
    int dimensionId_ = -1;
    int positionMode_ = NoPositions;
    bool highlighted_ = false;
};

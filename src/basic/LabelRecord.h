#pragma once

#include "basic/IteratorRecord.h"

#include <string>

// One label: a text with the id of its dimension (or item), a position and the flags that
// mark the labels of an axis's two ends.
class LabelRecord : public IteratorRecord {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int id() const { return id_; }
    void setId(int id) { id_ = id; }
    float position() const { return position_; }
    void setPosition(float position) { position_ = position; }
    bool isMinimum() const { return isMinimum_; }
    void setMinimum(bool on) { isMinimum_ = on; }
    bool isMaximum() const { return isMaximum_; }
    void setMaximum(bool on) { isMaximum_ = on; }

private:
    std::string text_;
    int id_ = -1;
    float position_ = 0.0f;
    bool isMinimum_ = false;
    bool isMaximum_ = false;
};

#pragma once

// The bookkeeping of a view's choices: every change of a value makes the revision grow, so that
// whoever built something from the choices can tell, by the revision it saw, that they moved.
class RevisedState {
public:
    unsigned revision() const { return revision_; }

protected:
    // Sets `field` to `value`; the revision grows only when that changes it.
    template <class Value> void change(Value& field, const Value& value) {
        if (field == value)
            return;
        field = value;
        markChanged();
    }
    void markChanged() { ++revision_; }

private:
    unsigned revision_ = 0;
};

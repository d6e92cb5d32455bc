#pragma once

// The iteration protocol of the whole system. next() returns the current element and
// advances, or null once nothing is left; isDone() tells whether anything is left.
// An element returned by next() stays valid until the following next() or the
// iterator's destruction. The base class is the empty iterator.
class ItemIterator {
public:
    ItemIterator() = default;
    ItemIterator(const ItemIterator&) = delete;
    ItemIterator& operator=(const ItemIterator&) = delete;
    virtual ~ItemIterator() = default;

    virtual void* next() { return nullptr; }
    virtual bool isDone() { return true; }
};

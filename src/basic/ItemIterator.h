#pragma once

#include "basic/IteratorRecord.h"

#include <type_traits>
#include <typeinfo>

// The iteration protocol of the whole system. next() returns the current element and
// advances, or null once nothing is left; isDone() tells whether anything is left.
// An element returned by next() stays valid until the following next() or the
// iterator's destruction. The base class is the empty iterator.
template <class Element> class ElementIterator {
public:
    ElementIterator() = default;
    ElementIterator(const ElementIterator&) = delete;
    ElementIterator& operator=(const ElementIterator&) = delete;
    virtual ~ElementIterator() = default;

    virtual Element* next() { return nullptr; }
    virtual bool isDone() { return true; }
};

// An iterator over records of some kind: what a display layer's source is. The plain one is
// empty; a source that yields records derives from RecordIterator of their kind.
class ItemIterator : public ElementIterator<IteratorRecord> {
public:
    // The kind of record next() yields; IteratorRecord for a source that yields none.
    virtual const std::type_info& recordType() const { return typeid(IteratorRecord); }
};

// An iterator whose records are all of one kind, known to the compiler: next() yields Record.
// The plain one is the empty iterator of that kind.
template <class Record> class RecordIterator : public ItemIterator {
    static_assert(std::is_base_of_v<IteratorRecord, Record>,
                  "a record iterator needs its record's definition");

public:
    Record* next() override { return nullptr; }
    const std::type_info& recordType() const final { return typeid(Record); }
};

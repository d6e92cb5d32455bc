#pragma once

// The base of the records that iterators hand out. An iterator owns one record and refills
// it on every step; consumers neither keep nor delete it.
class IteratorRecord {
public:
    IteratorRecord() = default;
    IteratorRecord(const IteratorRecord&) = delete;
    IteratorRecord& operator=(const IteratorRecord&) = delete;
    virtual ~IteratorRecord() = default;
};

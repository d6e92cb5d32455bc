#pragma once

#include <algorithm>
#include <cassert>
#include <memory>

// Growable array with bounds checks. The checks are debug assertions that name the failed
// condition; a build without assertions drops them. Invariant: len <= alloclen, and data is
// null exactly when alloclen is 0.
template <class T> class arr {
public:
    arr() = default;
    arr(const arr& other) { *this = other; }
    virtual ~arr() {
        if (data)
            assert(alloclen);
    }

    int Len() const {
        assert(len <= alloclen);
        return len;
    }

    // Resizes to i default elements; the old contents are not kept.
    void SetLen(int i) {
        assert(len <= alloclen);
        assert(i >= 0);
        Clear(false);
        if (i > 0) {
            Realloc(i, 0);
            len = i;
        }
    }

    void Clear(bool keep) {
        assert(len <= alloclen);
        if (!keep) {
            if (data)
                assert(alloclen != 0);
            data.reset();
            alloclen = 0;
        }
        len = 0;
    }

    // Allocates L elements and moves the first min(L, len) old ones to shift, shift + 1, ...
    // The caller keeps shift + min(L, len) <= L.
    void Realloc(int L, int shift) {
        assert(len <= alloclen);
        assert(L > 0);
        std::unique_ptr<T[]> tmp(new T[L]);
        assert(tmp);
        const int kept = std::min(L, len);
        for (int i = 0; data && i < kept; ++i)
            tmp[shift + i] = data[i];
        data = std::move(tmp);
        alloclen = L;
        len = kept;
    }

    arr& operator=(const arr& other) {
        assert(len <= alloclen);
        if (this == &other)
            return *this;
        Clear(false);
        SetLen(other.Len());
        for (int i = 0; i < other.len; ++i)
            data[i] = other.data[i];
        return *this;
    }

    T& operator[](int i) {
        assert(len <= alloclen);
        assert(i >= 0);
        assert(i < len);
        return data[i];
    }
    const T& operator[](int i) const {
        assert(len <= alloclen);
        assert(i >= 0);
        assert(i < len);
        return data[i];
    }

    std::unique_ptr<T[]> data;
    int len = 0;
    int alloclen = 0;
};

#pragma once

#include <utility>

#include <cstddef>

// Memory and messages of the scaling library. Every block carries its size in a stamp
// before and behind it, so that a release or resize can detect a caller that wrote past
// its end. Blocks are aligned to 16 bytes, enough for any table of doubles or longs.

// Receives every error text of the library; texts are dropped while it is null.
using MdsMessageFn = void (*)(const char* text);
extern MdsMessageFn message_fn;

// Writes the text and a line end to the standard error stream.
void print_message(const char* text);

// Formats a text into the library's message buffer and hands it to message_fn.
void send_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

void* mmalloc(size_t n);
void* mcalloc(size_t count, size_t size);
void* mrealloc(void* block, size_t n);
void mfree(void* block);

// Bytes handed out and not yet released.
size_t memory_in_use();
// The highest memory_in_use() since the last reset; a reset starts it at the current use.
size_t memory_high_water();
void memory_high_water_reset();

// A copy made with mmalloc; null for a null text or when memory runs out.
char* mds_strdup(const char* text);
// Releases the text that the field holds and stores a copy of the new one.
void set_db_name(char** field, const char* text);

// count values of T from mmalloc, released with the owner; data() is null when memory ran
// out, and for an array that has none yet. The values start uninitialised.
template <typename T> class MdsArray {
public:
    MdsArray() = default;
    explicit MdsArray(size_t count) : data_(static_cast<T*>(mmalloc(sizeof(T) * count))) {}
    ~MdsArray() { mfree(data_); }
    MdsArray(const MdsArray&) = delete;
    MdsArray& operator=(const MdsArray&) = delete;
    // Takes the other's values, releasing its own.
    MdsArray& operator=(MdsArray&& other) noexcept {
        std::swap(data_, other.data_);
        return *this;
    }

    T* data() const { return data_; }
    T& operator[](size_t k) const { return data_[k]; }

private:
    T* data_ = nullptr;
};

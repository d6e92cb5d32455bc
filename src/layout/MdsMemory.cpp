/*
 * Wraps malloc with a size stamp before and behind each block, keeps running totals of bytes in
 * use and their peak, and routes error texts through the optional message_fn hook. mmalloc,
 * mcalloc and mrealloc all end in stamp, which writes both stamps and updates the counters.
 * mrealloc and mfree read the leading stamp and check it against the trailing one before giving up
 * the old area. The caller's pointer sits kHeaderSize bytes into the malloc area, so blocks must
 * go back through mfree or mrealloc.
 */
#include "layout/MdsMemory.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

MdsMessageFn message_fn = nullptr;

namespace {

// The leading stamp sits in a header as wide as the block alignment; the trailing one
// directly behind the caller's bytes, so it is read and written byte-wise.
constexpr size_t kHeaderSize = 16;
constexpr size_t kTrailerSize = sizeof(size_t);
// With an 8-byte size_t, mmalloc(10) asks malloc for 34 bytes: the header at 0, the caller's bytes
// at 16 and the trailer at 26.
constexpr size_t kOverhead = kHeaderSize + kTrailerSize;
static_assert(alignof(std::max_align_t) >= kHeaderSize, "malloc must align to the header size");

// Plain globals shared by every allocation function and read by memory_in_use and
// memory_high_water.
size_t bytes_in_use = 0;
size_t bytes_high_water = 0;

unsigned char* area_of(void* block) {
    return static_cast<unsigned char*>(block) - kHeaderSize;
}

void* stamp(unsigned char* area, size_t n) {
    std::memcpy(area, &n, sizeof n);
    std::memcpy(area + kHeaderSize + n, &n, sizeof n);
    bytes_in_use += n;
    if (bytes_in_use > bytes_high_water) {
        bytes_high_water = bytes_in_use;
    }
    return area + kHeaderSize;
}

size_t leading_stamp(void* block) {
    size_t n;
    std::memcpy(&n, area_of(block), sizeof n);
    return n;
}

bool stamps_agree(void* block, size_t n) {
    size_t trailing;
    std::memcpy(&trailing, static_cast<unsigned char*>(block) + n, sizeof trailing);
    return trailing == n;
}

} // namespace

void print_message(const char* text) {
    if (text) {
        std::fprintf(stderr, "%s\n", text);
    }
}

void send_message(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // A text longer than the buffer is cut to 1023 characters. It is formatted even when no hook
    // is set.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (message_fn) {
        message_fn(buffer);
    }
}

void* mmalloc(size_t n) {
    // The check keeps n + kOverhead from wrapping around SIZE_MAX.
    void* area = n <= SIZE_MAX - kOverhead ? std::malloc(n + kOverhead) : nullptr;
    if (!area) {
        send_message("Memory allocation error");
        return nullptr;
    }
    return stamp(static_cast<unsigned char*>(area), n);
}

void* mcalloc(size_t count, size_t size) {
    // Refuses any count * size that would wrap. A zero size skips the check and yields a zero-byte
    // block.
    if (size != 0 && count > SIZE_MAX / size) {
        send_message("Memory allocation error");
        return nullptr;
    }
    void* block = mmalloc(count * size);
    if (block) {
        std::memset(block, 0, count * size);
    }
    return block;
}

void* mrealloc(void* block, size_t n) {
    if (!block) {
        return mmalloc(n);
    }
    size_t old = leading_stamp(block);
    // A mismatch is only reported, and the resize goes on with the leading stamp's size.
    if (!stamps_agree(block, old)) {
        send_message("Memory corruption found in mrealloc()");
    }
    void* area = n <= SIZE_MAX - kOverhead ? std::realloc(area_of(block), n + kOverhead) : nullptr;
    if (!area) {
        send_message("Memory re-allocation error");
        return nullptr; // the old block stays the caller's, and stays counted
    }
    // The old size is subtracted only after success, and stamp then adds the new size, so the
    // count moves by n - old.
    bytes_in_use -= old;
    return stamp(static_cast<unsigned char*>(area), n);
}

void mfree(void* block) {
    if (!block) {
        return;
    }
    size_t n = leading_stamp(block);
    if (!stamps_agree(block, n)) {
        send_message("Memory corruption found in mfree()");
    }
    // A corrupted stamp is still trusted for the count, so memory_in_use can drift after a
    // mismatch.
    bytes_in_use -= n;
    std::free(area_of(block));
}

size_t memory_in_use() {
    return bytes_in_use;
}

size_t memory_high_water() {
    return bytes_high_water;
}

void memory_high_water_reset() {
    bytes_high_water = bytes_in_use;
}

char* mds_strdup(const char* text) {
    if (!text) {
        return nullptr;
    }
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(mmalloc(size));
    if (copy) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

void set_db_name(char** field, const char* text) {
    // A null text leaves the field null after the old text is released.
    mfree(*field);
    *field = mds_strdup(text);
}

// Counts the heap a stretch of code holds at its peak. The benchmark binary
// replaces malloc, calloc, realloc, free and the aligned allocators for the
// whole process (operator new and the C peers' mallocs all end there), so
// nothing an encoder allocates escapes the count.
#pragma once

#include <cstdint>

namespace kavrel::bench {

// Counts between construction and Peak(); one at a time, single-threaded.
// Bytes are those the allocator hands out (malloc_usable_size), so each small
// block counts with its rounding, as it occupies the heap.
class THeapPeak {
public:
    THeapPeak();
    ~THeapPeak();
    THeapPeak(const THeapPeak&) = delete;
    THeapPeak& operator=(const THeapPeak&) = delete;

    // Largest number of bytes held at once since construction, counting
    // only blocks allocated since then.
    int64_t Peak() const;
};

}  // namespace kavrel::bench

// Counts the heap a stretch of code holds at its peak. The benchmark binary
// replaces malloc, calloc, realloc, free and the aligned allocators for the
// whole process (operator new and the C peers' mallocs all end there), so
// nothing an encoder allocates escapes the count.
#pragma once

#include <cstdint>

namespace kavrel::bench {

// Counts between construction and Peak(); one at a time, single-threaded.
// Bytes are those requested, so the figure does not depend on the state of
// the allocator; blocks that existed before construction are not counted,
// neither when they are freed.
class THeapPeak {
public:
    THeapPeak();
    ~THeapPeak();
    THeapPeak(const THeapPeak&) = delete;
    THeapPeak& operator=(const THeapPeak&) = delete;

    // Largest number of bytes held at once since construction, or -1 when
    // more blocks were live at once than the counter can track.
    int64_t Peak() const;
};

}  // namespace kavrel::bench

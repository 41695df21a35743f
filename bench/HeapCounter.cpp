#include "bench/HeapCounter.h"

#include <cerrno>
#include <cstddef>

#include <malloc.h>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t Size);
void* __libc_calloc(size_t Count, size_t Size);
void* __libc_realloc(void* Block, size_t Size);
void* __libc_memalign(size_t Alignment, size_t Size);
void __libc_free(void* Block);
}

namespace {

// Plain process-wide counters: the allocator hooks have no object to hang
// them on. Counting is off except inside a THeapPeak.
bool Counting = false;
int64_t Current = 0;
int64_t Highest = 0;

void Allocated(void* Block) {
    if (!Counting || Block == nullptr) return;
    Current += static_cast<int64_t>(malloc_usable_size(Block));
    if (Current > Highest) Highest = Current;
}

void Releasing(void* Block) {
    if (!Counting || Block == nullptr) return;
    Current -= static_cast<int64_t>(malloc_usable_size(Block));
}

bool ValidAlignment(size_t Alignment) {
    return Alignment != 0 && (Alignment & (Alignment - 1)) == 0;
}

}  // namespace

extern "C" {

void* malloc(size_t Size) {
    void* Block = __libc_malloc(Size);
    Allocated(Block);
    return Block;
}

void* calloc(size_t Count, size_t Size) {
    void* Block = __libc_calloc(Count, Size);
    Allocated(Block);
    return Block;
}

void* realloc(void* Block, size_t Size) {
    Releasing(Block);
    void* Moved = __libc_realloc(Block, Size);
    // A failed realloc keeps the old block; a realloc to 0 frees it.
    Allocated(Moved == nullptr && Size != 0 ? Block : Moved);
    return Moved;
}

void free(void* Block) {
    Releasing(Block);
    __libc_free(Block);
}

void* memalign(size_t Alignment, size_t Size) {
    void* Block = __libc_memalign(Alignment, Size);
    Allocated(Block);
    return Block;
}

void* aligned_alloc(size_t Alignment, size_t Size) {
    return memalign(Alignment, Size);
}

int posix_memalign(void** Result, size_t Alignment, size_t Size) {
    if (!ValidAlignment(Alignment) || Alignment % sizeof(void*) != 0) return EINVAL;
    void* Block = memalign(Alignment, Size);
    if (Block == nullptr) return ENOMEM;
    *Result = Block;
    return 0;
}

}  // extern "C"

namespace kavrel::bench {

THeapPeak::THeapPeak() {
    Current = 0;
    Highest = 0;
    Counting = true;
}

THeapPeak::~THeapPeak() {
    Counting = false;
}

int64_t THeapPeak::Peak() const {
    return Highest;
}

}  // namespace kavrel::bench

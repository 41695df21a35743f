#include "bench/HeapCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t Size);
void* __libc_calloc(size_t Count, size_t Size);
void* __libc_realloc(void* Block, size_t Size);
void* __libc_memalign(size_t Alignment, size_t Size);
void __libc_free(void* Block);
}

namespace {

// Sizes of the blocks allocated while counting, by address: a fixed
// open-addressing table, since the allocator hooks cannot allocate. Plain
// process-wide state, as the hooks have no object to hang it on.
struct TEntry {
    void* Block;
    size_t Size;
};
constexpr int SlotBits = 16;
constexpr size_t SlotCount = size_t{1} << SlotBits;
constexpr size_t SlotMask = SlotCount - 1;
constexpr size_t MostLive = SlotCount / 4 * 3;  // keeps probe runs short

TEntry Table[SlotCount];
size_t Live = 0;
bool Overflowed = false;
bool Counting = false;
int64_t Current = 0;
int64_t Highest = 0;

size_t HomeSlot(const void* Block) {
    // Fibonacci hashing of the address without its always-zero low bits.
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(Block) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - SlotBits));
}

void Allocated(void* Block, size_t Size) {
    if (!Counting || Block == nullptr) return;
    if (Live == MostLive) {
        Overflowed = true;
        return;
    }
    size_t Slot = HomeSlot(Block);
    while (Table[Slot].Block != nullptr) Slot = (Slot + 1) & SlotMask;
    Table[Slot] = {Block, Size};
    ++Live;
    Current += static_cast<int64_t>(Size);
    if (Current > Highest) Highest = Current;
}

// Linear probing with backward-shift deletion: entries after the freed slot
// move up unless their home slot lies between the hole and themselves.
void Releasing(void* Block) {
    if (!Counting || Block == nullptr) return;
    size_t Hole = HomeSlot(Block);
    while (Table[Hole].Block != Block) {
        if (Table[Hole].Block == nullptr) return;  // allocated before counting began
        Hole = (Hole + 1) & SlotMask;
    }
    Current -= static_cast<int64_t>(Table[Hole].Size);
    --Live;
    for (size_t Next = (Hole + 1) & SlotMask; Table[Next].Block != nullptr; Next = (Next + 1) & SlotMask) {
        const size_t Home = HomeSlot(Table[Next].Block);
        const bool StaysPut = Hole <= Next ? Hole < Home && Home <= Next : Hole < Home || Home <= Next;
        if (StaysPut) continue;
        Table[Hole] = Table[Next];
        Hole = Next;
    }
    Table[Hole] = {nullptr, 0};
}

}  // namespace

extern "C" {

void* malloc(size_t Size) {
    void* Block = __libc_malloc(Size);
    Allocated(Block, Size);
    return Block;
}

void* calloc(size_t Count, size_t Size) {
    void* Block = __libc_calloc(Count, Size);
    Allocated(Block, Count * Size);
    return Block;
}

void* realloc(void* Block, size_t Size) {
    void* Moved = __libc_realloc(Block, Size);
    // A failed realloc keeps the old block; a realloc to 0 frees it.
    if (Moved == nullptr && Size != 0) return Moved;
    Releasing(Block);
    Allocated(Moved, Size);
    return Moved;
}

void free(void* Block) {
    Releasing(Block);
    __libc_free(Block);
}

void* memalign(size_t Alignment, size_t Size) {
    void* Block = __libc_memalign(Alignment, Size);
    Allocated(Block, Size);
    return Block;
}

void* aligned_alloc(size_t Alignment, size_t Size) { return memalign(Alignment, Size); }

int posix_memalign(void** Result, size_t Alignment, size_t Size) {
    const bool PowerOfTwo = Alignment != 0 && (Alignment & (Alignment - 1)) == 0;
    if (!PowerOfTwo || Alignment % sizeof(void*) != 0) return EINVAL;
    void* Block = memalign(Alignment, Size);
    if (Block == nullptr) return ENOMEM;
    *Result = Block;
    return 0;
}

}  // extern "C"

namespace kavrel::bench {

THeapPeak::THeapPeak() {
    std::memset(Table, 0, sizeof Table);
    Live = 0;
    Overflowed = false;
    Current = 0;
    Highest = 0;
    Counting = true;
}

THeapPeak::~THeapPeak() { Counting = false; }

int64_t THeapPeak::Peak() const { return Overflowed ? -1 : Highest; }

}  // namespace kavrel::bench

/*
 * Block allocation on top of malloc that stores each block's size in a header just before the
 * address handed out, so resizing, freeing and size queries need only that address. Pointers
 * passed to those routines must therefore come from GlobalAllocPtr or GlobalReAllocPtr.
 */
#include "vantic/foundation/memory.h"

#include <cstdlib>
#include <cstring>

namespace vantic {

namespace {

// Each block carries its size in front of the bytes handed out, kept aligned for any slot type.
struct alignas(std::max_align_t) TBlockHeader {
    std::size_t Size;
};

TBlockHeader* HeaderOf(void* P) {
    return static_cast<TBlockHeader*>(P) - 1;
}
const TBlockHeader* HeaderOf(const void* P) {
    return static_cast<const TBlockHeader*>(P) - 1;
}

} // namespace

void HugeInc(void*& P, std::ptrdiff_t N) {
    P = HugeOffset(P, N);
}

void HugeDec(void*& P, std::ptrdiff_t N) {
    P = HugeOffset(P, -N);
}

void* HugeOffset(void* P, std::ptrdiff_t N) {
    return static_cast<char*>(P) + N;
}

void HMemCpy(void* Dest, const void* Src, std::size_t N) {
    // With N at 0 the pointers are not touched, so an empty list may pass null ones.
    if (N) std::memmove(Dest, Src, N);
}

void* GlobalAllocPtr(unsigned Flags, std::size_t Bytes) {
    // Keeps the sum with the header from wrapping round to a small allocation.
    if (Bytes > static_cast<std::size_t>(-1) - sizeof(TBlockHeader)) return nullptr;
    auto* header = static_cast<TBlockHeader*>(std::malloc(sizeof(TBlockHeader) + Bytes));
    if (!header) return nullptr;
    header->Size = Bytes;
    if (Flags & GMEM_ZEROINIT) ZeroBlock(header + 1, Bytes);
    return header + 1;
}

void* GlobalReAllocPtr(void* P, std::size_t Bytes, unsigned Flags) {
    if (!P) return GlobalAllocPtr(Flags, Bytes);
    // Read before realloc, which may release the old header.
    const std::size_t old = HeaderOf(P)->Size;
    if (!(Flags & GMEM_MOVEABLE) && Bytes > old) return nullptr;
    if (Bytes > static_cast<std::size_t>(-1) - sizeof(TBlockHeader)) return nullptr;
    auto* header = static_cast<TBlockHeader*>(std::realloc(HeaderOf(P), sizeof(TBlockHeader) + Bytes));
    if (!header) return nullptr;
    header->Size = Bytes;
    // Only the added tail is cleared: growing from 16 to 40 bytes zeroes 24 bytes from offset 16.
    if ((Flags & GMEM_ZEROINIT) && Bytes > old)
        ZeroBlock(reinterpret_cast<char*>(header + 1) + old, Bytes - old);
    return header + 1;
}

void GlobalFreePtr(void* P) {
    if (P) std::free(HeaderOf(P));
}

std::size_t GlobalPtrSize(const void* P) {
    return P ? HeaderOf(P)->Size : 0;
}

void ZeroBlock(void* P, std::size_t Bytes) {
    if (Bytes) std::memset(P, 0, Bytes);
}

} // namespace vantic

// Small memory routines behind the object list: byte arithmetic on pointers, an overlap-safe block
// copy, and block allocation that remembers each block's size (what the list's capacity is read
// back from).
#pragma once

#include <cstddef>

namespace vantic {

// Allocation flags.
inline constexpr unsigned GMEM_FIXED = 0x0000;
inline constexpr unsigned GMEM_MOVEABLE = 0x0002;
inline constexpr unsigned GMEM_ZEROINIT = 0x0040;

// P moved N bytes on or back.
void HugeInc(void*& P, std::ptrdiff_t N);
void HugeDec(void*& P, std::ptrdiff_t N);
void* HugeOffset(void* P, std::ptrdiff_t N);
// Copies N bytes; the blocks may overlap.
void HMemCpy(void* Dest, const void* Src, std::size_t N);

// A block of Bytes (zeroed with GMEM_ZEROINIT), or nullptr when the heap has none.
void* GlobalAllocPtr(unsigned Flags, std::size_t Bytes);
// The block resized (moved when GMEM_MOVEABLE allows it), or nullptr with the block untouched.
void* GlobalReAllocPtr(void* P, std::size_t Bytes, unsigned Flags);
// Frees a block of GlobalAllocPtr; nullptr does nothing.
void GlobalFreePtr(void* P);
// The usable size of the block in bytes.
std::size_t GlobalPtrSize(const void* P);
void ZeroBlock(void* P, std::size_t Bytes);

} // namespace vantic

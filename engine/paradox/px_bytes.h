// Little-endian control values (headers, block links, blob pointers) and the big-endian helpers
// that field encodings build on.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine::paradox {

inline std::uint16_t PxGet16(const std::uint8_t* P) {
    return static_cast<std::uint16_t>(P[0] | P[1] << 8);
}
inline std::uint32_t PxGet32(const std::uint8_t* P) {
    // Each byte is widened before the shift, because 0x80 or more shifted by 24 does not fit in a
    // signed int.
    return std::uint32_t{P[0]} | std::uint32_t{P[1]} << 8 | std::uint32_t{P[2]} << 16 |
           std::uint32_t{P[3]} << 24;
}
// Keeps the low 16 bits and drops the rest, so the range must be checked beforehand, as WriteLarge
// does with its chunk count.
inline void PxPut16(std::uint8_t* P, std::uint32_t V) {
    P[0] = static_cast<std::uint8_t>(V);
    P[1] = static_cast<std::uint8_t>(V >> 8);
}
inline void PxPut32(std::uint8_t* P, std::uint32_t V) {
    PxPut16(P, V & 0xFFFF);
    PxPut16(P + 2, V >> 16);
}

inline std::uint64_t PxGetBE(const std::uint8_t* P, unsigned Bytes) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < Bytes; ++i) v = v << 8 | P[i];
    return v;
}
// Fills from the last byte back; bits of V above the given width are lost. 0x1234 in 2 bytes
// becomes 12 34.
inline void PxPutBE(std::uint8_t* P, unsigned Bytes, std::uint64_t V) {
    for (unsigned i = Bytes; i-- > 0; V >>= 8) P[i] = static_cast<std::uint8_t>(V);
}

inline bool PxAllZero(const std::uint8_t* P, unsigned Bytes) {
    for (unsigned i = 0; i < Bytes; ++i)
        if (P[i]) return false;
    return true;
}

} // namespace engine::paradox

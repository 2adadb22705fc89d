// TSet<Enum>: a set of enumeration members with ordinals 0 to 255, as the framework's set types.
#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace fw {

// Stores membership as one bit per ordinal in a fixed 256-bit set, so copying needs no allocation
// and the set operators are plain bitwise operations. Include and Exclude change the set and
// return it for chaining, and the single-member operators build on them. Adding a member twice or
// removing an absent one changes nothing.
template <class Enum> class TSet {
    static_assert(std::is_enum_v<Enum>, "TSet holds enumeration members");

public:
    static constexpr std::size_t Capacity = 256;

    constexpr TSet() = default;
    TSet(std::initializer_list<Enum> Members) {
        for (Enum m : Members) Include(m);
    }

    static TSet FromBits(const std::bitset<Capacity>& Bits) {
        TSet s;
        s.FBits = Bits;
        return s;
    }
    const std::bitset<Capacity>& Bits() const { return FBits; }

    // An ordinal of 256 or more makes the bitset throw std::out_of_range, here and in Include and
    // Exclude.
    bool Contains(Enum Member) const { return FBits.test(Ordinal(Member)); }
    TSet& Include(Enum Member) {
        FBits.set(Ordinal(Member));
        return *this;
    }
    TSet& Exclude(Enum Member) {
        FBits.reset(Ordinal(Member));
        return *this;
    }
    bool Empty() const { return FBits.none(); }
    std::size_t Count() const { return FBits.count(); }

    TSet operator+(const TSet& Other) const { return FromBits(FBits | Other.FBits); }
    // With {a, b} minus {b, c}, the complement clears b and c, which leaves {a}.
    TSet operator-(const TSet& Other) const { return FromBits(FBits & ~Other.FBits); }
    TSet operator*(const TSet& Other) const { return FromBits(FBits & Other.FBits); }
    // Works on a copy, so the left operand stays as it was.
    TSet operator+(Enum Member) const { return TSet(*this).Include(Member); }
    TSet operator-(Enum Member) const { return TSet(*this).Exclude(Member); }
    TSet& operator+=(const TSet& Other) {
        FBits |= Other.FBits;
        return *this;
    }
    TSet& operator-=(const TSet& Other) {
        FBits &= ~Other.FBits;
        return *this;
    }
    TSet& operator+=(Enum Member) { return Include(Member); }
    TSet& operator-=(Enum Member) { return Exclude(Member); }
    bool operator==(const TSet& Other) const = default;
    // a <= b: every member of a is in b.
    bool operator<=(const TSet& Other) const { return (FBits & ~Other.FBits).none(); }

private:
    // A negative enumerator turns into a huge index and so fails the bitset's range check too.
    static std::size_t Ordinal(Enum Member) { return static_cast<std::size_t>(Member); }
    std::bitset<Capacity> FBits;
};

} // namespace fw

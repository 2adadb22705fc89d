/*
 * Lays out record buffers and moves typed values in and out of them. LayoutRecord fixes the
 * offsets the other calls rely on, so it comes first; ClearRecord then gives a buffer its all-null
 * start. SetField hands a value to StoreValue, which checks its kind and size against the field
 * type before writing, and GetField turns the bytes back into a TValue. The null flag decides
 * whether the value bytes count at all.
 */
#include "engine/record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr std::uint16_t BcdTextLength = 36; // sign, 32 digits, point, NUL, spare

// Fields are packed without padding, so a number can start at any offset; memcpy avoids the
// undefined unaligned access of a pointer cast.
template <class T> T Load(const std::uint8_t* P) {
    T V;
    std::memcpy(&V, P, sizeof V);
    return V;
}

template <class T> void Store(std::uint8_t* P, T V) {
    std::memcpy(P, &V, sizeof V);
}

// from_chars accepts neither leading blanks nor a plus sign, so both are skipped first: " +1.5 "
// gives 1.5. The whole text has to be consumed, which refuses "12a" and blank text.
bool ParseDouble(const std::string& Text, double& Out) {
    const char* Begin = Text.data();
    const char* End = Begin + Text.size();
    while (Begin < End && *Begin == ' ') ++Begin;
    while (End > Begin && End[-1] == ' ') --End;
    if (Begin < End && *Begin == '+') ++Begin;
    auto [Ptr, Error] = std::from_chars(Begin, End, Out);
    return Error == std::errc() && Ptr == End && Begin < End;
}

// A number as the value holds it, or false when it is not one.
bool AsDouble(const TValue& Value, double& Out) {
    if (Value.Holds<double>()) return Out = Value.Get<double>(), true;
    if (Value.Holds<std::int64_t>()) return Out = double(Value.Get<std::int64_t>()), true;
    if (Value.Holds<std::string>()) return ParseDouble(Value.Get<std::string>(), Out);
    return false;
}

bool AsInteger(const TValue& Value, std::int64_t& Out) {
    if (Value.Holds<std::int64_t>()) return Out = Value.Get<std::int64_t>(), true;
    if (Value.Holds<bool>()) return Out = Value.Get<bool>(), true;
    double D;
    // Refuses fractions, infinities and NaN, which is unequal to itself. The limit lies just under
    // 2^63, about 9.22e18, so the cast below cannot overflow. The text "42.0" gives 42, while
    // "42.5" fails.
    if (!AsDouble(Value, D) || D != std::trunc(D) || std::fabs(D) > 9.2e18) return false;
    Out = std::int64_t(D);
    return true;
}

// Exact decimal text: optional '-', digits, optional '.' and digits.
bool IsDecimalText(const std::string& Text) {
    std::size_t I = Text.size() > 0 && Text[0] == '-' ? 1 : 0;
    bool Digits = false, Point = false;
    for (; I < Text.size(); ++I) {
        if (Text[I] >= '0' && Text[I] <= '9')
            Digits = true;
        else if (Text[I] == '.' && !Point)
            Point = true;
        else
            return false;
    }
    // At least one digit is needed, so "-" and "." fail while ".5" and "5." pass.
    return Digits;
}

// The range is tested before narrowing, so 70000 for fldINT16 gives DBIERR_OUTOFRANGE instead of
// wrapping to 4464. The default branch serves fldUINT32, the one other type StoreValue sends here.
DBIResult StoreInteger(const FLDDesc& Field, std::uint8_t* P, std::int64_t V) {
    switch (Field.iFldType) {
    case fldINT16:
        if (V < INT16_MIN || V > INT16_MAX) return DBIERR_OUTOFRANGE;
        Store<std::int16_t>(P, std::int16_t(V));
        return DBIERR_NONE;
    case fldUINT16:
        if (V < 0 || V > UINT16_MAX) return DBIERR_OUTOFRANGE;
        Store<std::uint16_t>(P, std::uint16_t(V));
        return DBIERR_NONE;
    case fldINT32:
        if (V < INT32_MIN || V > INT32_MAX) return DBIERR_OUTOFRANGE;
        Store<std::int32_t>(P, std::int32_t(V));
        return DBIERR_NONE;
    default:
        if (V < 0 || V > UINT32_MAX) return DBIERR_OUTOFRANGE;
        Store<std::uint32_t>(P, std::uint32_t(V));
        return DBIERR_NONE;
    }
}

DBIResult StoreValue(const FLDDesc& Field, std::uint8_t* P, const TValue& Value) {
    switch (Field.iFldType) {
    case fldZSTRING: {
        if (!Value.Holds<std::string>()) return DBIERR_INVALIDFLDTYPE;
        const std::string& S = Value.Get<std::string>();
        // Counts bytes, not characters, with one kept for the NUL: iLen 31 takes 30. A NUL inside
        // the text is refused because GetField would stop reading there.
        if (S.size() + 1 > Field.iLen || S.find('\0') != std::string::npos) return DBIERR_OUTOFRANGE;
        std::memset(P, 0, Field.iLen);
        std::memcpy(P, S.data(), S.size());
        return DBIERR_NONE;
    }
    case fldBCD: {
        std::string S;
        double D;
        if (Value.Holds<std::string>())
            S = Value.Get<std::string>();
        else if (AsDouble(Value, D)) {
            // A number is rounded to iUnits2 decimals, so 1.5 with 2 gives "1.50", whereas text is
            // stored as given. A huge number is cut at 63 characters, which still fails the length
            // test below at the default iLen of 36.
            char Text[64];
            std::snprintf(Text, sizeof Text, "%.*f", int(Field.iUnits2), D);
            S = Text;
        } else
            return DBIERR_INVALIDFLDTYPE;
        if (!IsDecimalText(S)) return DBIERR_INVALIDFLDTYPE;
        if (S.size() + 1 > Field.iLen) return DBIERR_OUTOFRANGE;
        std::memset(P, 0, Field.iLen);
        std::memcpy(P, S.data(), S.size());
        return DBIERR_NONE;
    }
    case fldDATE:
        if (!Value.Holds<TDate>()) return DBIERR_INVALIDFLDTYPE;
        Store<std::int32_t>(P, Value.Get<TDate>().Days);
        return DBIERR_NONE;
    case fldTIME:
        if (!Value.Holds<TTime>()) return DBIERR_INVALIDFLDTYPE;
        Store<std::int32_t>(P, Value.Get<TTime>().Milliseconds);
        return DBIERR_NONE;
    case fldTIMESTAMP:
        if (!Value.Holds<TTimestamp>()) return DBIERR_INVALIDFLDTYPE;
        Store<double>(P, Value.Get<TTimestamp>().Milliseconds);
        return DBIERR_NONE;
    case fldBOOL: {
        std::int64_t V;
        // Text and floats are refused here, so AsInteger cannot fail below and its result is not
        // tested. Any nonzero integer is stored as 1.
        if (!Value.Holds<bool>() && !Value.Holds<std::int64_t>()) return DBIERR_INVALIDFLDTYPE;
        AsInteger(Value, V);
        *P = V != 0;
        return DBIERR_NONE;
    }
    case fldINT16:
    case fldUINT16:
    case fldINT32:
    case fldUINT32: {
        std::int64_t V;
        if (!AsInteger(Value, V)) return DBIERR_INVALIDFLDTYPE;
        return StoreInteger(Field, P, V);
    }
    case fldFLOAT: {
        double D;
        // from_chars reads "inf" and "nan" as numbers, hence the finite test.
        if (!AsDouble(Value, D) || !std::isfinite(D)) return DBIERR_INVALIDFLDTYPE;
        Store<double>(P, D);
        return DBIERR_NONE;
    }
    case fldBYTES:
    case fldBLOB: {
        if (!Value.Holds<TBytes>()) return DBIERR_INVALIDFLDTYPE;
        const TBytes& B = Value.Get<TBytes>();
        // A shorter value is padded with zeros and its own length is not kept: 3 bytes put in an
        // 8-byte field come back as 8.
        if (B.size() > Field.iLen) return DBIERR_OUTOFRANGE;
        std::memset(P, 0, Field.iLen);
        if (!B.empty()) std::memcpy(P, B.data(), B.size());
        return DBIERR_NONE;
    }
    default:
        return DBIERR_INVALIDFLDTYPE;
    }
}

} // namespace

// The variable-size types keep a length that is already set, so laying out the same descriptors
// again gives the same lengths. Text of 10 characters without an iLen takes 31 bytes.
std::uint16_t LogicalLength(const FLDDesc& Field) {
    switch (Field.iFldType) {
    case fldZSTRING:
        return Field.iLen ? Field.iLen : std::uint16_t(Field.iUnits1 * 3 + 1);
    case fldBCD:
        return Field.iLen ? Field.iLen : BcdTextLength;
    case fldBYTES:
        return Field.iLen ? Field.iLen : std::uint16_t(Field.iUnits1);
    case fldBLOB:
        return Field.iLen ? Field.iLen : std::uint16_t(8);
    case fldBOOL:
        return 1;
    case fldINT16:
    case fldUINT16:
        return 2;
    case fldDATE:
    case fldTIME:
    case fldINT32:
    case fldUINT32:
        return 4;
    case fldFLOAT:
    case fldTIMESTAMP:
        return 8;
    default:
        return Field.iLen;
    }
}

// A 4-byte integer followed by a 31-byte text gets offsets 0 and 4, null flags at 35 and 36, and a
// size of 37. The flags need a second pass because they start after the last value byte.
std::uint16_t LayoutRecord(std::vector<FLDDesc>& Fields) {
    std::uint32_t Offset = 0;
    for (std::size_t I = 0; I < Fields.size(); ++I) {
        FLDDesc& F = Fields[I];
        F.iFldNum = std::uint16_t(I + 1);
        F.iLen = LogicalLength(F);
        F.iOffset = std::uint16_t(Offset);
        Offset += F.iLen;
    }
    for (FLDDesc& F : Fields) F.iNullOffset = std::uint16_t(Offset++);
    return std::uint16_t(Offset);
}

void ClearRecord(const std::vector<FLDDesc>& Fields, std::uint8_t* Buffer, std::uint16_t Size) {
    std::memset(Buffer, 0, Size);
    // Zero bytes alone would read as real zeros or empty text, so the flags have to be set after
    // the memset.
    for (const FLDDesc& F : Fields) Buffer[F.iNullOffset] = 1;
}

bool IsFieldNull(const FLDDesc& Field, const std::uint8_t* Buffer) {
    return Buffer[Field.iNullOffset] != 0;
}

void SetFieldNull(const FLDDesc& Field, std::uint8_t* Buffer, bool Null) {
    Buffer[Field.iNullOffset] = Null;
}

TValue GetField(const FLDDesc& Field, const std::uint8_t* Buffer) {
    if (IsFieldNull(Field, Buffer)) return {};
    const std::uint8_t* P = Buffer + Field.iOffset;
    switch (Field.iFldType) {
    case fldZSTRING:
    case fldBCD:
        // strnlen keeps the read inside the field even when no NUL is found.
        return std::string(reinterpret_cast<const char*>(P),
                           strnlen(reinterpret_cast<const char*>(P), Field.iLen));
    case fldDATE:
        return TDate{Load<std::int32_t>(P)};
    case fldTIME:
        return TTime{Load<std::int32_t>(P)};
    case fldTIMESTAMP:
        return TTimestamp{Load<double>(P)};
    case fldBOOL:
        return *P != 0;
    case fldINT16:
        // Integers of all widths come back as int64, which also holds the full fldUINT32 range.
        return std::int64_t(Load<std::int16_t>(P));
    case fldUINT16:
        return std::int64_t(Load<std::uint16_t>(P));
    case fldINT32:
        return std::int64_t(Load<std::int32_t>(P));
    case fldUINT32:
        return std::int64_t(Load<std::uint32_t>(P));
    case fldFLOAT:
        return Load<double>(P);
    case fldBYTES:
    case fldBLOB:
        return TBytes(P, P + Field.iLen);
    default:
        return {};
    }
}

DBIResult SetField(const FLDDesc& Field, std::uint8_t* Buffer, const TValue& Value) {
    if (Value.IsNull()) {
        std::memset(Buffer + Field.iOffset, 0, Field.iLen);
        SetFieldNull(Field, Buffer, true);
        return DBIERR_NONE;
    }
    DBIResult Result = StoreValue(Field, Buffer + Field.iOffset, Value);
    // StoreValue tests before it writes and the flag is cleared only on success, so a refused
    // value leaves the field as it was, null or not.
    if (Result == DBIERR_NONE) SetFieldNull(Field, Buffer, false);
    return Result;
}

} // namespace engine

/*
 * Turns raw table records into logical buffers and back, using two parallel lists that
 * LogicalFields makes: the logical descriptors and, for each, the number of its header field.
 * Decode starts from a cleared buffer and passes plain fields to DecodeValue, whose false leaves a
 * field null. Encode does the reverse for character, number, date and logical fields and refuses
 * other plain types. Memo fields travel as block numbers, which Decode reads and SetMemoBlock
 * writes apart from Encode. NativeField serves table creation by choosing a type letter and size.
 */
#include "engine/dbase/fields.h"

#include "engine/codepage.h"
#include "engine/record.h"
#include "engine/value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine::dbase {

namespace {

// The letter B is a memo pointer in dBASE tables but an eight-byte double in Visual FoxPro, so the
// version has to be asked.
bool IsMemoType(const TDbfHeader& Header, char Type) {
    return Type == 'M' || Type == 'G' || Type == 'P' || (Type == 'B' && !Header.IsVisualFoxPro());
}

std::uint16_t MemoSubtype(char Type) {
    switch (Type) {
    case 'M':
        return fldstMEMO;
    case 'G':
        return fldstOLEOBJ;
    case 'P':
        return fldstGRAPHIC;
    default:
        return fldstBINARY;
    }
}

void Describe(const TDbfHeader& Header, const TDbfField& F, FLDDesc& D) {
    D.cNativeType = F.Type;
    D.iUnits1 = std::int16_t(F.Length);
    D.iUnits2 = F.Decimals;
    if (IsMemoType(Header, F.Type)) {
        // The buffer holds the memo's 32-bit block number, not its text, hence the length of 4.
        D.iFldType = fldBLOB, D.iSubType = MemoSubtype(F.Type), D.iLen = 4;
        return;
    }
    switch (F.Type) {
    case 'C':
        // One byte of the table's code page can take up to three bytes in UTF-8, and one more is
        // kept for the terminator: a field of length 10 gets 31 bytes.
        D.iFldType = fldZSTRING, D.iLen = std::uint16_t(F.Length * 3 + 1);
        return;
    case 'N':
    case 'F':
    case 'O':
    case 'B':
        D.iFldType = fldFLOAT;
        return;
    case 'Y':
        D.iFldType = fldFLOAT, D.iSubType = fldstMONEY;
        return;
    case 'D':
        D.iFldType = fldDATE;
        return;
    case 'L':
        D.iFldType = fldBOOL;
        return;
    case 'I':
        D.iFldType = fldINT32;
        return;
    case '+':
        D.iFldType = fldINT32, D.iSubType = fldstAUTOINC;
        return;
    case 'T':
    case '@':
        D.iFldType = fldTIMESTAMP;
        return;
    default:
        D.iFldType = fldBYTES, D.iLen = F.Length;
        return;
    }
}

// Copies by memcpy because field offsets follow from the lengths before them and need not be
// aligned for T.
template <class T> void Put(std::uint8_t* P, T V) {
    std::memcpy(P, &V, sizeof V);
}
template <class T> T Get(const std::uint8_t* P) {
    T V;
    std::memcpy(&V, P, sizeof V);
    return V;
}

std::uint64_t BigEndian(const std::uint8_t* P, int Bytes) {
    std::uint64_t V = 0;
    for (int I = 0; I < Bytes; ++I) V = V << 8 | P[I];
    return V;
}

std::uint64_t LittleEndian(const std::uint8_t* P, int Bytes) {
    std::uint64_t V = 0;
    for (int I = Bytes - 1; I >= 0; --I) V = V << 8 | P[I];
    return V;
}

// The sortable big-endian double of dBASE 7 (and Paradox): bit 7 set for values >= 0, all bits
// inverted for negative ones, all zero for blank.
bool SortableDouble(const std::uint8_t* P, double& Out) {
    std::uint64_t V = BigEndian(P, 8);
    if (V == 0) return false;
    // 1.0 is stored as BFF0000000000000 and loses its top bit to give 3FF0000000000000. -1.0 is
    // stored as 400FFFFFFFFFFFFF, whose inverse is BFF0000000000000.
    V = (V >> 63) ? V & ~(std::uint64_t(1) << 63) : ~V;
    std::memcpy(&Out, &V, 8);
    return true;
}

std::string Trimmed(const std::uint8_t* P, std::size_t N) {
    std::size_t B = 0, E = N;
    while (B < E && (P[B] == ' ' || P[B] == 0)) ++B;
    while (E > B && (P[E - 1] == ' ' || P[E - 1] == 0)) --E;
    return std::string(reinterpret_cast<const char*>(P + B), E - B);
}

bool ParseNumber(std::string Text, double& Out) {
    // A field full of asterisks is how dBASE shows a number too wide for its column, so it counts
    // as no value, like a blank one.
    if (Text.empty() || Text.find_first_not_of('*') == std::string::npos) return false;
    for (char& C : Text)
        if (C == ',') C = '.';
    if (Text[0] == '+') Text.erase(0, 1);
    char* End = nullptr;
    Out = std::strtod(Text.c_str(), &End);
    // The whole text must have been used, so trailing characters make it fail. strtod also accepts
    // words for infinity and not-a-number, which isfinite turns away.
    return End && *End == 0 && !Text.empty() && std::isfinite(Out);
}

// Plain decimals of up to 15 digits, the usual content of a numeric field, without strtod: the
// digits make an exact integer and the power of ten is exact, so one division rounds correctly.
// False when the text has another form; ParseNumber then decides.
bool ParsePlainNumber(const std::uint8_t* P, std::size_t N, double& Out) {
    static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t B = 0, E = N;
    while (B < E && (P[B] == ' ' || P[B] == 0)) ++B;
    while (E > B && (P[E - 1] == ' ' || P[E - 1] == 0)) --E;
    bool Negative = B < E && P[B] == '-';
    if (B < E && (P[B] == '-' || P[B] == '+')) ++B;
    std::uint64_t Digits = 0;
    // Decimals is -1 until a point or comma is seen, then counts the digits after it. That also
    // makes a second separator fail.
    int Count = 0, Decimals = -1;
    for (; B < E; ++B) {
        if (P[B] >= '0' && P[B] <= '9') {
            // Fifteen digits stay below 2^53, so the conversion to double is exact. Leading zeros
            // count towards the limit, which only sends such text to the slower parser.
            if (++Count > 15) return false;
            Digits = Digits * 10 + (P[B] - '0');
            if (Decimals >= 0) ++Decimals;
        } else if ((P[B] == '.' || P[B] == ',') && Decimals < 0) {
            Decimals = 0;
        } else {
            return false;
        }
    }
    if (Count == 0) return false;
    // The text -12.50 gives Digits 1250 and Decimals 2, so 1250 / 100 is 12.5 and the sign is
    // applied last.
    Out = double(Digits) / Powers[Decimals > 0 ? Decimals : 0];
    if (Negative) Out = -Out;
    return true;
}

// Reads exactly eight digits, year, month, day, with no terminator. A blank date fails at its
// first space, and 20240230 passes the digit test but fails IsValidDate.
bool ParseDate(const std::uint8_t* P, std::int32_t& Days) {
    int Parts[3] = {0, 0, 0};
    const int Widths[3] = {4, 2, 2};
    const std::uint8_t* Q = P;
    for (int K = 0; K < 3; ++K)
        for (int I = 0; I < Widths[K]; ++I, ++Q) {
            if (*Q < '0' || *Q > '9') return false;
            Parts[K] = Parts[K] * 10 + (*Q - '0');
        }
    if (!IsValidDate(Parts[0], Parts[1], Parts[2])) return false;
    Days = DateFromParts(Parts[0], Parts[1], Parts[2]).Days;
    return true;
}

// Visual FoxPro DateTime: Julian day number, then milliseconds. Day 1 of the engine's calendar
// (1 January of year 1) is Julian day 1,721,426, so day 0 is the one before.
constexpr std::int64_t JulianOfDayZero = 1'721'425;

// Writes one value to Out and returns true, or returns false for a blank or unreadable value,
// which Decode leaves null. The C++ type written must match the logical type that Describe gave
// the same letter.
bool DecodeValue(const TRecordCodec& Codec, const TDbfField& F, const FLDDesc& D, const std::uint8_t* P,
                 std::uint8_t* Out) {
    const TDbfHeader& H = *Codec.Header;
    switch (F.Type) {
    case 'C': {
        std::size_t N = F.Length;
        while (N > 0 && (P[N - 1] == ' ' || P[N - 1] == 0)) --N;
        if (N == 0) return false;
        if (std::all_of(P, P + N, [](std::uint8_t B) { return B < 0x80; })) { // the same in UTF-8
            // The copy stops one byte short of the buffer field to leave room for the terminator.
            std::memcpy(Out, P, std::min<std::size_t>(N, D.iLen - 1));
            return true;
        }
        std::string Text;
        DecodeText(Codec.CodePage, reinterpret_cast<const char*>(P), N, Text);
        std::memcpy(Out, Text.data(), std::min<std::size_t>(Text.size(), D.iLen - 1));
        return true;
    }
    case 'N':
    case 'F': {
        double V;
        // The fast parser takes the raw bytes and handles the usual case without building a
        // string; ParseNumber gets what it declines, such as exponents or longer numbers.
        if (!ParsePlainNumber(P, F.Length, V) && !ParseNumber(Trimmed(P, F.Length), V)) return false;
        Put(Out, V);
        return true;
    }
    case 'D': {
        std::int32_t Days;
        if (!ParseDate(P, Days)) return false;
        Put(Out, Days);
        return true;
    }
    case 'L':
        // strchr also finds the terminating zero of its list, so the second test keeps a zero byte
        // from reading as true. Other characters, such as a question mark or a space, give null.
        if (std::strchr("TtYy", P[0]) && P[0]) return *Out = 1, true;
        if (std::strchr("FfNn", P[0]) && P[0]) return *Out = 0, true;
        return false;
    case 'I':
    case '+': {
        // Level 7 stores integers big-endian with the sign bit flipped, so that they sort as
        // bytes: 5 is stored as 80000005. Other versions store them little-endian and unchanged.
        std::int32_t V = H.IsLevel7() ? std::int32_t(std::uint32_t(BigEndian(P, 4)) ^ 0x80000000u)
                                      : std::int32_t(std::uint32_t(LittleEndian(P, 4)));
        // Four zero bytes mean blank in level 7; without this test they would read as the smallest
        // 32-bit integer.
        if (H.IsLevel7() && BigEndian(P, 4) == 0) return false;
        Put(Out, V);
        return true;
    }
    case 'O': {
        double V;
        if (!SortableDouble(P, V)) return false;
        Put(Out, V);
        return true;
    }
    case '@': {
        double V;
        if (!SortableDouble(P, V)) return false;
        // The stored count of milliseconds runs one day ahead of the engine's timestamps.
        Put(Out, V - double(MillisecondsPerDay));
        return true;
    }
    case 'B': // Visual FoxPro double
        Put(Out, Get<double>(P));
        return true;
    case 'Y':
        // Currency is a 64-bit integer in ten-thousandths: 123400 stands for 12.34.
        Put(Out, double(std::int64_t(LittleEndian(P, 8))) / 10000.0);
        return true;
    case 'T': {
        std::int64_t Julian = std::int64_t(LittleEndian(P, 4)), Ms = std::int64_t(LittleEndian(P + 4, 4));
        if (Julian == 0 && Ms == 0) return false;
        // Julian day 1,721,426 with 43,200,000 ms, noon on the engine's day 1, gives 86,400,000 +
        // 43,200,000 = 129,600,000.
        Put(Out, double((Julian - JulianOfDayZero) * MillisecondsPerDay + Ms));
        return true;
    }
    default:
        std::memcpy(Out, P, D.iLen);
        return true;
    }
}

// Ten characters is the limit because BuildHeader gives a name eleven bytes, the last of them
// zero.
bool ValidName(const std::string& Name) {
    if (Name.empty() || Name.size() > 10 || !std::isalpha(std::uint8_t(Name[0]))) return false;
    for (char C : Name)
        if (!std::isalnum(std::uint8_t(C)) && C != '_') return false;
    return true;
}

} // namespace

std::vector<FLDDesc> LogicalFields(const TDbfHeader& Header, std::vector<int>& Physical) {
    std::vector<FLDDesc> Fields;
    Physical.clear();
    for (std::size_t I = 0; I < Header.Fields.size(); ++I) {
        const TDbfField& F = Header.Fields[I];
        // Fields of type 0 and Visual FoxPro fields flagged as system columns are hidden. The two
        // numberings then part: if the second of three header fields is hidden, Physical is {0,
        // 2}.
        if (F.Type == '0' || (Header.IsVisualFoxPro() && (F.Flags & 0x01))) continue;
        FLDDesc D;
        std::snprintf(D.szName, sizeof D.szName, "%s", F.Name.c_str());
        Describe(Header, F, D);
        Fields.push_back(D);
        Physical.push_back(int(I));
    }
    // Offsets depend on the fields before them, so the layout is made once the list is complete.
    LayoutRecord(Fields);
    return Fields;
}

bool TRecordCodec::ReadMemoPointer(int Field, const std::uint8_t* Raw, std::uint32_t& Block) const {
    const TDbfField& F = Header->Fields[(*Physical)[Field]];
    const std::uint8_t* P = Raw + F.Offset;
    Block = 0;
    // Four bytes hold a binary number; other widths hold decimal text. Blank text gives block 0
    // and true, meaning no memo, while a stray character gives false.
    if (F.Length == 4) return Block = std::uint32_t(LittleEndian(P, 4)), true;
    std::string Text = Trimmed(P, F.Length);
    std::uint64_t Value = 0;
    for (char C : Text) {
        if (C < '0' || C > '9') return false;
        Value = Value * 10 + std::uint64_t(C - '0');
        // Checking after each digit keeps Value small enough that the next multiplication cannot
        // overflow 64 bits.
        if (Value > 0xFFFFFFFFu) return false;
    }
    Block = std::uint32_t(Value);
    return true;
}

std::uint32_t TRecordCodec::MemoBlock(int Field, const std::uint8_t* Raw) const {
    std::uint32_t Block = 0;
    return ReadMemoPointer(Field, Raw, Block) ? Block : 0;
}

void TRecordCodec::SetMemoBlock(int Field, std::uint8_t* Raw, std::uint32_t Block) const {
    // The header reader lets a memo field be only ten digits wide, or four binary bytes.
    const TDbfField& F = Header->Fields[(*Physical)[Field]];
    std::uint8_t* P = Raw + F.Offset;
    if (F.Length == 4) return Put(P, Block); // little-endian, as the FoxPro formats store it
    std::memset(P, ' ', F.Length);
    // Block 0 leaves the field blank, which ReadMemoPointer reads back as 0.
    if (Block == 0) return;
    const std::string Digits = std::to_string(Block);
    // Digits are right-aligned: block 42 becomes eight spaces and 42. The largest 32-bit number
    // has ten digits, so it just fits.
    std::memcpy(P + (F.Length - Digits.size()), Digits.data(), Digits.size());
}

void TRecordCodec::Decode(const std::uint8_t* Raw, std::uint8_t* Buffer,
                          const std::vector<bool>* Wanted) const {
    // An empty list means every field, the same convention FieldsOfKey uses.
    if (Wanted && Wanted->empty()) Wanted = nullptr;
    // Clearing comes first because the loop only marks fields that have a value; those it skips
    // must already be null.
    ClearRecord(*Fields, Buffer, BufferSize);
    int NullBit = 0;
    for (std::size_t I = 0; I < Fields->size(); ++I) {
        const FLDDesc& D = (*Fields)[I];
        const TDbfField& F = Header->Fields[(*Physical)[I]];
        bool Null = false;
        if (NullFlagsField >= 0 && (F.Flags & 0x02)) {
            const TDbfField& Flags = Header->Fields[NullFlagsField];
            // Nullable fields own one bit each, in field order and lowest bit first: the tenth has
            // NullBit 9, which is bit 1 of byte 1.
            int Byte = NullBit / 8;
            Null = Byte < Flags.Length && (Raw[Flags.Offset + Byte] >> (NullBit % 8) & 1);
            // The count must advance for fields that Wanted leaves out as well, or later fields
            // would read another field's bit.
            ++NullBit;
        }
        if (Null || (Wanted && !(I < Wanted->size() && (*Wanted)[I]))) continue;
        if (D.iFldType == fldBLOB) {
            std::uint32_t Block = MemoBlock(int(I), Raw);
            if (Block == 0) continue;
            Put(Buffer + D.iOffset, Block);
            SetFieldNull(D, Buffer, false);
            continue;
        }
        if (DecodeValue(*this, F, D, Raw + F.Offset, Buffer + D.iOffset)) SetFieldNull(D, Buffer, false);
    }
}

// Fields are written straight into Raw one after another, so after an error the earlier ones have
// already been replaced.
DBIResult TRecordCodec::Encode(const std::uint8_t* Buffer, std::uint8_t* Raw) const {
    for (std::size_t I = 0; I < Fields->size(); ++I) {
        const FLDDesc& D = (*Fields)[I];
        const TDbfField& F = Header->Fields[(*Physical)[I]];
        std::uint8_t* P = Raw + F.Offset;
        // This skip has to come before the blanking below, which would wipe the memo pointer.
        if (D.iFldType == fldBLOB) continue;
        // Blanks serve as null for the types written here, and as padding around shorter values.
        std::memset(P, ' ', F.Length);
        if (IsFieldNull(D, Buffer)) continue;
        TValue Value = GetField(D, Buffer);
        std::string Text;
        switch (F.Type) {
        case 'C': {
            // The length is checked after conversion, because the limit is in bytes of the table's
            // code page and not of UTF-8.
            if (!EncodeText(CodePage, Value.Get<std::string>(), Text) || Text.size() > F.Length)
                return DBIERR_OUTOFRANGE;
            std::memcpy(P, Text.data(), Text.size());
            break;
        }
        case 'N':
        case 'F': {
            char Number[400];
            double V = Value.Get<double>();
            std::snprintf(Number, sizeof Number, "%.*f", int(F.Decimals), V);
            Text = Number;
            // A small negative value can round to zero: -0.001 with two decimals prints as -0.00,
            // and the sign is dropped.
            if (Text[0] == '-' && Text.find_first_of("123456789") == std::string::npos) Text.erase(0, 1);
            // A number too wide is refused rather than cut, since losing digits would change its
            // value. Huge values that fill the Number buffer fail here too.
            if (Text.size() > F.Length) return DBIERR_OUTOFRANGE;
            std::memcpy(P + (F.Length - Text.size()), Text.data(), Text.size());
            break;
        }
        case 'D': {
            int Y, M, Day;
            DateToParts(Value.Get<TDate>(), Y, M, Day);
            if (Y < 1 || Y > 9999) return DBIERR_OUTOFRANGE;
            char Date[32];
            std::snprintf(Date, sizeof Date, "%04d%02d%02d", Y, M, Day);
            std::memcpy(P, Date, 8);
            break;
        }
        case 'L':
            *P = Value.Get<bool>() ? 'T' : 'F';
            break;
        default:
            return DBIERR_TABLEREADONLY;
        }
    }
    return DBIERR_NONE;
}

DBIResult NativeField(const FLDDesc& Logical, TDbfField& Field) {
    Field = TDbfField();
    Field.Name = Logical.szName;
    for (char& C : Field.Name) C = char(std::toupper(std::uint8_t(C)));
    if (!ValidName(Field.Name)) return DBIERR_INVALIDFIELDNAME;
    char Type = Logical.cNativeType;
    // A native type given by the caller wins over the logical type. Logical types without a match
    // leave Type 0, which the second switch rejects.
    if (!Type) switch (Logical.iFldType) {
        case fldZSTRING:
            Type = 'C';
            break;
        case fldFLOAT:
        case fldBCD:
        case fldINT16:
        case fldUINT16:
        case fldINT32:
        case fldUINT32:
            // Auto-increment has no counterpart among the types created here, so it gets no letter
            // and ends as DBIERR_INVALIDFLDTYPE.
            Type = Logical.iSubType == fldstAUTOINC ? 0 : 'N';
            break;
        case fldDATE:
            Type = 'D';
            break;
        case fldBOOL:
            Type = 'L';
            break;
        case fldBLOB:
            Type = Logical.iSubType == fldstMEMO || Logical.iSubType == fldstFMTMEMO ? 'M'
                   : Logical.iSubType == fldstOLEOBJ                                 ? 'G'
                                                                                     : 'B';
            break;
        default:
            break;
        }
    Field.Type = Type;
    int Length = Logical.iUnits1, Decimals = Logical.iUnits2;
    switch (Type) {
    case 'C':
        if (Length < 1 || Length > 254) return DBIERR_OUTOFRANGE;
        break;
    case 'N':
    case 'F':
        // The widths fit the longest values with their sign: -32768 takes 6 characters and
        // -2147483648 takes 11.
        if (Logical.iFldType == fldINT16 || Logical.iFldType == fldUINT16) Length = 6, Decimals = 0;
        if (Logical.iFldType == fldINT32 || Logical.iFldType == fldUINT32) Length = 11, Decimals = 0;
        // With no length given, the field gets the full 20 characters, and a float without
        // decimals gets 4.
        if (Length == 0) Length = 20, Decimals = Logical.iFldType == fldFLOAT && Decimals == 0 ? 4 : Decimals;
        // Decimals need room for the point and one digit before it, so a length of 5 allows at
        // most 3, as in 1.234.
        if (Length < 1 || Length > 20 || Decimals < 0 || (Decimals > 0 && Decimals > Length - 2))
            return DBIERR_OUTOFRANGE;
        break;
    case 'D':
        Length = 8, Decimals = 0;
        break;
    case 'L':
        Length = 1, Decimals = 0;
        break;
    case 'M':
    case 'B':
    case 'G':
        Length = 10, Decimals = 0;
        break;
    default:
        return DBIERR_INVALIDFLDTYPE;
    }
    Field.Length = std::uint16_t(Length);
    Field.Decimals = std::uint8_t(Decimals);
    return DBIERR_NONE;
}

} // namespace engine::dbase

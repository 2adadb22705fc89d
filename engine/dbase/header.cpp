/*
 * Translates between the header bytes of a .dbf table and a TDbfHeader, with numbers little-endian
 * on any machine. DeclaredHeaderLength needs only the first 32 bytes and tells how long the whole
 * header is, which ParseHeader then needs in full. ParseHeader checks the lengths against each
 * other and gives each field its offset within a record. BuildHeader goes the other way for a new
 * table: it works out offsets and lengths, stores them in the structure and writes the bytes,
 * using EncodeFixedHeader for the first 32.
 */
#include "engine/dbase/header.h"

#include <cstring>

namespace engine::dbase {

namespace {

std::uint16_t Get16(const std::uint8_t* P) {
    return std::uint16_t(P[0] | P[1] << 8);
}
std::uint32_t Get32(const std::uint8_t* P) {
    // The top byte is made unsigned before the shift, since a value of 0x80 or more would not fit
    // a signed int.
    return P[0] | P[1] << 8 | P[2] << 16 | std::uint32_t(P[3]) << 24;
}
void Put16(std::uint8_t* P, std::uint16_t V) {
    P[0] = std::uint8_t(V), P[1] = std::uint8_t(V >> 8);
}
void Put32(std::uint8_t* P, std::uint32_t V) {
    for (int I = 0; I < 4; ++I) P[I] = std::uint8_t(V >> (8 * I));
}

// A name that fills its whole slot has no terminating zero, so Max ends the scan as well.
std::string NameFrom(const std::uint8_t* P, std::size_t Max) {
    std::size_t N = 0;
    while (N < Max && P[N] != 0) ++N;
    std::string Name(reinterpret_cast<const char*>(P), N);
    while (!Name.empty() && Name.back() == ' ') Name.pop_back();
    return Name;
}

constexpr const char* MemoTypes = "MBGP";

// The one length a field of a fixed-width kind has in this version; 0 for kinds of any length.
// A memo pointer is ten digits, or in FoxPro tables also four binary bytes.
std::uint16_t FixedLength(const TDbfHeader& Header, char Type) {
    switch (Type) {
    case 'D':
    case 'O':
    case '@':
    case 'Y':
    case 'T':
        return 8;
    case 'I':
    case '+':
        return 4;
    case 'L':
        return 1;
    case 'B':
        return Header.IsVisualFoxPro() ? 8 : 10;
    case 'M':
    case 'G':
    case 'P':
        return 10;
    default:
        return 0;
    }
}

// A memo field of length 4 passes only in FoxPro tables. For a Visual FoxPro B the fixed length is
// 8, so it is not taken as a memo and 4 is refused.
bool FitsKind(const TDbfHeader& Header, const TDbfField& Field) {
    const std::uint16_t Fixed = FixedLength(Header, Field.Type);
    if (Fixed == 0 || Field.Length == Fixed) return true;
    const bool Memo = Fixed == 10 && std::strchr(MemoTypes, Field.Type);
    return Memo && Header.IsFoxPro() && Field.Length == 4;
}

std::string LengthProblem(const TDbfHeader& Header, const TDbfField& Field) {
    std::string Wanted = std::to_string(FixedLength(Header, Field.Type));
    // The test for 10 keeps a Visual FoxPro B, which takes 8, from being offered the memo lengths.
    if (Header.IsFoxPro() && std::strchr(MemoTypes, Field.Type) && Wanted == "10") Wanted = "10 or 4";
    return "field " + Field.Name + " (type " + Field.Type + ") has length " + std::to_string(Field.Length) +
           "; the type takes " + Wanted;
}

} // namespace

TMemoKind TDbfHeader::MemoKind() const {
    if (IsFoxPro()) return HasMemoFields() ? mkFpt : mkNone; // a table without memo fields has no .fpt
    // Version 0x83 means a .dbt exists even when no memo field is listed, so the fields are not
    // consulted.
    if (Version == 0x83) return mkDbt3;
    // Bit 0x08 marks the dBASE IV memo format: 0x8B has it and 0x83 does not.
    if (Version & 0x08 || IsLevel7()) return HasMemoFields() ? mkDbt4 : mkNone;
    return HasMemoFields() ? mkDbt3 : mkNone;
}

bool TDbfHeader::HasMemoFields() const {
    for (const TDbfField& F : Fields)
        if (std::strchr(MemoTypes, F.Type) && !(IsVisualFoxPro() && F.Type == 'B')) return true;
    return false;
}

std::uint16_t DeclaredHeaderLength(const std::uint8_t* Data, std::size_t Size) {
    return Size < 32 ? 0 : Get16(Data + 8);
}

// Header is reset and filled as the checks go on, so after an error it may be partly filled;
// Problem then says why.
DBIResult ParseHeader(const std::uint8_t* Data, std::size_t Size, TDbfHeader& Header, std::string& Problem) {
    auto Corrupt = [&](const char* Why) {
        Problem = Why;
        return DBIERR_HEADERCORRUPT;
    };
    if (Size < 32) return Corrupt("the file is shorter than a table header");
    Header = TDbfHeader();
    Header.Version = Data[0];
    Header.Year = Data[1], Header.Month = Data[2], Header.Day = Data[3];
    Header.RecordCount = Get32(Data + 4);
    Header.HeaderLength = Get16(Data + 8);
    Header.RecordLength = Get16(Data + 10);
    Header.ProductionIndex = Data[28];
    Header.LanguageDriver = Data[29];
    if ((Header.Version & 0x07) != 3 && (Header.Version & 0x07) != 4 && Header.Version != 0x02 &&
        !Header.IsFoxPro())
        return Corrupt("the version byte is not one of a dBASE table");
    if (Data[15] == 1) {
        Problem = "the table is encrypted";
        return DBIERR_NOTSUPPORTED;
    }
    const std::uint16_t Start = Header.DescriptorStart();
    const std::size_t DescriptorSize = Header.IsLevel7() ? 48 : 32;
    if (Header.HeaderLength < Start + 1) return Corrupt("the header length is too small");
    // From here on the whole header is known to lie inside Data, so the loop needs to compare only
    // with HeaderLength.
    if (Size < Header.HeaderLength) return Corrupt("the file ends inside the header");
    if (Header.RecordLength < 1) return Corrupt("the record length is zero");
    if (Header.IsLevel7()) Header.LanguageDriverName = NameFrom(Data + 32, 32);

    std::size_t Position = Start;
    // Byte 0 of a record is its deletion flag, so fields start at 1. The sum is kept in 32 bits so
    // that passing 65535 is noticed and does not wrap.
    std::uint32_t Offset = 1;
    bool Terminated = false;
    while (Position < Header.HeaderLength) {
        // The terminator ends the list even when HeaderLength goes further; bytes after it are
        // ignored.
        if (Data[Position] == 0x0D) {
            Terminated = true;
            break;
        }
        // A descriptor cut off by the header's end leaves Terminated false, which is reported as
        // corrupt below.
        if (Position + DescriptorSize > Header.HeaderLength) break;
        const std::uint8_t* D = Data + Position;
        TDbfField Field;
        if (Header.IsLevel7()) {
            Field.Name = NameFrom(D, 32);
            Field.Type = char(D[32]);
            Field.Length = D[33];
            Field.Decimals = D[34];
        } else {
            Field.Name = NameFrom(D, 11);
            Field.Type = char(D[11]);
            Field.Length = D[16];
            Field.Decimals = D[17];
            Field.Flags = D[18];
            // FoxPro uses the decimals byte of a character field as the high byte of its length:
            // 44 and 1 give 44 + 256 = 300.
            if (Field.Type == 'C' && Header.IsFoxPro())
                Field.Length = std::uint16_t(D[16] | D[17] << 8), Field.Decimals = 0;
        }
        if (Field.Length == 0) return Corrupt("a field has length zero");
        if (!FitsKind(Header, Field)) {
            Problem = LengthProblem(Header, Field);
            return DBIERR_HEADERCORRUPT;
        }
        Field.Offset = std::uint16_t(Offset);
        Offset += Field.Length;
        if (Offset > 65535) return Corrupt("the fields are longer than a record can be");
        Header.Fields.push_back(std::move(Field));
        Position += DescriptorSize;
    }
    if (!Terminated) return Corrupt("the field descriptors have no 0x0D terminator");
    if (Header.Fields.empty()) return Corrupt("the table has no fields");
    // Offset now equals the flag byte plus all field lengths: fields of 10 and 8 bytes need a
    // record length of 19.
    if (Offset != Header.RecordLength) return Corrupt("the record length does not match the fields");
    return DBIERR_NONE;
}

// Out must have room for 32 bytes. Those without a value in the structure become zero.
void EncodeFixedHeader(const TDbfHeader& Header, std::uint8_t* Out) {
    std::memset(Out, 0, 32);
    Out[0] = Header.Version;
    Out[1] = Header.Year, Out[2] = Header.Month, Out[3] = Header.Day;
    Put32(Out + 4, Header.RecordCount);
    Put16(Out + 8, Header.HeaderLength);
    Put16(Out + 10, Header.RecordLength);
    Out[28] = Header.ProductionIndex;
    Out[29] = Header.LanguageDriver;
}

std::vector<std::uint8_t> BuildHeader(TDbfHeader& Header) {
    // Two fields give 32 + 64 + 1 = 97 bytes: the fixed part, a 32-byte descriptor for each field
    // and the terminator.
    Header.HeaderLength = std::uint16_t(32 + 32 * Header.Fields.size() + 1);
    std::uint32_t Offset = 1;
    for (TDbfField& F : Header.Fields) F.Offset = std::uint16_t(Offset), Offset += F.Length;
    Header.RecordLength = std::uint16_t(Offset);
    std::vector<std::uint8_t> Bytes(Header.HeaderLength, 0);
    EncodeFixedHeader(Header, Bytes.data());
    for (std::size_t I = 0; I < Header.Fields.size(); ++I) {
        const TDbfField& F = Header.Fields[I];
        std::uint8_t* D = Bytes.data() + 32 + 32 * I;
        // At most ten bytes are copied, so the eleventh stays zero and ends the name.
        std::memcpy(D, F.Name.data(), std::min<std::size_t>(F.Name.size(), 10));
        D[11] = std::uint8_t(F.Type);
        D[16] = std::uint8_t(F.Length);
        D[17] = F.Decimals;
    }
    // The last byte lies directly after the last descriptor, where the loop in ParseHeader looks
    // for it.
    Bytes.back() = 0x0D;
    return Bytes;
}

} // namespace engine::dbase

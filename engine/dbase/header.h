// The .dbf header and field descriptors as bytes: parsed with every check a damaged or hostile file
// needs, and built for the versions the engine writes.
#pragma once

#include "engine/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::dbase {

enum TMemoKind : std::uint8_t {
    mkNone,
    mkDbt3, // dBASE III .dbt: 512-byte blocks, text ended by 0x1A
    mkDbt4, // dBASE IV/5/7 .dbt: sized blocks with a length header
    mkFpt,  // FoxPro .fpt: big-endian block headers
};

struct TDbfField {
    std::string Name;
    char Type = 'C';
    std::uint16_t Length = 0;
    std::uint8_t Decimals = 0;
    std::uint16_t Offset = 0; // in the record, after the deletion flag
    std::uint8_t Flags = 0;   // Visual FoxPro field flags
};

struct TDbfHeader {
    std::uint8_t Version = 0x03;
    std::uint8_t Year = 0, Month = 1, Day = 1; // Year = year - 1900 on write
    std::uint32_t RecordCount = 0;
    std::uint16_t HeaderLength = 0;
    std::uint16_t RecordLength = 0;
    std::uint8_t ProductionIndex = 0; // byte 28
    std::uint8_t LanguageDriver = 0;  // byte 29
    std::string LanguageDriverName;   // dBASE 7
    std::vector<TDbfField> Fields;

    bool IsLevel7() const { return (Version & 0x07) == 4; }
    bool IsVisualFoxPro() const { return Version >= 0x30 && Version <= 0x32; }
    bool IsFoxPro() const { return IsVisualFoxPro() || Version == 0xF5 || Version == 0xFB; }
    TMemoKind MemoKind() const;
    bool HasMemoFields() const;
    // The descriptor area's start: 68 for dBASE 7, 32 for the others.
    std::uint16_t DescriptorStart() const { return IsLevel7() ? 68 : 32; }
};

// Record data begins at the header length and the fields come from reading descriptors until the
// 0x0D terminator. DBIERR_HEADERCORRUPT (with Problem saying why) for a truncated or inconsistent
// header, DBIERR_NOTSUPPORTED for an encrypted table.
DBIResult ParseHeader(const std::uint8_t* Data, std::size_t Size, TDbfHeader& Header, std::string& Problem);

// The bytes of the header length given by the first 32 bytes; 0 when fewer than 32 were given.
std::uint16_t DeclaredHeaderLength(const std::uint8_t* Data, std::size_t Size);

// Header and descriptors as written for versions 0x03, 0x83 and 0x8B; assigns HeaderLength,
// RecordLength and field offsets.
std::vector<std::uint8_t> BuildHeader(TDbfHeader& Header);

// The 32 bytes of the fixed header (count and date updates rewrite only these).
void EncodeFixedHeader(const TDbfHeader& Header, std::uint8_t* Out);

} // namespace engine::dbase

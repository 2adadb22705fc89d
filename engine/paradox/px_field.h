// Paradox field descriptors: the type codes stored in the header and what each occupies in a record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::paradox {

enum TPxFieldType : std::uint8_t {
    pftAlpha = 0x01,
    pftDate = 0x02,
    pftShort = 0x03,
    pftLong = 0x04,
    pftCurrency = 0x05,
    pftNumber = 0x06,
    pftLogical = 0x09,
    pftMemoBlob = 0x0C,
    pftBinaryBlob = 0x0D,
    pftFormattedMemo = 0x0E,
    pftOle = 0x0F,
    pftGraphic = 0x10,
    pftTime = 0x14,
    pftTimestamp = 0x15,
    pftAutoInc = 0x16,
    pftBcd = 0x17,
    pftBytes = 0x18,
};

constexpr unsigned PxBcdSize = 17; // a BCD field always takes 17 bytes; its size byte holds decimals
constexpr unsigned PxBlobPointerSize = 10;
constexpr unsigned PxMaxBcdDecimals = 32;

struct TPxField {
    std::string Name;
    TPxFieldType Type = pftAlpha;
    unsigned Size = 0;     // bytes in the record
    unsigned Decimals = 0; // BCD only
    unsigned Offset = 0;   // from the start of the record
};

using TPxFields = std::vector<TPxField>;

bool PxIsKnownType(std::uint8_t Code);
// The bytes a type always takes in a record; 0 for types whose size the table chooses.
unsigned PxFixedSize(TPxFieldType Type);
bool PxIsBlob(TPxFieldType Type);
// The size byte the header stores for a field (BCD: its decimals).
std::uint8_t PxStoredSize(const TPxField& Field);
// Checks a field list for creation and fills in the offsets; raises pxeValue with the reason.
void PxLayOutFields(TPxFields& Fields);
// The file-version byte of the lowest level that holds every field type.
std::uint8_t PxVersionFor(const TPxFields& Fields);
// The letter users write for the type (A, N, $, D, ...).
char PxTypeLetter(TPxFieldType Type);

} // namespace engine::paradox

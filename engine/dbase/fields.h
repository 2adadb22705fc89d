// Field values between a .dbf record's bytes and the logical record buffer (record.h), for every
// type letter the readable versions use; writing covers the types of versions 0x03, 0x83, 0x8B.
#pragma once

#include "engine/dbase/header.h"
#include "engine/types.h"

#include <vector>

namespace engine::dbase {

// Logical descriptors for the header's visible fields, laid out; Physical[i] is the header field
// behind logical field i. Blob fields hold their memo block number (uint32) in the buffer.
std::vector<FLDDesc> LogicalFields(const TDbfHeader& Header, std::vector<int>& Physical);

struct TRecordCodec {
    const TDbfHeader* Header = nullptr;
    const std::vector<FLDDesc>* Fields = nullptr;
    const std::vector<int>* Physical = nullptr;
    std::uint16_t CodePage = 0;
    std::uint16_t BufferSize = 0;
    int NullFlagsField = -1; // Visual FoxPro _NullFlags, when present

    // Raw record (deletion flag included) to a logical buffer. Values that do not parse read as null,
    // and so do fields Wanted (0-based, when given and not empty) leaves out.
    void Decode(const std::uint8_t* Raw, std::uint8_t* Buffer,
                const std::vector<bool>* Wanted = nullptr) const;
    // Logical buffer to raw bytes, fields only (memo pointers are left to the caller).
    // DBIERR_OUTOFRANGE when a value does not fit its field or code page.
    DBIResult Encode(const std::uint8_t* Buffer, std::uint8_t* Raw) const;
    // The memo block number field Field (logical) points to in a raw record; 0 = none, and also
    // for a pointer that is not a number of 32 bits (ReadMemoPointer then answers false).
    std::uint32_t MemoBlock(int Field, const std::uint8_t* Raw) const;
    bool ReadMemoPointer(int Field, const std::uint8_t* Raw, std::uint32_t& Block) const;
    void SetMemoBlock(int Field, std::uint8_t* Raw, std::uint32_t Block) const;
};

// The .dbf field for a logical field to be created: by cNativeType when set, else by logical type.
// DBIERR_INVALIDFLDTYPE when dBASE III/IV cannot hold the type, DBIERR_INVALIDFIELDNAME for a
// name it does not accept, DBIERR_OUTOFRANGE for a size it does not accept.
DBIResult NativeField(const FLDDesc& Logical, TDbfField& Field);

} // namespace engine::dbase

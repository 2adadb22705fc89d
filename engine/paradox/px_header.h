// The header shared by .db tables and .px primary indexes: the fixed part, the level-4+ extension
// and the variable part (field types and sizes, table name, field names, sort order). The raw
// bytes are kept so that a rewrite changes only the values this layer maintains.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/paradox/px_field.h"

namespace engine::paradox {

enum TPxFileType : std::uint8_t {
    pxtKeyed = 0,
    pxtPrimaryIndex = 1,
    pxtUnkeyed = 2,
};

constexpr unsigned PxFixedHeaderSize = 88;
constexpr std::uint8_t PxSortAscii = 0x00;

struct TPxHeader {
    std::vector<std::uint8_t> Raw; // HeaderSize bytes
    unsigned RecordSize = 0;
    unsigned HeaderSize = 0;
    TPxFileType FileType = pxtUnkeyed;
    unsigned BlockSize = 0; // bytes
    std::uint32_t RecordCount = 0;
    unsigned BlocksInUse = 0;
    unsigned FileBlocks = 0;
    unsigned FirstBlock = 0;
    unsigned LastBlock = 0;
    unsigned FirstFreeBlock = 0;
    std::uint32_t AutoIncrement = 0;
    unsigned KeyFields = 0;
    std::uint8_t Version = 0;
    std::uint8_t SortOrder = 0;
    std::uint16_t CodePage = 0; // 0 when the level does not record it
    unsigned IndexRoot = 0;     // .px
    unsigned IndexLevels = 0;   // .px
    std::string TableName;
    std::string SortOrderName;
    TPxFields Fields; // .px: the key fields

    unsigned RecordsPerBlock() const { return (BlockSize - 6) / RecordSize; }
    bool IsKeyed() const { return FileType == pxtKeyed; }
    // Bytes at the start of a record that form its primary key.
    unsigned KeySize() const;
};

// The header size a file declares, from its first PxFixedHeaderSize bytes (0 if too short).
unsigned PxDeclaredHeaderSize(const std::uint8_t* Data, std::size_t Size);
// Parses and validates a .db (IsIndex false) or .px header; raises pxeCorrupt/pxeUnsupported.
TPxHeader PxParseHeader(const std::uint8_t* Data, std::size_t Size, bool IsIndex);
// What is out of range in a parsed header against a file of FileSize bytes: blocks past the file,
// a first block (or index root) past the blocks, more records than the blocks can hold. Each
// problem as a line of text starting with What.
std::vector<std::string> PxHeaderRangeProblems(const TPxHeader& Header, std::uint64_t FileSize,
                                               const std::string& What);
// Writes the maintained values (counts, chain ends, free list, autoincrement, index root) into Raw.
void PxStoreHeaderValues(TPxHeader& Header);

struct TPxNewTable {
    TPxFields Fields; // laid out
    unsigned KeyFields = 0;
    std::uint16_t CodePage = 1252;
    unsigned BlockSizeCode = 4; // KB
    std::string TableName;
};
// A header for a new, empty .db.
TPxHeader PxNewTableHeader(const TPxNewTable& Table);
// A header for the .px of a keyed table header.
TPxHeader PxNewIndexHeader(const TPxHeader& Table);

} // namespace engine::paradox

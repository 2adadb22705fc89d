/*
 * Translates between the raw bytes of a Paradox header and TPxHeader, and builds headers for new
 * tables and primary indexes. Parsing checks the sizes first, then reads the fixed part, then
 * walks the variable part with one running position. Creation goes the other way: PxNewTableHeader
 * or PxNewIndexHeader fills the values, NewHeader lays out the bytes and PxStoreHeaderValues puts
 * in the counts. That last function also serves later updates, patching the kept Raw bytes and
 * leaving the others alone. WriteVariablePart and PxParseHeader must agree on the order of the
 * parts, or new files cannot be read back.
 */
#include "engine/paradox/px_header.h"

#include <ctime>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"

namespace engine::paradox {

namespace {

// Offsets in the fixed part and the extension.
enum : unsigned {
    hoRecordSize = 0,
    hoHeaderSize = 2,
    hoFileType = 4,
    hoBlockCode = 5,
    hoRecordCount = 6,
    hoBlocksInUse = 10,
    hoFileBlocks = 12,
    hoFirstBlock = 14,
    hoLastBlock = 16,
    hoChangeCounter = 18,
    hoIndexRoot = 30,
    hoIndexLevels = 32,
    hoFieldCount = 33,
    hoKeyFields = 35,
    hoEncryption = 37,
    hoSortOrder = 41,
    hoIndexChange = 44,
    hoChangeCount1 = 45,
    hoChangeCount2 = 46,
    hoVersion = 57,
    hoFileBlocks2 = 58,
    hoDbMarker = 62,
    hoAutoIncrement = 73,
    hoFirstFree = 77,
    hoUsedBytes = 81,
    hoDbFlag = 86,
    hoLevel = 88,
    // From here on the offsets lie past the 88 fixed bytes and exist only where HasExtension is
    // true. In other headers the field descriptions start at 88, so a write through these offsets
    // would overwrite them.
    hoLevel2 = 90,
    hoEncryption4 = 92,
    hoUpdateTime = 96,
    hoHighestField = 100,
    hoFieldNumbers = 102,
    hoCodePage = 106,
    // The variable part of a header with the extension starts here, not at PxFixedHeaderSize.
    hoLayoutMarker = 108,
    hoExtensionEnd = 120,
};

constexpr unsigned MaxHeaderSize = 0x8000;
// Stored at hoEncryption when the header has the extension; the value that tells whether the table
// is encrypted is then the one at hoEncryption4.
constexpr std::uint32_t Level4EncryptionMarker = 0xFF00FF00;

// Index headers never have the extension, whatever their version, so their variable part starts at
// PxFixedHeaderSize.
bool HasExtension(std::uint8_t Version, bool IsIndex) {
    return !IsIndex && Version >= 5;
}
// The width of the whole name field, NUL included. It shifts everything behind it, so reader and
// writer both have to take it from here.
unsigned TableNameSize(std::uint8_t Version) {
    return Version >= 12 ? 261 : 79;
}

[[noreturn]] void Corrupt(const std::string& What) {
    PxFail(pxeCorrupt, "damaged Paradox header: " + What);
}

// Reads a NUL-terminated name at Pos, advancing past its NUL.
std::string ReadName(const std::uint8_t* Data, unsigned End, unsigned& Pos, const char* What) {
    unsigned start = Pos;
    while (Pos < End && Data[Pos]) ++Pos;
    // Without a NUL before End the name has no known length, and the names and numbers behind it
    // could not be located.
    if (Pos >= End) Corrupt(std::string(What) + " runs past the header");
    return std::string(reinterpret_cast<const char*>(Data + start), Pos++ - start);
}

// Lays out the variable part; returns the bytes used, and where the field-number array starts.
unsigned WriteVariablePart(std::vector<std::uint8_t>& Raw, const TPxHeader& H, bool IsIndex,
                           unsigned& Numbers) {
    // Copies bytes to Pos, growing Raw when needed, and advances Pos. A gap opened by growth is
    // zero-filled, which is how the extension starts out as zeros when pos begins at 120 and Raw
    // holds 88 bytes.
    auto put = [&Raw](unsigned& Pos, const void* Bytes, std::size_t Count) {
        if (Raw.size() < Pos + Count) Raw.resize(Pos + Count);
        std::memcpy(Raw.data() + Pos, Bytes, Count);
        Pos += static_cast<unsigned>(Count);
    };
    unsigned pos = HasExtension(H.Version, IsIndex) ? hoExtensionEnd : PxFixedHeaderSize;
    for (const TPxField& f : H.Fields) {
        // Two bytes for each field, type then stored size; for BCD the second byte is the number
        // of decimals.
        std::uint8_t info[2] = {f.Type, PxStoredSize(f)};
        put(pos, info, 2);
    }
    // One zero buffer long enough for each of the two pointer writes below.
    const std::vector<std::uint8_t> zeros(TableNameSize(H.Version) + 4 * H.Fields.size() + 4, 0);
    put(pos, zeros.data(), 4); // table-name pointer
    // Only tables have a name pointer for each field; the parser skips the same 4 bytes per field
    // under the same condition.
    if (!IsIndex) put(pos, zeros.data(), 4 * H.Fields.size());
    // Cut to one byte less than the field, so that at least one NUL always follows the name.
    std::string name = H.TableName.substr(0, TableNameSize(H.Version) - 1);
    std::vector<std::uint8_t> nameField(TableNameSize(H.Version), 0);
    std::memcpy(nameField.data(), name.data(), name.size());
    put(pos, nameField.data(), nameField.size());
    Numbers = pos;
    // An index header ends after the table name: no field names, numbers or sort-order name.
    // PxParseHeader returns at the same point.
    if (IsIndex) return pos;
    // The extra byte is the NUL from c_str, which ReadName needs to find the end of the name.
    for (const TPxField& f : H.Fields) put(pos, f.Name.c_str(), f.Name.size() + 1);
    Numbers = pos;
    // Fields are numbered from 1 in list order.
    for (std::size_t i = 0; i < H.Fields.size(); ++i) {
        std::uint8_t number[2];
        PxPut16(number, static_cast<std::uint32_t>(i + 1));
        put(pos, number, 2);
    }
    put(pos, H.SortOrderName.c_str(), H.SortOrderName.size() + 1);
    return pos;
}

} // namespace

// Sums the sizes of the leading fields, since the key is always a prefix of the record. The second
// bound keeps a KeyFields larger than the list from reading past it.
unsigned TPxHeader::KeySize() const {
    unsigned size = 0;
    for (unsigned i = 0; i < KeyFields && i < Fields.size(); ++i) size += Fields[i].Size;
    return size;
}

unsigned PxDeclaredHeaderSize(const std::uint8_t* Data, std::size_t Size) {
    return Size < PxFixedHeaderSize ? 0 : PxGet16(Data + hoHeaderSize);
}

TPxHeader PxParseHeader(const std::uint8_t* Data, std::size_t Size, bool IsIndex) {
    if (Size < PxFixedHeaderSize) Corrupt("the file is shorter than a header");
    TPxHeader h;
    h.HeaderSize = PxGet16(Data + hoHeaderSize);
    // The lower bound lets the fixed offsets below be read without further checks, and the upper
    // one limits how much is copied into Raw.
    if (h.HeaderSize < PxFixedHeaderSize || h.HeaderSize > MaxHeaderSize) Corrupt("bad header size");
    if (Size < h.HeaderSize) Corrupt("the file is shorter than its header");
    h.Raw.assign(Data, Data + h.HeaderSize);
    const std::uint8_t type = Data[hoFileType];
    // An index must have the index type; a table may be keyed or unkeyed. A file of the wrong kind
    // is refused before its other values are interpreted.
    if (IsIndex ? type != pxtPrimaryIndex : type != pxtKeyed && type != pxtUnkeyed)
        Corrupt("file type " + std::to_string(type) + " is not a " + (IsIndex ? "primary index" : "table"));
    h.FileType = static_cast<TPxFileType>(type);
    const unsigned code = Data[hoBlockCode];
    if (code < 1 || code > 32) Corrupt("block size code " + std::to_string(code));
    // The code counts kilobytes: 4 gives blocks of 4096 bytes, and 32, the highest accepted, gives
    // 32768.
    h.BlockSize = code * 1024;
    h.Version = Data[hoVersion];
    if (h.Version < 3 || h.Version > 15) Corrupt("file version " + std::to_string(h.Version));
    h.RecordSize = PxGet16(Data + hoRecordSize);
    h.RecordCount = PxGet32(Data + hoRecordCount);
    h.BlocksInUse = PxGet16(Data + hoBlocksInUse);
    h.FileBlocks = PxGet16(Data + hoFileBlocks);
    h.FirstBlock = PxGet16(Data + hoFirstBlock);
    h.LastBlock = PxGet16(Data + hoLastBlock);
    h.IndexRoot = PxGet16(Data + hoIndexRoot);
    h.IndexLevels = Data[hoIndexLevels];
    h.SortOrder = Data[hoSortOrder];
    h.AutoIncrement = PxGet32(Data + hoAutoIncrement);
    h.FirstFreeBlock = PxGet16(Data + hoFirstFree);
    const unsigned fieldCount = PxGet16(Data + hoFieldCount);
    h.KeyFields = PxGet16(Data + hoKeyFields);
    if (fieldCount < 1 || fieldCount > 255) Corrupt("field count " + std::to_string(fieldCount));
    if (h.KeyFields > fieldCount) Corrupt("more key fields than fields");
    if (h.FileType == pxtKeyed && h.KeyFields == 0) Corrupt("a keyed table without key fields");
    // Whatever an unkeyed table stores here is ignored, so that KeySize gives 0 for it.
    if (h.FileType == pxtUnkeyed) h.KeyFields = 0;

    const bool extension = HasExtension(h.Version, IsIndex);
    if (extension && h.HeaderSize < hoExtensionEnd) Corrupt("header too small for its level");
    // With the extension only hoEncryption4 counts. Without it hoEncryption decides, except that
    // the marker value is taken as zero, that is, as not encrypted.
    const std::uint32_t encryption = extension ? PxGet32(Data + hoEncryption4)
                                     : PxGet32(Data + hoEncryption) == Level4EncryptionMarker
                                         ? 0
                                         : PxGet32(Data + hoEncryption);
    if (encryption != 0) PxFail(pxeUnsupported, "the Paradox table is encrypted");
    if (extension) h.CodePage = PxGet16(Data + hoCodePage);

    unsigned pos = extension ? hoExtensionEnd : PxFixedHeaderSize;
    const unsigned end = h.HeaderSize;
    // Covers the type and size pairs plus the name pointer, so the loop below can read two bytes
    // for each field without checking again.
    if (pos + 2 * fieldCount + 4 > end) Corrupt("field descriptions run past the header");
    unsigned offset = 0;
    for (unsigned i = 0; i < fieldCount; ++i, pos += 2) {
        TPxField f;
        const std::uint8_t code = Data[pos];
        if (!PxIsKnownType(code))
            PxFail(pxeUnsupported, "unknown Paradox field type " + std::to_string(code));
        f.Type = static_cast<TPxFieldType>(code);
        f.Size = Data[pos + 1];
        // The size byte of a BCD field holds its decimals, so the two are separated here: a stored
        // 4 becomes Decimals 4 and Size 17. PxStoredSize does the reverse.
        if (f.Type == pftBcd) {
            f.Decimals = f.Size;
            f.Size = PxBcdSize;
            if (f.Decimals > PxMaxBcdDecimals)
                Corrupt("BCD field with " + std::to_string(f.Decimals) + " decimals");
        }
        const unsigned fixed = PxFixedSize(f.Type);
        // Rejecting zero sizes also keeps RecordSize above zero, which RecordsPerBlock divides by.
        if (f.Size == 0 || (fixed && f.Size != fixed) || (PxIsBlob(f.Type) && f.Size < PxBlobPointerSize))
            Corrupt("field " + std::to_string(i + 1) + " has a size its type cannot have");
        f.Offset = offset;
        offset += f.Size;
        h.Fields.push_back(f);
    }
    // An index record is the key fields followed by three 16-bit values, so a 4-byte key needs a
    // record size of 10.
    const unsigned extra = IsIndex ? 6 : 0; // block number, statistic, reserved
    if (offset + extra != h.RecordSize) Corrupt("record size does not match the fields");
    // Each block starts with 6 bytes of its own. This check ensures that RecordsPerBlock is at
    // least 1.
    if (h.RecordSize + 6 > h.BlockSize) Corrupt("records larger than a block");
    // Skips the name pointer, then the field-name pointers. Neither is followed; the names are
    // found by position alone.
    pos += 4;
    if (!IsIndex) pos += 4 * fieldCount;
    const unsigned nameSize = TableNameSize(h.Version);
    if (pos + nameSize > end) Corrupt("table name runs past the header");
    h.TableName = std::string(reinterpret_cast<const char*>(Data + pos), nameSize);
    // Cuts the fixed-width field at its first NUL. If it has none, strlen stops at the string's
    // own terminator and the full width is kept.
    h.TableName.resize(std::strlen(h.TableName.c_str()));
    pos += nameSize;
    if (IsIndex) {
        // Index headers store no field names, so the fields are called Key1, Key2 and so on, from
        // their position in the vector.
        for (TPxField& f : h.Fields) f.Name = "Key" + std::to_string(&f - h.Fields.data() + 1);
        return h;
    }
    for (TPxField& f : h.Fields) f.Name = ReadName(Data, end, pos, "field names");
    // The field numbers are skipped unread. This may carry pos past the end, which the next test
    // treats as a missing sort-order name.
    pos += 2 * fieldCount;
    // The sort-order name is informative; old headers may lack it.
    if (pos < end) {
        unsigned p = pos;
        while (p < end && Data[p]) ++p;
        // A name without a NUL before the end is dropped instead of raising an error.
        if (p < end) h.SortOrderName.assign(reinterpret_cast<const char*>(Data + pos), p - pos);
    }
    return h;
}

std::vector<std::string> PxHeaderRangeProblems(const TPxHeader& H, std::uint64_t FileSize,
                                               const std::string& What) {
    std::vector<std::string> problems;
    // A file no longer than its header counts as zero blocks, which avoids an unsigned underflow.
    // A partial block at the end is not counted: with a header of 2048 and blocks of 4096, a file
    // of 12288 bytes holds 2.
    const std::uint64_t blocksInFile = FileSize > H.HeaderSize ? (FileSize - H.HeaderSize) / H.BlockSize : 0;
    if (H.FileBlocks > blocksInFile)
        problems.push_back(What + ": the header counts " + std::to_string(H.FileBlocks) +
                           " blocks, the file holds " + std::to_string(blocksInFile));
    // Zero passes here, because it stands for "no block"; the next check refuses it when there are
    // records.
    if (H.FirstBlock > H.FileBlocks || H.LastBlock > H.FileBlocks)
        problems.push_back(What + ": the first or last block (" + std::to_string(H.FirstBlock) + ", " +
                           std::to_string(H.LastBlock) + ") lies past the " + std::to_string(H.FileBlocks) +
                           " blocks");
    if (H.RecordCount && (H.FirstBlock == 0 || H.FileBlocks == 0))
        problems.push_back(What + ": the header counts " + std::to_string(H.RecordCount) +
                           " records but names no first block");
    // The product is formed in 64 bits so that large block counts cannot wrap around and hide an
    // excess.
    if (H.RecordCount > std::uint64_t{H.FileBlocks} * H.RecordsPerBlock())
        problems.push_back(What + ": the header counts " + std::to_string(H.RecordCount) +
                           " records, more than its " + std::to_string(H.FileBlocks) + " blocks can hold");
    // A root of 0 is accepted only while the index has no blocks at all.
    if (H.FileType == pxtPrimaryIndex && (H.IndexRoot > H.FileBlocks || (H.FileBlocks && H.IndexRoot == 0)))
        problems.push_back(What + ": the index root (block " + std::to_string(H.IndexRoot) +
                           ") is out of range");
    return problems;
}

// Raw must already hold the header bytes, at least the fixed part. Changed values reach the file
// only after this call, once the caller writes Raw out.
void PxStoreHeaderValues(TPxHeader& H) {
    std::uint8_t* d = H.Raw.data();
    PxPut32(d + hoRecordCount, H.RecordCount);
    PxPut16(d + hoBlocksInUse, H.BlocksInUse);
    PxPut16(d + hoFileBlocks, H.FileBlocks);
    PxPut16(d + hoFirstBlock, H.FirstBlock);
    PxPut16(d + hoLastBlock, H.LastBlock);
    if (H.FileType == pxtPrimaryIndex) {
        PxPut16(d + hoIndexRoot, H.IndexRoot);
        d[hoIndexLevels] = static_cast<std::uint8_t>(H.IndexLevels);
        return;
    }
    // The block count is kept twice in a table header, and both copies are written together so
    // that they stay equal.
    PxPut16(d + hoFileBlocks2, H.FileBlocks);
    PxPut32(d + hoAutoIncrement, H.AutoIncrement);
    PxPut16(d + hoFirstFree, H.FirstFreeBlock);
}

namespace {

// Takes the header by value and returns it completed. The caller must have set the fields, record
// size, version, file type and names, because the variable part is laid out first and its length
// decides HeaderSize.
TPxHeader NewHeader(TPxHeader H, bool IsIndex, unsigned BlockCode) {
    unsigned numbers = 0;
    std::vector<std::uint8_t> raw(PxFixedHeaderSize, 0);
    unsigned used = WriteVariablePart(raw, H, IsIndex, numbers);
    // Rounds up to a multiple of 2048: 233 used bytes give a header of 2048, and 2049 would give
    // 4096.
    H.HeaderSize = (used + 0x7FF) / 0x800 * 0x800;
    raw.resize(H.HeaderSize, 0);
    std::uint8_t* d = raw.data();
    PxPut16(d + hoRecordSize, H.RecordSize);
    PxPut16(d + hoHeaderSize, H.HeaderSize);
    d[hoFileType] = H.FileType;
    d[hoBlockCode] = static_cast<std::uint8_t>(BlockCode);
    PxPut16(d + hoFieldCount, static_cast<std::uint32_t>(H.Fields.size()));
    PxPut16(d + hoKeyFields, IsIndex ? 0 : H.KeyFields);
    d[hoSortOrder] = H.SortOrder;
    d[hoVersion] = H.Version;
    PxPut16(d + hoUsedBytes, used);
    if (IsIndex) {
        PxPut16(d + hoChangeCounter, 17);
        d[hoIndexChange] = 102;
        d[hoChangeCount1] = 1;
        d[hoChangeCount2] = 1;
    } else {
        PxPut16(d + hoChangeCounter, 12);
        d[hoChangeCount1] = H.FileType == pxtKeyed ? 2 : 1;
        d[hoChangeCount2] = 1;
        d[hoDbMarker] = 0x1F;
        d[hoDbMarker + 1] = 0x0F;
        d[hoDbFlag] = 0x20;
        if (HasExtension(H.Version, false)) {
            PxPut32(d + hoEncryption, Level4EncryptionMarker);
            PxPut16(d + hoLevel, 0x0100u + H.Version);
            PxPut16(d + hoLevel2, 0x0100u + H.Version);
            PxPut32(d + hoUpdateTime, static_cast<std::uint32_t>(std::time(nullptr)));
            PxPut16(d + hoHighestField, static_cast<std::uint32_t>(H.Fields.size() + 1));
            // Stored relative to offset 88. At version 9 with fields ID and Name the parts take
            // 120 + 4 + 4 + 8 + 79 + 3 + 5 bytes, so the numbers start at 223 and 135 is stored.
            PxPut16(d + hoFieldNumbers, numbers - hoLevel);
            PxPut16(d + hoCodePage, H.CodePage);
            d[hoLayoutMarker] = 1;
            d[hoLayoutMarker + 1] = 1;
            // Two bytes per field further on, where the sort-order name starts; 139 in the example
            // above.
            PxPut16(d + hoLayoutMarker + 2, numbers - hoLevel + 2 * static_cast<unsigned>(H.Fields.size()));
        }
    }
    // Raw has to be in place before PxStoreHeaderValues, which writes through H.Raw.
    H.Raw = std::move(raw);
    H.BlockSize = BlockCode * 1024;
    PxStoreHeaderValues(H);
    return H;
}

} // namespace

// Expects fields that PxLayOutFields has already checked, since their sizes are summed as they
// stand. Counts and block numbers keep their zero defaults, which describe a table without blocks.
TPxHeader PxNewTableHeader(const TPxNewTable& Table) {
    TPxHeader h;
    h.Fields = Table.Fields;
    h.KeyFields = Table.KeyFields;
    h.FileType = Table.KeyFields ? pxtKeyed : pxtUnkeyed;
    for (const TPxField& f : h.Fields) h.RecordSize += f.Size;
    h.Version = PxVersionFor(h.Fields);
    h.SortOrder = PxSortAscii;
    h.SortOrderName = "ascii";
    h.CodePage = Table.CodePage;
    h.TableName = Table.TableName;
    h.AutoIncrement = 1;
    if (Table.BlockSizeCode < 1 || Table.BlockSizeCode > 32) PxFail(pxeValue, "block sizes are 1 to 32 KB");
    if (h.RecordSize + 6 > Table.BlockSizeCode * 1024u) PxFail(pxeValue, "records larger than a block");
    // Must precede the loop below, which indexes Fields up to KeyFields.
    if (Table.KeyFields > h.Fields.size()) PxFail(pxeValue, "more key fields than fields");
    for (unsigned i = 0; i < Table.KeyFields; ++i)
        if (PxIsBlob(h.Fields[i].Type)) PxFail(pxeValue, "a blob field cannot be part of the primary key");
    return NewHeader(std::move(h), false, Table.BlockSizeCode);
}

// The table must be keyed and its KeyFields no larger than its field list, because the leading
// fields are copied by iterator. Version and block size follow the table's; the code page and
// sort-order name stay at their defaults, as an index header has no place for them.
TPxHeader PxNewIndexHeader(const TPxHeader& Table) {
    TPxHeader h;
    h.FileType = pxtPrimaryIndex;
    h.Fields.assign(Table.Fields.begin(), Table.Fields.begin() + Table.KeyFields);
    h.RecordSize = Table.KeySize() + 6;
    h.Version = Table.Version;
    h.SortOrder = Table.SortOrder;
    h.TableName = Table.TableName;
    return NewHeader(std::move(h), true, Table.BlockSize / 1024);
}

} // namespace engine::paradox

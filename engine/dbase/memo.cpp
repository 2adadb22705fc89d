/*
 * Reads memos by block number and prepares new ones, in a layout chosen by FKind: text that runs
 * to a 0x1A byte, or data behind an 8-byte header with its length. Open takes the block size and
 * next free block from the file's header, and a memo's offset is its block number times that size.
 * Append writes nothing itself: it answers two patches, and FNextFree changes only when the caller
 * reports back through Allocated. A second Append before the first one's patches are in and
 * reported would therefore choose the same blocks.
 */
#include "engine/dbase/memo.h"

#include <algorithm>
#include <cstring>

namespace engine::dbase {

namespace {

std::uint32_t GetLE32(const std::uint8_t* P) {
    // The top byte is widened before its shift, as it could otherwise run into the sign bit of an
    // int. Bytes 01 02 00 00 give 513.
    return P[0] | P[1] << 8 | P[2] << 16 | std::uint32_t(P[3]) << 24;
}
std::uint32_t GetBE32(const std::uint8_t* P) {
    return std::uint32_t(P[0]) << 24 | P[1] << 16 | P[2] << 8 | P[3];
}
void PutLE32(std::uint8_t* P, std::uint32_t V) {
    for (int I = 0; I < 4; ++I) P[I] = std::uint8_t(V >> (8 * I));
}

constexpr std::uint32_t HeaderBlockBytes = 512;

} // namespace

std::vector<std::uint8_t> TMemoFile::EmptyFile(TMemoKind Kind, const std::string& TableName) {
    std::vector<std::uint8_t> Header(HeaderBlockBytes, 0);
    // Block 0 is the header itself, so the first free block of an empty file is 1.
    PutLE32(Header.data(), 1);
    if (Kind == mkDbt3) Header[16] = 0x03;
    if (Kind == mkDbt4) {
        std::string Name = TableName.substr(0, 8);
        // The name takes exactly 8 bytes, cut or padded with spaces.
        Name.resize(8, ' ');
        std::memcpy(Header.data() + 8, Name.data(), 8);
        Header[20] = std::uint8_t(HeaderBlockBytes), Header[21] = std::uint8_t(HeaderBlockBytes >> 8);
    }
    return Header;
}

DBIResult TMemoFile::Open(std::unique_ptr<io::TFile> File, TMemoKind Kind, std::unique_ptr<TMemoFile>& Memo) {
    std::uint8_t Header[HeaderBlockBytes];
    std::size_t Got = 0;
    // The fields used below end at byte 21, so a header block shorter than 512 bytes is still
    // accepted from 24 bytes up.
    if (File->Read(0, Header, sizeof Header, Got) != DBIERR_NONE || Got < 24) return DBIERR_MEMOCORRUPT;
    std::unique_ptr<TMemoFile> Result(new TMemoFile(std::move(File), Kind));
    if (Kind == mkFpt) {
        Result->FBlockSize = std::uint32_t(Header[6] << 8 | Header[7]);
        Result->FNextFree = GetBE32(Header);
    } else {
        Result->FNextFree = GetLE32(Header);
        if (Kind == mkDbt4) {
            std::uint32_t At20 = std::uint32_t(Header[20] | Header[21] << 8), At4 = GetLE32(Header + 4);
            // Bytes 20-21 win when set. Otherwise bytes 4-7 count only if they hold a multiple of
            // 512 up to 65536: 1024 is taken, 1000 falls back to 512.
            Result->FBlockSize = At20 ? At20 : (At4 && At4 % 512 == 0 && At4 <= 65536) ? At4 : 512;
        }
    }
    // Only the FoxPro size can still be zero here; it is the divisor in EndBlock and BlocksFor.
    if (Result->FBlockSize == 0) return DBIERR_MEMOCORRUPT;
    Memo = std::move(Result);
    return DBIERR_NONE;
}

// With Data null the text is only measured. A 700-byte memo adds 512 from the first chunk and 188
// from the second, where the 0x1A is found; without one the memo runs to the end of the file.
DBIResult TMemoFile::ReadDbt3(std::uint32_t Block, TBytes* Data, std::uint32_t& Bytes) {
    std::uint64_t FileSize = 0;
    if (FFile->Size(FileSize)) return DBIERR_READERR;
    std::uint64_t Offset = std::uint64_t(Block) * FBlockSize;
    if (Offset >= FileSize) return DBIERR_MEMOCORRUPT;
    Bytes = 0;
    std::uint8_t Chunk[512];
    while (Offset < FileSize) {
        std::size_t Got = 0;
        if (FFile->Read(Offset, Chunk, sizeof Chunk, Got)) return DBIERR_READERR;
        const std::uint8_t* End = std::find(Chunk, Chunk + Got, std::uint8_t(0x1A));
        if (Data) Data->insert(Data->end(), static_cast<const std::uint8_t*>(Chunk), End);
        Bytes += std::uint32_t(End - Chunk);
        // An empty read ends the loop too, since Offset would no longer advance.
        if (End != Chunk + Got || Got == 0) break;
        Offset += Got;
    }
    return DBIERR_NONE;
}

DBIResult TMemoFile::ReadSized(std::uint32_t Block, TBytes* Data, std::uint32_t& Bytes) {
    std::uint64_t FileSize = 0;
    if (FFile->Size(FileSize)) return DBIERR_READERR;
    std::uint64_t Offset = std::uint64_t(Block) * FBlockSize;
    std::uint8_t Head[8];
    if (Offset + 8 > FileSize || io::ReadExact(*FFile, Offset, Head, 8)) return DBIERR_MEMOCORRUPT;
    if (FKind == mkDbt4) {
        if (Head[0] != 0xFF || Head[1] != 0xFF || Head[2] != 0x08 || Head[3] != 0x00)
            return DBIERR_MEMOCORRUPT;
        std::uint32_t Length = GetLE32(Head + 4);
        // The dBASE IV length includes its own 8-byte header, so 108 means 100 bytes of data and
        // less than 8 is impossible. The FoxPro length below counts data alone.
        if (Length < 8) return DBIERR_MEMOCORRUPT;
        Bytes = Length - 8;
    } else {
        Bytes = GetBE32(Head + 4);
    }
    // Checked before the resize, so a damaged length cannot ask for more memory than the file has
    // bytes.
    if (Offset + 8 + Bytes > FileSize) return DBIERR_MEMOCORRUPT;
    if (!Data) return DBIERR_NONE;
    Data->resize(Bytes);
    return Bytes && io::ReadExact(*FFile, Offset + 8, Data->data(), Bytes) ? DBIERR_MEMOCORRUPT : DBIERR_NONE;
}

DBIResult TMemoFile::EndBlock(std::uint64_t& Block) {
    std::uint64_t FileSize = 0;
    if (FFile->Size(FileSize)) return DBIERR_READERR;
    // Rounds up, so a partly filled last block counts as used: 1000 bytes in blocks of 512 give
    // block 2.
    Block = (FileSize + FBlockSize - 1) / FBlockSize;
    return DBIERR_NONE;
}

std::uint32_t TMemoFile::BlocksFor(std::uint32_t Bytes) const {
    // dBASE III text ends with at least one 0x1A; the others lead with an 8-byte header.
    const std::uint64_t Stored = std::uint64_t(Bytes) + (FKind == mkDbt3 ? 1 : 8);
    // Rounds up to whole blocks: at 512 bytes a block, 504 bytes of sized data fill one block and
    // 505 need two.
    return std::uint32_t((Stored + FBlockSize - 1) / FBlockSize);
}

void TMemoFile::CheckHeader(std::vector<std::string>& Problems) {
    std::uint64_t End = 0;
    if (EndBlock(End)) return Problems.push_back("the memo file cannot be read");
    // The first block clear of the 512-byte header: 1 for blocks of 512, 8 for blocks of 64. A
    // next free block equal to End is valid, as it is where the file would grow.
    const std::uint32_t FirstData = (HeaderBlockBytes + FBlockSize - 1) / FBlockSize;
    if (FNextFree < FirstData || FNextFree > End)
        Problems.push_back("the memo file's header is damaged: its next free block (" +
                           std::to_string(FNextFree) + ") lies outside blocks " + std::to_string(FirstData) +
                           " to " + std::to_string(End));
}

DBIResult TMemoFile::Size(std::uint32_t Block, std::uint32_t& Bytes) {
    if (Block == 0) return DBIERR_MEMOCORRUPT;
    return FKind == mkDbt3 ? ReadDbt3(Block, nullptr, Bytes) : ReadSized(Block, nullptr, Bytes);
}

DBIResult TMemoFile::Read(std::uint32_t Block, TBytes& Data) {
    Data.clear();
    std::uint32_t Bytes = 0;
    if (Block == 0) return DBIERR_MEMOCORRUPT;
    return FKind == mkDbt3 ? ReadDbt3(Block, &Data, Bytes) : ReadSized(Block, &Data, Bytes);
}

DBIResult TMemoFile::Append(const TBytes& Data, std::uint32_t& Block, TPatch& Blocks, TPatch& Header) {
    if (FKind == mkFpt) return DBIERR_TABLEREADONLY;
    std::vector<std::uint8_t> Stored;
    if (FKind == mkDbt3) {
        // A 0x1A inside the text would end the memo early when read back, so such data is refused.
        if (std::find(Data.begin(), Data.end(), std::uint8_t(0x1A)) != Data.end()) return DBIERR_OUTOFRANGE;
        Stored = Data;
        Stored.push_back(0x1A), Stored.push_back(0x1A);
    } else {
        Stored = {0xFF, 0xFF, 0x08, 0x00, 0, 0, 0, 0};
        PutLE32(Stored.data() + 4, std::uint32_t(Data.size() + 8));
        Stored.insert(Stored.end(), Data.begin(), Data.end());
    }
    std::uint32_t Count = std::uint32_t((Stored.size() + FBlockSize - 1) / FBlockSize);
    // Padding to whole blocks keeps the file's end on a block boundary once the patch is applied.
    Stored.resize(std::size_t(Count) * FBlockSize, 0);
    std::uint64_t End = 0;
    if (DBIResult Code = EndBlock(End)) return Code;
    // Blocks count in 32 bits: a damaged next-free block near the top would wrap onto the memos
    // at the start.
    Block = std::uint32_t(std::max<std::uint64_t>({FNextFree, 1, End}));
    if (std::uint64_t(Block) + Count > 0xFFFFFFFFu)
        return NoteFailure(DBIERR_MEMOCORRUPT, "the memo file is full: its block numbers would pass 32 bits");
    Blocks.FileIndex = 1;
    Blocks.Offset = std::uint64_t(Block) * FBlockSize;
    Blocks.Bytes = std::move(Stored);
    Header.FileIndex = 1;
    Header.Offset = 0;
    Header.Bytes.resize(4);
    // Only the header's first 4 bytes are rewritten. A memo of 2 blocks placed at block 8 stores
    // 10, the value to pass to Allocated.
    PutLE32(Header.Bytes.data(), Block + Count);
    return DBIERR_NONE;
}

} // namespace engine::dbase

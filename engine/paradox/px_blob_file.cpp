/*
 * Stores and fetches the values of blob fields, placing each by size: in the record's leader if it
 * fits there, up to 2048 bytes in a slot of a shared 4 KB block, and beyond that in a block of its
 * own. Read checks the pointer against the block it leads to before it copies anything. Write and
 * Free work from lists of small blocks and free runs that Scan builds on first need, and they
 * change lists and file together; after Reset the next call that needs the lists scans again.
 * Write does not release the value it overwrites, so Free must be given the old field bytes.
 */
#include "engine/paradox/px_blob_file.h"

#include <algorithm>
#include <cstring>

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"

namespace engine::paradox {

namespace {

enum : std::uint8_t {
    btHeader = 0,
    btLarge = 2,
    btSmall = 3,
    btFree = 4,
};

constexpr unsigned SmallChunk = 16;
constexpr unsigned SmallSlots = 64;
// The slot table ends at 12 + 64 * 5 = 332, and the next 16-byte boundary is 336, chunk 21. That
// leaves chunks 21 to 255 for data.
constexpr unsigned SmallDataStart = 0x150 / SmallChunk; // in 16-byte chunks
constexpr unsigned SmallDataEnd = PxBlobChunk / SmallChunk;
constexpr unsigned SmallLimit = 2048; // longer blobs get a block of their own
constexpr unsigned LargeHeader = 9;
constexpr unsigned GraphicPrefix = 8; // graphic blobs store 8 bytes before the picture
// Stands in the low byte of a pointer where a small blob has its slot number; slots stop at 63, so
// the two cannot clash.
constexpr std::uint8_t LargeIndex = 0xFF;

// Field.Size counts leader and pointer together and must be at least the pointer's size, or the
// unsigned subtraction wraps.
unsigned Leader(const TPxField& Field) {
    return Field.Size - PxBlobPointerSize;
}

[[noreturn]] void BadPointer(const TPxField& Field, const std::string& Why) {
    PxFail(pxeBlobCorrupt, "bad blob pointer in field \"" + Field.Name + "\": " + Why);
}

} // namespace

// The count at offset 3 starts at 1 and is what NextModification advances, so the first blob
// written to a new file gets 2.
std::vector<std::uint8_t> TPxBlobFile::NewHeader() {
    std::vector<std::uint8_t> h(PxBlobChunk, 0);
    h[0] = btHeader;
    PxPut16(&h[1], 1);
    PxPut16(&h[3], 1);
    const std::uint8_t constants[] = {0x82, 0x73, 0x02, 0x00, 0x29};
    std::memcpy(&h[5], constants, sizeof constants);
    PxPut16(&h[11], PxBlobChunk);
    PxPut16(&h[13], PxBlobChunk);
    h[16] = SmallChunk;
    PxPut16(&h[17], SmallSlots);
    PxPut16(&h[19], SmallLimit);
    PxPut16(&h[41], 0x02A1);
    return h;
}

std::uint32_t TPxBlobFile::Length(const TPxField& Field, const std::uint8_t* FieldData) {
    // The pointer holds the place in 4 bytes, the length in 4 and the modification number in 2.
    // The length of a graphic in the .mb includes its 8-byte prefix, which is taken off here; one
    // held in the leader has no prefix.
    std::uint32_t length = PxGet32(FieldData + Leader(Field) + 4);
    if (Field.Type == pftGraphic && PxGet32(FieldData + Leader(Field)) != 0)
        return length >= GraphicPrefix ? length - GraphicPrefix : 0;
    return length;
}

TBytes TPxBlobFile::Read(const TPxField& Field, const std::uint8_t* FieldData) {
    const std::uint8_t* pointer = FieldData + Leader(Field);
    const std::uint32_t where = PxGet32(pointer);
    const std::uint32_t length = PxGet32(pointer + 4);
    if (length == 0) return {};
    // Place 0 means the whole blob sits in the leader.
    if (where == 0) {
        if (length > Leader(Field)) BadPointer(Field, "longer than its leader but not in the blob file");
        return TBytes(FieldData, FieldData + length);
    }
    if (!FStore.Has(FSlot)) PxFail(pxeBlobMissing, "the table's blob file (.mb) is missing");
    // Blocks start at multiples of 4096, which leaves the low byte free for the index: 0x3005 is
    // slot 5 of the block at 0x3000, and 0x30FF is the large blob there.
    const std::uint64_t offset = where & ~std::uint32_t{0xFF};
    const unsigned index = where & 0xFF;
    if (offset == 0 || offset + LargeHeader > FStore.Size(FSlot))
        BadPointer(Field, "past the end of the blob file");
    std::uint8_t head[LargeHeader];
    FStore.Read(FSlot, offset, head, sizeof head);
    std::uint64_t dataAt = 0;
    if (index == LargeIndex) {
        if (head[0] != btLarge) BadPointer(Field, "not a blob block");
        if (PxGet32(head + 3) != length) BadPointer(Field, "the lengths disagree");
        if (std::uint64_t{PxGet16(head + 1)} * PxBlobChunk < length + LargeHeader)
            BadPointer(Field, "the block is shorter than the blob");
        dataAt = offset + LargeHeader;
    } else {
        if (head[0] != btSmall || index >= SmallSlots) BadPointer(Field, "not a blob slot");
        std::uint8_t slot[5];
        FStore.Read(FSlot, offset + 12 + 5 * index, slot, sizeof slot);
        const unsigned chunks = slot[1], last = slot[4];
        if (last < 1 || last > SmallChunk || chunks == 0) BadPointer(Field, "the slot is empty");
        // The slot gives the length as full chunks plus the bytes used in the last one: 7 chunks
        // with 4 in the last make 6 * 16 + 4 = 100.
        if ((chunks - 1) * SmallChunk + last != length) BadPointer(Field, "the lengths disagree");
        if (slot[0] < SmallDataStart || slot[0] + chunks > SmallDataEnd)
            BadPointer(Field, "the slot is out of its block");
        dataAt = offset + slot[0] * SmallChunk;
    }
    // Checked before the buffer is allocated, so a damaged length cannot ask for more memory than
    // the file has bytes.
    if (dataAt + length > FStore.Size(FSlot)) BadPointer(Field, "past the end of the blob file");
    TBytes data(length);
    FStore.Read(FSlot, dataAt, data.data(), length);
    if (Field.Type == pftGraphic)
        data.erase(data.begin(), data.begin() + std::min<std::size_t>(GraphicPrefix, data.size()));
    return data;
}

// Walks the blocks from the one after the header, stepping by each block's own chunk count. Every
// block written or split off must therefore carry a correct count, or the walk loses its place.
void TPxBlobFile::Scan() {
    FSmall.clear();
    FFree.clear();
    const std::uint64_t end = FStore.Size(FSlot);
    for (std::uint64_t at = PxBlobChunk; at + 3 <= end;) {
        std::uint8_t head[3];
        FStore.Read(FSlot, at, head, 3);
        const unsigned chunks = PxGet16(head + 1);
        // Space past a block this layer cannot read is left alone; new blobs go to the end.
        if (chunks == 0 || (head[0] != btLarge && head[0] != btSmall && head[0] != btFree)) break;
        // A small block cut off by the end of the file is not listed, so no new blob is put into
        // it.
        if (head[0] == btSmall && at + PxBlobChunk <= end) {
            TSmallBlock block{at, {}};
            FStore.Read(FSlot, at + 12, block.Slots, sizeof block.Slots);
            FSmall.push_back(block);
        } else if (head[0] == btFree) {
            FFree.push_back({at, chunks});
        }
        at += std::uint64_t{chunks} * PxBlobChunk;
    }
    FScanned = true;
}

// Rounds up to a whole chunk, since pointers need aligned offsets: a file of 10000 bytes gives
// 12288. Nothing is reserved, so the caller must write its block before the next allocation.
std::uint64_t TPxBlobFile::FileEnd() {
    return (FStore.Size(FSlot) + PxBlobChunk - 1) / PxBlobChunk * PxBlobChunk;
}

std::uint16_t TPxBlobFile::NextModification() {
    std::uint8_t count[2];
    FStore.Read(FSlot, 3, count, 2);
    std::uint16_t next = static_cast<std::uint16_t>(PxGet16(count) + 1);
    // After 65535 the count goes on at 1 and skips 0.
    if (next == 0) next = 1;
    PxPut16(count, next);
    FStore.Write(FSlot, 3, count, 2);
    return next;
}

// Takes the first run that is long enough. Neighbouring free runs are not merged, so two runs of
// one chunk do not serve a request for two.
std::uint64_t TPxBlobFile::AllocateChunks(unsigned Chunks) {
    for (auto it = FFree.begin(); it != FFree.end(); ++it) {
        if (it->Chunks < Chunks) continue;
        const std::uint64_t at = it->Offset;
        if (it->Chunks > Chunks) {
            // The tail of a longer run becomes a free block with its own header, so that Scan can
            // step over it. Taking 2 chunks from a run of 5 at 8192 leaves 3 at 16384.
            TFreeRun rest{at + std::uint64_t{Chunks} * PxBlobChunk, it->Chunks - Chunks};
            std::uint8_t head[3] = {btFree, 0, 0};
            PxPut16(head + 1, rest.Chunks);
            FStore.Write(FSlot, rest.Offset, head, 3);
            *it = rest;
        } else {
            FFree.erase(it);
        }
        return at;
    }
    return FileEnd();
}

void TPxBlobFile::WriteLarge(std::uint8_t* Pointer, const std::uint8_t* Data, std::uint32_t Length,
                             std::uint16_t Mod) {
    // The 9-byte header counts too: 8183 bytes fill two chunks exactly, 8184 need three.
    const unsigned chunks = (Length + LargeHeader + PxBlobChunk - 1) / PxBlobChunk;
    if (chunks > 0xFFFF) PxFail(pxeValue, "a blob of " + std::to_string(Length) + " bytes is too large");
    const std::uint64_t at = AllocateChunks(chunks);
    // The place must fit in 32 bits with its low byte left for the index.
    if (at + std::uint64_t{chunks} * PxBlobChunk > 0xFFFFFF00u) PxFail(pxeValue, "the blob file is full");
    std::vector<std::uint8_t> block(std::size_t{chunks} * PxBlobChunk, 0);
    block[0] = btLarge;
    PxPut16(&block[1], chunks);
    PxPut32(&block[3], Length);
    PxPut16(&block[7], Mod);
    std::memcpy(&block[LargeHeader], Data, Length);
    FStore.Write(FSlot, at, block.data(), block.size());
    PxPut32(Pointer, static_cast<std::uint32_t>(at) | LargeIndex);
}

void TPxBlobFile::WriteSmall(std::uint8_t* Pointer, const std::uint8_t* Data, std::uint32_t Length,
                             std::uint16_t Mod) {
    const unsigned need = (Length + SmallChunk - 1) / SmallChunk;
    // Looks for a free slot and a gap of need chunks in one block, and sets Slot and Start only on
    // success. The scan of the slots runs downwards, so the highest free slot is taken; a
    // last-chunk size of 0 marks a slot as free.
    auto place = [need](const TSmallBlock& b, unsigned& Slot, unsigned& Start) {
        bool used[SmallDataEnd] = {};
        int freeSlot = -1;
        for (int i = SmallSlots - 1; i >= 0; --i) {
            const std::uint8_t* s = b.Slots[i];
            if (s[4] == 0) {
                if (freeSlot < 0) freeSlot = i;
                continue;
            }
            for (unsigned c = s[0]; c < s[0] + s[1] && c < SmallDataEnd; ++c) used[c] = true;
        }
        if (freeSlot < 0) return false;
        for (unsigned start = SmallDataStart, run = 0; start + run < SmallDataEnd;) {
            if (used[start + run]) {
                // Restarts just past the used chunk. With 24 free, 25 used and need 2, the run
                // that began at 24 breaks off and start becomes 26.
                start += run + 1;
                run = 0;
            } else if (++run == need) {
                Slot = static_cast<unsigned>(freeSlot);
                Start = start;
                return true;
            }
        }
        return false;
    };
    unsigned slot = 0, start = 0;
    auto block = std::find_if(FSmall.begin(), FSmall.end(),
                              [&](const TSmallBlock& b) { return place(b, slot, start); });
    if (block == FSmall.end()) {
        TSmallBlock fresh{AllocateChunks(1), {}};
        std::vector<std::uint8_t> empty(PxBlobChunk, 0);
        empty[0] = btSmall;
        PxPut16(&empty[1], 1);
        FStore.Write(FSlot, fresh.Offset, empty.data(), empty.size());
        FSmall.push_back(fresh);
        block = std::prev(FSmall.end());
        // Cannot fail on an empty block: the 2048-byte limit needs at most 128 of its 235 data
        // chunks.
        place(*block, slot, start);
    }
    // Points into the cached block, so filling the slot updates the list that later searches use
    // as well as the bytes written to the file.
    std::uint8_t* s = block->Slots[slot];
    s[0] = static_cast<std::uint8_t>(start);
    s[1] = static_cast<std::uint8_t>(need);
    PxPut16(s + 2, Mod);
    s[4] = static_cast<std::uint8_t>(Length - (need - 1) * SmallChunk);
    FStore.Write(FSlot, block->Offset + 12 + 5 * slot, s, 5);
    FStore.Write(FSlot, block->Offset + start * SmallChunk, Data, Length);
    PxPut32(Pointer, static_cast<std::uint32_t>(block->Offset) | slot);
}

void TPxBlobFile::Write(const TPxField& Field, std::uint8_t* FieldData, const TBytes& Value) {
    TBytes stored;
    const TBytes* data = &Value;
    const unsigned leader = Leader(Field);
    // The prefix goes only on graphics that will leave the record, matching what Read and Length
    // take off.
    if (Field.Type == pftGraphic && Value.size() > leader) {
        stored.assign(GraphicPrefix, 0);
        stored.insert(stored.end(), Value.begin(), Value.end());
        data = &stored;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(data->size());
    std::uint8_t* pointer = FieldData + leader;
    // Clears the place too, so a value that fits in the leader ends up with place 0, which Read
    // and Free take as not in the .mb.
    std::memset(FieldData, 0, Field.Size);
    if (length) std::memcpy(FieldData, data->data(), std::min<std::size_t>(length, leader));
    PxPut32(pointer + 4, length);
    if (length <= leader) return;
    if (!FStore.Has(FSlot)) PxFail(pxeBlobMissing, "the table's blob file (.mb) is missing");
    if (!FScanned) Scan();
    const std::uint16_t mod = NextModification();
    if (length > SmallLimit)
        WriteLarge(pointer, data->data(), length, mod);
    else
        WriteSmall(pointer, data->data(), length, mod);
    PxPut16(pointer + 8, mod);
}

void TPxBlobFile::Free(const TPxField& Field, const std::uint8_t* FieldData) {
    const std::uint32_t where = PxGet32(FieldData + Leader(Field));
    if (where == 0 || !FStore.Has(FSlot)) return;
    if (!FScanned) Scan();
    const std::uint64_t offset = where & ~std::uint32_t{0xFF};
    const unsigned index = where & 0xFF;
    if (offset + 3 > FStore.Size(FSlot)) return; // nothing there to free
    std::uint8_t head[3];
    FStore.Read(FSlot, offset, head, 3);
    // Only a block still marked large is freed, so freeing the same blob twice does not list its
    // run twice.
    if (index == LargeIndex && head[0] == btLarge) {
        head[0] = btFree;
        FStore.Write(FSlot, offset, head, 1);
        FFree.push_back({offset, PxGet16(head + 1)});
        return;
    }
    auto block = std::find_if(FSmall.begin(), FSmall.end(),
                              [offset](const TSmallBlock& b) { return b.Offset == offset; });
    if (index >= SmallSlots || head[0] != btSmall || block == FSmall.end()) return;
    // Zeroing the slot also zeroes its last-chunk size, which frees its chunks for WriteSmall.
    std::memset(block->Slots[index], 0, 5);
    FStore.Write(FSlot, offset + 12 + 5 * index, block->Slots[index], 5);
    const bool empty = std::all_of(std::begin(block->Slots), std::end(block->Slots),
                                   [](const std::uint8_t* s) { return s[4] == 0; });
    if (!empty) return;
    // Once its last slot is free the whole block becomes a free run of one chunk, open to large
    // blobs too. It must leave FSmall, or both lists would hand out the same space.
    head[0] = btFree;
    FStore.Write(FSlot, offset, head, 1);
    FFree.push_back({offset, 1});
    FSmall.erase(block);
}

} // namespace engine::paradox

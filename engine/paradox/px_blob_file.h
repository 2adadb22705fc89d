// The .mb blob file: a 4 KB header block, then blocks of 4 KB chunks holding one large blob each
// (type 2) or up to 64 small ones (type 3, in 16-byte chunks), and free runs (type 4). A blob field
// in a record holds the blob's first bytes (the leader) and a 10-byte pointer into this file.
// Blobs are never changed in place: a new value gets new space and the old space is freed, all
// within the table's pending writes (px_store.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/paradox/px_field.h"
#include "engine/paradox/px_store.h"
#include "engine/value.h"

namespace engine::paradox {

constexpr unsigned PxBlobChunk = 4096;

class TPxBlobFile {
public:
    TPxBlobFile(TPxStore& Store, unsigned Slot) : FStore(Store), FSlot(Slot) {}

    static std::vector<std::uint8_t> NewHeader();

    // The blob's length as its pointer gives it; no access to the .mb.
    static std::uint32_t Length(const TPxField& Field, const std::uint8_t* FieldData);
    // The whole blob; raises pxeCorrupt for a pointer that does not lead to a matching blob.
    TBytes Read(const TPxField& Field, const std::uint8_t* FieldData);
    // Stores Data (empty = no blob) and fills the field's leader and pointer.
    void Write(const TPxField& Field, std::uint8_t* FieldData, const TBytes& Data);
    // Releases the space of the blob the field points to, if it lives in the .mb.
    void Free(const TPxField& Field, const std::uint8_t* FieldData);
    // Forgets what was learnt about free space (after a discarded or foreign change).
    void Reset() { FScanned = false; }

private:
    struct TSmallBlock {
        std::uint64_t Offset;
        std::uint8_t Slots[64][5];
    };
    struct TFreeRun {
        std::uint64_t Offset;
        unsigned Chunks;
    };
    void Scan();
    std::uint16_t NextModification();
    std::uint64_t AllocateChunks(unsigned Chunks);
    void WriteLarge(std::uint8_t* Pointer, const std::uint8_t* Data, std::uint32_t Length, std::uint16_t Mod);
    void WriteSmall(std::uint8_t* Pointer, const std::uint8_t* Data, std::uint32_t Length, std::uint16_t Mod);
    std::uint64_t FileEnd();

    TPxStore& FStore;
    unsigned FSlot;
    bool FScanned = false;
    std::vector<TSmallBlock> FSmall;
    std::vector<TFreeRun> FFree;
};

} // namespace engine::paradox

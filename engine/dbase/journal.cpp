/*
 * Apply is the path a change takes: CatchUp first settles what an earlier writer left, EncodeEntry
 * packs the patches into one entry, the entry is written and synced, and only then do the targets
 * change and the applied mark move. Recover and Checkpoint go through the same Replay, while
 * Pending and RemoveIfEmpty decide from the TState that ReadState computes. No position is kept in
 * memory between calls; the open file is the shared state, and Applied, End and Size are read from
 * it afresh. Flush has to sync the targets before it truncates, because until then the entries may
 * be the only durable copy.
 */
#include "engine/dbase/journal.h"

#include <array>
#include <cstring>
#include <fstream>
#include <zlib.h>

namespace engine::dbase {

namespace {

constexpr std::uint8_t Magic[4] = {'V', 'J', 'N', '2'};
// The fields add up to 4 + 4 + 16 + 8 = 32 bytes, which puts the applied end at 24; WriteHeader
// has to append them in this order.
constexpr std::uint64_t HeaderSize = 32; // magic, 4 spare, boot id, applied end
constexpr std::uint64_t AppliedOffset = 24;
constexpr std::uint64_t CheckpointSize = 4u << 20;
// ReadState takes a longer body as damage and stops there, which also bounds the buffer it
// allocates for one entry.
constexpr std::uint64_t LargestEntry = 64u << 20;

using TBootId = std::array<std::uint8_t, 16>;

// The kernel's identifier of this boot; all zeros when it cannot be read, which makes every
// journal look like one from an earlier boot (a full replay, the safe side).
const TBootId& BootId() {
    // Read once per process and then shared. The text's hyphens are skipped and two hex digits
    // fill one byte: '3' then 'f' gives 0x03, then 0x03 << 4 | 0x0F = 0x3F.
    static const TBootId Id = [] {
        TBootId Result{};
        std::ifstream In("/proc/sys/kernel/random/boot_id");
        std::string Text;
        std::getline(In, Text);
        std::size_t Digits = 0;
        for (char C : Text) {
            int V = C >= '0' && C <= '9' ? C - '0' : C >= 'a' && C <= 'f' ? C - 'a' + 10 : -1;
            if (V < 0 || Digits == 32) continue;
            Result[Digits / 2] = std::uint8_t(Result[Digits / 2] << 4 | V);
            ++Digits;
        }
        return Digits == 32 ? Result : TBootId{};
    }();
    return Id;
}

bool BootKnown() {
    return BootId() != TBootId{};
}

// Writes the low byte first whatever the host's byte order: 0x1234 in 4 bytes becomes 34 12 00 00.
void Append(std::vector<std::uint8_t>& Out, std::uint64_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I) Out.push_back(std::uint8_t(V >> (8 * I)));
}

// Reads what Append wrote and moves P past it. There is no bounds check here, so the caller must
// know that Bytes bytes remain.
std::uint64_t Take(const std::uint8_t*& P, int Bytes) {
    std::uint64_t V = 0;
    for (int I = 0; I < Bytes; ++I) V |= std::uint64_t(P[I]) << (8 * I);
    P += Bytes;
    return V;
}

std::uint32_t Checksum(const std::uint8_t* Data, std::size_t Size) {
    return std::uint32_t(crc32(0, Data, uInt(Size)));
}

// An entry is length (4), patch count (4), the patches (13 bytes plus data each) and checksum (4).
// The length leaves out itself and the checksum: one patch of 10 bytes gives 4 + 13 + 10 = 27, and
// the whole entry takes 35 bytes, the BodySize + 8 that ReadState expects.
std::vector<std::uint8_t> EncodeEntry(const std::vector<TPatch>& Patches) {
    std::vector<std::uint8_t> Entry;
    Append(Entry, 0, 4); // length, filled in below
    Append(Entry, Patches.size(), 4);
    for (const TPatch& P : Patches) {
        Append(Entry, std::uint64_t(P.FileIndex), 1);
        Append(Entry, P.Offset, 8);
        Append(Entry, P.Bytes.size(), 4);
        Entry.insert(Entry.end(), P.Bytes.begin(), P.Bytes.end());
    }
    std::uint64_t Length = Entry.size() - 4;
    for (int I = 0; I < 4; ++I) Entry[I] = std::uint8_t(Length >> (8 * I));
    // The checksum covers the length field too, so a changed length is caught as well as changed
    // data.
    Append(Entry, Checksum(Entry.data(), Entry.size()), 4);
    return Entry;
}

// The patches of an entry whose bytes (without the leading length) are Body; false when damaged.
bool DecodeEntry(const std::uint8_t* Body, std::size_t Size, std::vector<TPatch>& Patches) {
    const std::uint8_t *P = Body, *End = Body + Size;
    if (Size < 4) return false;
    std::uint64_t Count = Take(P, 4);
    for (std::uint64_t I = 0; I < Count; ++I) {
        // 13 is the fixed part of a patch: file index 1, offset 8, length 4.
        if (End - P < 13) return false;
        TPatch Patch;
        Patch.FileIndex = int(Take(P, 1));
        Patch.Offset = Take(P, 8);
        std::uint64_t Length = Take(P, 4);
        // The index is used directly on the two-element Targets array, so anything above 1 must be
        // refused here.
        if (Patch.FileIndex > 1 || std::uint64_t(End - P) < Length) return false;
        Patch.Bytes.assign(P, P + Length);
        P += Length;
        Patches.push_back(std::move(Patch));
    }
    // Bytes left over after the counted patches also make the entry damaged.
    return P == End;
}

// Stops at the first failure with the earlier patches already written. For a journaled change that
// is repaired by replaying the whole entry, since the mark has not moved.
DBIResult ApplyPatches(const std::vector<TPatch>& Patches, io::TFile* const Targets[2]) {
    for (const TPatch& P : Patches) {
        if (!Targets[P.FileIndex]) return DBIERR_BLOBFILEMISSING;
        if (DBIResult Result = Targets[P.FileIndex]->Write(P.Offset, P.Bytes.data(), P.Bytes.size()))
            return Result;
    }
    return DBIERR_NONE;
}

} // namespace

DBIResult TJournal::OpenFile(bool Create) {
    if (FFile) return DBIERR_NONE;
    unsigned Flags = io::ofRead | io::ofWrite | (Create ? unsigned(io::ofCreate) : 0u);
    return FFiles.Open(FPath, Flags, FFile);
}

DBIResult TJournal::ReadState(io::TFile& File, TState& State, std::vector<std::vector<TPatch>>* Unapplied) {
    State = TState{};
    if (File.Size(State.Size)) return DBIERR_READERR;
    std::uint8_t Header[HeaderSize];
    if (State.Size < HeaderSize || io::ReadExact(File, 0, Header, HeaderSize) ||
        std::memcmp(Header, Magic, 4) != 0) {
        // A non-empty file without a valid header gets SameBoot false, so CatchUp flushes and
        // gives it a new header. An empty file counts as this boot's, and Apply writes its first
        // header.
        State.Applied = State.End = HeaderSize;
        State.SameBoot = BootKnown() && State.Size == 0;
        return DBIERR_NONE;
    }
    const std::uint8_t* P = Header + AppliedOffset;
    State.SameBoot = BootKnown() && std::memcmp(Header + 8, BootId().data(), 16) == 0;
    // The mark is held between the header's end and the file's size: a mark of 500 in a 200-byte
    // file becomes 200. This keeps the subtractions below from wrapping.
    State.Applied = State.SameBoot ? std::min(std::max(Take(P, 8), HeaderSize), State.Size) : HeaderSize;
    // Entries before the applied mark were complete when it was written.
    State.End = State.Applied;
    std::vector<std::uint8_t> Entry;
    // Eight bytes are the least an entry needs, its length and its checksum. The walk ends at the
    // first entry that fails a check, because the start of the next one depends on its length.
    while (State.Size - State.End >= 8) {
        std::uint8_t Length[4];
        if (io::ReadExact(File, State.End, Length, 4)) return DBIERR_READERR;
        const std::uint8_t* L = Length;
        std::uint64_t BodySize = Take(L, 4);
        if (BodySize > LargestEntry || State.Size - State.End - 8 < BodySize) break;
        Entry.resize(std::size_t(BodySize) + 8);
        if (io::ReadExact(File, State.End, Entry.data(), Entry.size())) return DBIERR_READERR;
        const std::uint8_t* Tail = Entry.data() + BodySize + 4;
        if (Take(Tail, 4) != Checksum(Entry.data(), BodySize + 4)) break;
        std::vector<TPatch> Patches;
        if (!DecodeEntry(Entry.data() + 4, BodySize, Patches)) break;
        if (Unapplied) Unapplied->push_back(std::move(Patches));
        State.End += Entry.size();
    }
    return DBIERR_NONE;
}

// Not synced here. If the machine restarts and the mark is lost, the boot id differs and the mark
// would be ignored anyway.
DBIResult TJournal::WriteHeader(std::uint64_t Applied) {
    std::vector<std::uint8_t> Header(Magic, Magic + 4);
    Append(Header, 0, 4);
    Header.insert(Header.end(), BootId().begin(), BootId().end());
    Append(Header, Applied, 8);
    return FFile->Write(0, Header.data(), Header.size());
}

// Leaves the mark where it was, so after a failure the next call starts again from the same entry.
DBIResult TJournal::Replay(io::TFile* const Targets[2], TState& State) {
    std::vector<std::vector<TPatch>> Unapplied;
    if (DBIResult Result = ReadState(*FFile, State, &Unapplied)) return Result;
    for (const std::vector<TPatch>& Patches : Unapplied)
        if (DBIResult Result = ApplyPatches(Patches, Targets)) return Result;
    return DBIERR_NONE;
}

DBIResult TJournal::Flush(io::TFile* const Targets[2]) {
    for (int I = 0; I < 2; ++I)
        if (Targets[I])
            if (DBIResult Result = Targets[I]->Sync()) return Result;
    // If the program stops between this and the header write, the old mark may lie past the new
    // end; ReadState then clamps it to 32 and sees an empty journal.
    if (DBIResult Result = FFile->Truncate(HeaderSize)) return Result;
    if (DBIResult Result = WriteHeader(HeaderSize)) return Result;
    return FFile->Sync();
}

DBIResult TJournal::CatchUp(io::TFile* const Targets[2], TState& State) {
    if (DBIResult Result = Replay(Targets, State)) return Result;
    if (!State.SameBoot) {
        // An earlier boot's journal (or a foreign file): what it held is applied now; make that
        // durable and start this boot's journal.
        if (DBIResult Result = Flush(Targets)) return Result;
        return ReadState(*FFile, State, nullptr);
    }
    if (State.End != State.Applied)
        if (DBIResult Result = WriteHeader(State.End)) return Result;
    State.Applied = State.End;
    // An entry cut short is dropped, so that the next one follows the complete ones.
    if (State.Size > State.End) {
        if (DBIResult Result = FFile->Truncate(State.End)) return Result;
        State.Size = State.End;
    }
    return DBIERR_NONE;
}

DBIResult TJournal::Apply(const std::vector<TPatch>& Patches, io::TFile* const Targets[2], bool Direct) {
    if (Direct) return ApplyPatches(Patches, Targets);
    if (DBIResult Result = OpenFile(true)) return Result;
    TState State;
    if (DBIResult Result = CatchUp(Targets, State)) return Result;
    // A new file has no header yet. The sync after the entry makes both durable together.
    if (State.Size < HeaderSize) {
        if (DBIResult Result = WriteHeader(HeaderSize)) return Result;
        State.End = State.Applied = HeaderSize;
    }
    std::vector<std::uint8_t> Entry = EncodeEntry(Patches);
    // CatchUp has applied every earlier entry, so they can be dropped. With End at 4,194,000 an
    // entry of 1,000 bytes would pass 4,194,304, so the journal is flushed and the entry goes to
    // offset 32. An entry above the limit is still accepted in an empty journal.
    if (State.End > HeaderSize && State.End + Entry.size() > CheckpointSize) {
        if (DBIResult Result = Flush(Targets)) return Result;
        State.End = HeaderSize;
    }
    if (DBIResult Result = FFile->Write(State.End, Entry.data(), Entry.size())) return Result;
    if (DBIResult Result = FFile->Sync()) return Result;
    // A failure from here on is reported although the entry is already durable; the next Apply,
    // Recover or Checkpoint will replay it.
    if (DBIResult Result = ApplyPatches(Patches, Targets)) return Result;
    return WriteHeader(State.End + Entry.size());
}

DBIResult TJournal::Recover(io::TFile* const Targets[2]) {
    if (!FFile && !FFiles.Exists(FPath)) return DBIERR_NONE;
    if (DBIResult Result = OpenFile(false)) return Result;
    TState State;
    return CatchUp(Targets, State);
}

DBIResult TJournal::Checkpoint(io::TFile* const Targets[2]) {
    if (!FFile && !FFiles.Exists(FPath)) return DBIERR_NONE;
    if (DBIResult Result = OpenFile(false)) return Result;
    TState State;
    if (DBIResult Result = Replay(Targets, State)) return Result;
    // Nothing to sync when the journal holds only this boot's header, so closing an unchanged
    // table costs no disk flush.
    if (State.SameBoot && State.Size == HeaderSize && State.End == HeaderSize) return DBIERR_NONE;
    return Flush(Targets);
}

// Uses a reader of its own when the journal is not open, and answers false if it cannot be read.
// After a restart Applied is 32, so every complete entry counts as waiting.
bool TJournal::Pending() {
    std::unique_ptr<io::TFile> Reader;
    if (!FFile && (!FFiles.Exists(FPath) || FFiles.Open(FPath, io::ofRead, Reader))) return false;
    TState State;
    return ReadState(FFile ? *FFile : *Reader, State, nullptr) == DBIERR_NONE && State.End > State.Applied;
}

// Entries already applied also keep the file, since End is then past the header; a Checkpoint has
// to empty it first.
void TJournal::RemoveIfEmpty() {
    TState State;
    if (!FFile || ReadState(*FFile, State, nullptr) || State.End > HeaderSize) return;
    FFile.reset();
    FFiles.Remove(FPath);
}

} // namespace engine::dbase

// The files of one Paradox table (.db, .mb, .px) written as one unit. Writes collect in memory
// until Commit, which first saves the bytes they replace in a rollback journal beside the table,
// then writes and syncs the files, then removes the journal. A crash at any point leaves either
// the old contents or, once the journal is gone, the new ones; Recover puts back the old contents
// after a crash that left a journal behind. Reads see the writes not yet committed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/file.h"

namespace engine::paradox {

class TPxStore {
public:
    TPxStore(io::TFileSystem& Files, std::string JournalPath);

    // Slots are fixed roles (0 .db, 1 .mb, 2 .px); a slot may stay empty.
    void Attach(unsigned Slot, const std::string& Path, std::unique_ptr<io::TFile> File);
    void Detach(unsigned Slot);
    bool Has(unsigned Slot) const { return Slot < FSlots.size() && FSlots[Slot].File; }
    io::TFile& File(unsigned Slot) { return *FSlots[Slot].File; }
    std::unique_ptr<io::TFile>& Owned(unsigned Slot) { return FSlots[Slot].File; } // for a transaction
    // Direct: the files are a transaction's, made durable by its commit, so Commit writes to them
    // without a journal of its own and without syncing.
    void SetDirect(bool Direct) { FDirect = Direct; }

    // Exactly Count bytes; raises pxeCorrupt when the file ends first.
    void Read(unsigned Slot, std::uint64_t Offset, void* Data, std::size_t Count);
    void Write(unsigned Slot, std::uint64_t Offset, const void* Data, std::size_t Count);
    // The size the slot's file will have after Commit.
    std::uint64_t Size(unsigned Slot);
    // Cuts the file to Bytes at Commit (pending writes past it are dropped).
    void Resize(unsigned Slot, std::uint64_t Bytes);

    // Re-reads the files' sizes (another process may have changed them); no writes may be pending.
    void Refresh();
    bool Pending() const;
    void Commit();
    void Discard();

    // Rolls back a journal a crash left at JournalPath, given the slots' paths in order. True when
    // the journal was a rebuild note instead: the caller must rebuild the derived files, then
    // remove the note.
    static bool Recover(io::TFileSystem& Files, const std::string& JournalPath,
                        const std::vector<std::string>& Paths);
    // Leaves a durable note at JournalPath, before files are replaced one after another, that the
    // files derived from the table must be rebuilt if the replacing does not finish.
    static void NoteRebuild(io::TFileSystem& Files, const std::string& JournalPath);

private:
    struct TSlot {
        std::string Path;
        std::unique_ptr<io::TFile> File;
        std::map<std::uint64_t, std::vector<std::uint8_t>> Regions; // pending, never overlapping
        std::uint64_t FileSize = 0;                                 // on disk, read at attach
        std::uint64_t NewSize = 0;                                  // after commit
        bool Resized = false;
    };
    struct TChange {
        unsigned Slot;
        std::uint64_t Offset;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<TChange> Changes(std::vector<TChange>& Originals);
    void WriteJournal(const std::vector<TChange>& Originals);
    void Apply(const std::vector<TChange>& Writes, bool Sync);
    // Saves the bytes Writes replace in the journal, then applies and syncs Writes.
    void ApplyJournaled(const std::vector<TChange>& Writes, const std::vector<TChange>& Originals);

    io::TFileSystem& FFiles;
    std::string FJournalPath;
    std::vector<TSlot> FSlots;
    bool FDirect = false;
};

// Raises pxeIo with the seam's text when Result is not success.
void PxCheckIo(DBIResult Result, const std::string& What);

} // namespace engine::paradox

// Atomic multi-part writes for a table: a redo journal beside it. The patches of one change
// (record bytes, header counts, new memo blocks, memo header) are appended to the journal as one
// checksummed entry and the journal alone is synced: that sync makes the change durable. Only then
// are the patches applied to the table files, which are synced later, at a checkpoint (when the
// journal grows large, before a table file is replaced, and when the table closes).
//
// The journal's header records how far its entries have been applied and the boot it was written
// in. After a crash of a program the page cache holds every write it made, so only the entries
// past that mark are replayed; after a restart of the machine unsynced writes may be gone, so every
// complete entry is replayed. Replaying an entry writes the same bytes again, so a replay that is
// itself interrupted is simply done again. An entry cut short was never acknowledged: it is
// dropped.
#pragma once

#include "engine/dbase/memo.h"
#include "engine/io/file.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::dbase {

class TJournal {
public:
    TJournal(io::TFileSystem& Files, std::string Path) : FFiles(Files), FPath(std::move(Path)) {}

    // Targets[i] is the file of TPatch::FileIndex i (null when absent). All three run under the
    // table's writer lock. Direct: the targets are a transaction's, made durable by its commit, so
    // the patches go straight to them.
    DBIResult Apply(const std::vector<TPatch>& Patches, io::TFile* const Targets[2], bool Direct = false);
    // Replays what an interrupted writer left (on open).
    DBIResult Recover(io::TFile* const Targets[2]);
    // Applies what waits, syncs the targets, then empties the journal durably.
    DBIResult Checkpoint(io::TFile* const Targets[2]);
    // Removes an empty journal file (the last open of the table is closing).
    void RemoveIfEmpty();
    // Whether entries wait to be replayed.
    bool Pending();

    const std::string& Path() const { return FPath; }

private:
    struct TState {
        std::uint64_t Applied = 0; // end of the entries known applied
        std::uint64_t End = 0;     // end of the complete entries
        std::uint64_t Size = 0;    // of the file
        bool SameBoot = false;
    };
    DBIResult OpenFile(bool Create);
    // Reads the header and walks the entries; a missing or foreign header reads as empty.
    DBIResult ReadState(io::TFile& File, TState& State, std::vector<std::vector<TPatch>>* Unapplied);
    DBIResult WriteHeader(std::uint64_t Applied);
    // Applies the entries past the applied mark (all of them after a restart).
    DBIResult Replay(io::TFile* const Targets[2], TState& State);
    // Replay, then move the mark (or, after a restart, Flush) and drop an entry cut short.
    DBIResult CatchUp(io::TFile* const Targets[2], TState& State);
    // Syncs the targets, then empties the journal durably.
    DBIResult Flush(io::TFile* const Targets[2]);

    io::TFileSystem& FFiles;
    std::string FPath;
    std::unique_ptr<io::TFile> FFile;
};

} // namespace engine::dbase

// What the two halves of TPxTable share (px_table.cpp reads, px_table_write.cpp changes): the
// file slots, the lock bytes, and the scopes every public call runs in. Internal to the layer.
#pragma once

#include <chrono>
#include <thread>

#include "engine/paradox/px_error.h"
#include "engine/paradox/px_table.h"

namespace engine::paradox {

enum : unsigned {
    dbSlot = 0,
    mbSlot = 1,
    pxSlot = 2
};

// Lock bytes past any file size: the open (shared or exclusive), the writer, and one per record.
constexpr std::uint64_t OpenLock = std::uint64_t{1} << 40;
constexpr std::uint64_t WriteLock = OpenLock + 1;
constexpr std::uint64_t RecordLocks = OpenLock + 16;
constexpr unsigned CommitCounter = 22; // a run-time pointer on disk; bumped by every commit
constexpr unsigned MaxBlocks = 0xFFFF;

inline void AcquireLock(io::TFile& File, std::uint64_t Offset, io::TLockKind Kind) {
    // Another process holds the writer lock only for the length of one change.
    for (int attempt = 0;; ++attempt) {
        const DBIResult r = File.Lock(Offset, 1, Kind);
        if (r == DBIERR_NONE) return;
        if (r != DBIERR_LOCKED || attempt == 1000) PxCheckIo(r, "the table is busy");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A whole new file, synced and renamed over Path.
inline void WriteWholeFile(io::TFileSystem& Files, const std::string& Path,
                           const std::vector<std::uint8_t>& Bytes) {
    io::TReplacement out(Files, Path);
    PxCheckIo(out.Begin(), "cannot write " + Path);
    PxCheckIo(out.File().Write(0, Bytes.data(), Bytes.size()), "cannot write " + Path);
    PxCheckIo(out.Commit(), "cannot write " + Path);
}

class TPxTable::TReadScope {
public:
    explicit TReadScope(TPxTable& Table) : FTable(Table) {
        if (FTable.FReadDepth++ > 0) return;
        try {
            AcquireLock(FTable.FStore.File(dbSlot), WriteLock, io::lkShared);
        } catch (...) {
            --FTable.FReadDepth;
            throw;
        }
        try {
            FTable.Refresh();
        } catch (...) {
            Release();
            throw;
        }
    }
    ~TReadScope() { Release(); }

private:
    void Release() {
        if (--FTable.FReadDepth == 0) FTable.FStore.File(dbSlot).Unlock(WriteLock, 1);
    }
    TPxTable& FTable;
};

class TPxTable::TWriteScope {
public:
    explicit TWriteScope(TPxTable& Table) : FTable(Table) {
        FTable.RequireWritable();
        AcquireLock(FTable.FStore.File(dbSlot), WriteLock, io::lkExclusive);
        try {
            FTable.Refresh();
            FTable.EnsureChain();
        } catch (...) {
            Abandon();
            throw;
        }
    }
    ~TWriteScope() {
        if (!FDone) Abandon();
    }
    void Commit() {
        FTable.WriteHeaderAndIndex();
        FTable.FStore.Commit();
        FTable.FCachedNo = 0;
        FDone = true;
        FTable.FStore.File(dbSlot).Unlock(WriteLock, 1);
    }

private:
    // Nothing reached the files; forget what the failed change did to the cached state.
    void Abandon() {
        FTable.FStore.Discard();
        FTable.FFixed.clear();
        FTable.FChainBuilt = false;
        FTable.FCachedNo = 0;
        FTable.FBlobs.Reset();
        FTable.FStore.File(dbSlot).Unlock(WriteLock, 1);
    }
    TPxTable& FTable;
    bool FDone = false;
};

} // namespace engine::paradox

// A file system for tests that models a crash: from the Nth write on (counted over every file it
// opened), the device is gone. The Nth write fails outright, or with CutWrite stores only its first
// bytes and then fails; every later write, truncate, sync, rename and remove fails too. Reads go
// on working, so the test can then reopen through the real file system and check what survived.
// FailSync models a device that refuses one flush and then carries on: only the Nth sync fails.
// Without a failure set it only counts: the bytes written and the syncs, for tests and benchmarks
// of the write cost.
#pragma once

#include "engine/io/file.h"

#include <memory>

namespace engine::io {

class TFaultyFileSystem : public TFileSystem {
public:
    explicit TFaultyFileSystem(TFileSystem& Inner) : FInner(Inner) {}

    void FailWrite(int N) { FFailAt = N, FCutBytes = 0; }                       // 1-based
    void CutWrite(int N, std::size_t Bytes) { FFailAt = N, FCutBytes = Bytes; } // stores Bytes, then fails
    void FailSync(int N) { FFailSyncAt = N; }                                   // 1-based
    int Writes() const { return FWrites; }                                      // writes attempted so far
    bool Crashed() const { return FCrashed; }
    bool SyncFailed() const { return FSyncs >= FFailSyncAt && FFailSyncAt > 0; }
    std::uint64_t BytesWritten() const { return FBytesWritten; }
    int Syncs() const { return FSyncs; }

    DBIResult Open(const std::string& Path, unsigned Flags, std::unique_ptr<TFile>& File) override;
    DBIResult Rename(const std::string& From, const std::string& To) override;
    DBIResult Remove(const std::string& Path) override;
    bool Exists(const std::string& Path) override { return FInner.Exists(Path); }
    std::vector<std::string> List(const std::string& Directory) override { return FInner.List(Directory); }

    // Called by its files: true when this write may go through; Cut gets the bytes to store first.
    bool AllowWrite(std::size_t& Cut);
    bool AllowSync() { return !FCrashed && ++FSyncs != FFailSyncAt; }
    bool Alive() const { return !FCrashed; }
    void Wrote(std::size_t Bytes) { FBytesWritten += Bytes; }

private:
    TFileSystem& FInner;
    int FFailAt = 0;
    std::size_t FCutBytes = 0;
    int FWrites = 0;
    bool FCrashed = false;
    int FFailSyncAt = 0;
    std::uint64_t FBytesWritten = 0;
    int FSyncs = 0;
};

} // namespace engine::io

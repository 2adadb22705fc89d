/*
 * Wraps another file system and passes calls through until a chosen write trips a crash flag. Its
 * files ask the owning file system before they write, sync or truncate, so counters and crash
 * state are shared by all of them, and the owner must outlive them.
 */
#include "engine/io/fault.h"

#include <algorithm>

namespace engine::io {

namespace {

class TFaultyFile : public TFile {
public:
    TFaultyFile(TFaultyFileSystem& Owner, std::unique_ptr<TFile> Inner)
        : FOwner(Owner), FInner(std::move(Inner)) {}

    DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
        return FInner->Read(Offset, Data, Count, Got);
    }

    DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        std::size_t Cut = 0;
        if (FOwner.AllowWrite(Cut)) {
            FOwner.Wrote(Count);
            return FInner->Write(Offset, Data, Count);
        }
        // Cut is nonzero only for the write that trips the crash. With CutWrite(3, 10), a third
        // write of 4 bytes stores those 4 and still reports failure, whatever the inner write
        // returns.
        if (Cut > 0) FInner->Write(Offset, Data, std::min(Cut, Count));
        return DBIERR_WRITEERR;
    }

    DBIResult Sync() override { return FOwner.AllowSync() ? FInner->Sync() : DBIERR_WRITEERR; }
    DBIResult Size(std::uint64_t& Bytes) override { return FInner->Size(Bytes); }
    DBIResult Truncate(std::uint64_t Bytes) override {
        return FOwner.Alive() ? FInner->Truncate(Bytes) : DBIERR_WRITEERR;
    }
    DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, TLockKind Kind) override {
        return FInner->Lock(Offset, Length, Kind);
    }
    DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) override {
        return FInner->Unlock(Offset, Length);
    }
    std::unique_ptr<TMapping> Map() override { return FInner->Map(); }

private:
    TFaultyFileSystem& FOwner;
    std::unique_ptr<TFile> FInner;
};

} // namespace

bool TFaultyFileSystem::AllowWrite(std::size_t& Cut) {
    ++FWrites;
    // With FFailAt 3, writes 1 and 2 pass, 3 sets FCrashed and hands out the cut, and 4 is refused
    // with Cut 0. A zero FFailAt means no failure is set.
    if (!FCrashed && FFailAt > 0 && FWrites >= FFailAt) {
        FCrashed = true;
        Cut = FCutBytes;
        return false;
    }
    Cut = 0;
    return !FCrashed;
}

DBIResult TFaultyFileSystem::Open(const std::string& Path, unsigned Flags, std::unique_ptr<TFile>& File) {
    // After the crash, opens that could create or empty a file are refused; others still work, so
    // files stay readable.
    if (FCrashed && (Flags & (ofCreate | ofTruncate | ofNew))) return DBIERR_WRITEERR;
    std::unique_ptr<TFile> Inner;
    if (DBIResult Result = FInner.Open(Path, Flags, Inner)) return Result;
    File = std::make_unique<TFaultyFile>(*this, std::move(Inner));
    return DBIERR_NONE;
}

DBIResult TFaultyFileSystem::Rename(const std::string& From, const std::string& To) {
    return FCrashed ? DBIERR_WRITEERR : FInner.Rename(From, To);
}

DBIResult TFaultyFileSystem::Remove(const std::string& Path) {
    return FCrashed ? DBIERR_FILEDELETEFAIL : FInner.Remove(Path);
}

} // namespace engine::io

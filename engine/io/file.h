// The engine's file seam: every byte the engine reads or writes goes through a TFileSystem, so
// that tests can swap in one that fails the Nth write or cuts it short (fault.h) and then reopen
// and check. Locks are byte-range locks owned by the open file (Linux open-file-description locks),
// so they conflict between processes and between two opens in one process alike, and closing one
// file never drops another's locks. Lock ranges may lie past the end of the file; the drivers put
// their table and record locks there.
#pragma once

#include "engine/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::io {

enum TOpenFlags : unsigned {
    ofRead = 1,
    ofWrite = 2,
    ofCreate = 4,   // create when missing
    ofTruncate = 8, // start empty
    ofNew = 16,     // fail with DBIERR_TABLEEXISTS when the file exists
};

enum TLockKind : std::uint8_t {
    lkShared,
    lkExclusive,
};

// A read-only view of a whole file, for scans. Valid while it lives.
class TMapping {
public:
    virtual ~TMapping() = default;
    const std::uint8_t* Data = nullptr;
    std::uint64_t Size = 0;
};

class TFile {
public:
    virtual ~TFile() = default;
    // Reads up to Count bytes; Got is less than Count only at the end of the file.
    virtual DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) = 0;
    // Writes all Count bytes or fails with DBIERR_WRITEERR.
    virtual DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) = 0;
    virtual DBIResult Sync() = 0;
    virtual DBIResult Size(std::uint64_t& Bytes) = 0;
    virtual DBIResult Truncate(std::uint64_t Bytes) = 0;
    // DBIERR_LOCKED when another open holds a conflicting lock.
    virtual DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, TLockKind Kind) = 0;
    virtual DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) = 0;
    // The whole file mapped for reading; null when the file cannot be mapped (read it instead).
    virtual std::unique_ptr<TMapping> Map() = 0;
};

class TFileSystem {
public:
    virtual ~TFileSystem() = default;
    // DBIERR_NOSUCHTABLE when missing (without ofCreate), DBIERR_FILENOACCESS when refused.
    virtual DBIResult Open(const std::string& Path, unsigned Flags, std::unique_ptr<TFile>& File) = 0;
    // Replaces To by From in one step (the file system's atomic rename).
    virtual DBIResult Rename(const std::string& From, const std::string& To) = 0;
    virtual DBIResult Remove(const std::string& Path) = 0;
    virtual bool Exists(const std::string& Path) = 0;
    // Names (not paths) of the entries of a directory; empty when it cannot be read.
    virtual std::vector<std::string> List(const std::string& Directory) = 0;
};

// The operating system's files.
TFileSystem& RealFileSystem();

// Path itself when it exists; otherwise the entry of its directory whose name matches it ignoring
// case (legacy tables come from case-insensitive systems); Path when there is none.
std::string FindCaseInsensitive(TFileSystem& Files, const std::string& Path);

// Reads exactly Count bytes at Offset; DBIERR_READERR on a short read.
DBIResult ReadExact(TFile& File, std::uint64_t Offset, void* Data, std::size_t Count);

// Writes a whole new file at Path through a temporary beside it, synced and renamed into place, so
// that Path holds the old contents or the new ones and never a mix.
class TReplacement {
public:
    TReplacement(TFileSystem& Files, std::string Path);
    ~TReplacement(); // removes the temporary unless committed
    DBIResult Begin();
    TFile& File() { return *FFile; }
    DBIResult Commit(); // sync, then rename over Path; the file stays open
    std::unique_ptr<TFile> Release() { return std::move(FFile); } // the committed file, now at Path

private:
    TFileSystem& FFiles;
    std::string FPath;
    std::string FTemporary;
    std::unique_ptr<TFile> FFile;
    bool FCommitted = false;
};

} // namespace engine::io

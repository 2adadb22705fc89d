// Files held in memory for the fuzz targets, so that an input costs no disk work: a file system
// over a name-to-bytes map, with mappings, and locks that always succeed.
#pragma once

#include "engine/driver.h"
#include "engine/io/file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fuzzfiles {

using namespace engine;

using TBytesPtr = std::shared_ptr<std::vector<std::uint8_t>>;

// Holds its own share of the vector, so the bytes outlive the TMemoryFile that made the mapping
// and even their removal from the map. Data and Size are taken once, at construction.
class TMemoryMapping : public io::TMapping {
public:
    explicit TMemoryMapping(TBytesPtr Bytes) : FBytes(std::move(Bytes)) {
        Data = FBytes->data();
        Size = FBytes->size();
    }

private:
    TBytesPtr FBytes;
};

class TMemoryFile : public io::TFile {
public:
    explicit TMemoryFile(TBytesPtr Bytes) : FBytes(std::move(Bytes)) {}
    DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
        // Testing Offset first keeps the subtraction from wrapping. A short read is still a
        // success: 4 bytes asked at offset 8 of a 10-byte file give Got = 2, and at offset 10 Got
        // = 0.
        Got = Offset >= FBytes->size() ? 0 : std::min<std::uint64_t>(Count, FBytes->size() - Offset);
        if (Got) std::memcpy(Data, FBytes->data() + Offset, Got);
        return DBIERR_NONE;
    }
    DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        // A write ending past 64 MiB (67,108,864 bytes) is refused before the vector grows.
        if (Offset + Count > (std::uint64_t{64} << 20)) return DBIERR_WRITEERR;
        // The file only grows here, and resize zero-fills any gap: 4 bytes written at offset 10 of
        // a 6-byte file make it 14 long, with bytes 6 to 9 zero.
        if (FBytes->size() < Offset + Count) FBytes->resize(Offset + Count);
        std::memcpy(FBytes->data() + Offset, Data, Count);
        return DBIERR_NONE;
    }
    DBIResult Sync() override { return DBIERR_NONE; }
    DBIResult Size(std::uint64_t& Bytes) override {
        Bytes = FBytes->size();
        return DBIERR_NONE;
    }
    DBIResult Truncate(std::uint64_t Bytes) override {
        FBytes->resize(Bytes);
        return DBIERR_NONE;
    }
    DBIResult Lock(std::uint64_t, std::uint64_t, io::TLockKind) override { return DBIERR_NONE; }
    DBIResult Unlock(std::uint64_t, std::uint64_t) override { return DBIERR_NONE; }
    std::unique_ptr<io::TMapping> Map() override { return std::make_unique<TMemoryMapping>(FBytes); }

private:
    TBytesPtr FBytes;
};

// The map and the open files share each vector, so two files opened on one path see each other's
// writes at once.
class TMemoryFiles : public io::TFileSystem {
public:
    std::map<std::string, TBytesPtr> Files;
    DBIResult Open(const std::string& Path, unsigned Flags, std::unique_ptr<io::TFile>& File) override {
        auto it = Files.find(Path);
        if (it == Files.end()) {
            if (!(Flags & io::ofCreate)) return DBIERR_NOSUCHTABLE;
            it = Files.emplace(Path, std::make_shared<std::vector<std::uint8_t>>()).first;
        }
        // Empties the shared vector in place, so files already open on this path become empty too.
        if (Flags & io::ofTruncate) it->second->clear();
        File = std::make_unique<TMemoryFile>(it->second);
        return DBIERR_NONE;
    }
    DBIResult Rename(const std::string& From, const std::string& To) override {
        auto it = Files.find(From);
        if (it == Files.end()) return DBIERR_WRITEERR;
        Files[To] = it->second;
        Files.erase(From);
        return DBIERR_NONE;
    }
    DBIResult Remove(const std::string& Path) override {
        // The map drops only its own share; a file still open keeps its bytes.
        return Files.erase(Path) ? DBIERR_NONE : DBIERR_FILEDELETEFAIL;
    }
    bool Exists(const std::string& Path) override { return Files.count(Path) != 0; }
    // Ignores the directory asked for and answers every name, sorted by the map.
    std::vector<std::string> List(const std::string&) override {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Files) names.push_back(name);
        return names;
    }
};

// Takes every record a salvage offers, as a repair would.
class TSalvageSink : public engine::TRecordVisitor {
public:
    bool Record(std::uint32_t, const std::uint8_t*, bool) override { return ++Records < 100000; }
    std::uint32_t Records = 0;
};

} // namespace fuzzfiles

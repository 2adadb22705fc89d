// Fuzzes the Paradox reader: the input is split into a .db, a .mb and a .px held in memory; the
// table is opened, every record and blob is read, the table is checked, scanned and written to.
// Any input may be refused with an error; none may crash, hang or read out of bounds.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/paradox/paradox.h"
#include "engine/record.h"

namespace {

using namespace engine;

using TBytesPtr = std::shared_ptr<std::vector<std::uint8_t>>;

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
        Got = Offset >= FBytes->size() ? 0 : std::min<std::uint64_t>(Count, FBytes->size() - Offset);
        if (Got) std::memcpy(Data, FBytes->data() + Offset, Got);
        return DBIERR_NONE;
    }
    DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        if (Offset + Count > (std::uint64_t{64} << 20)) return DBIERR_WRITEERR;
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

class TMemoryFiles : public io::TFileSystem {
public:
    std::map<std::string, TBytesPtr> Files;
    DBIResult Open(const std::string& Path, unsigned Flags, std::unique_ptr<io::TFile>& File) override {
        auto it = Files.find(Path);
        if (it == Files.end()) {
            if (!(Flags & io::ofCreate)) return DBIERR_NOSUCHTABLE;
            it = Files.emplace(Path, std::make_shared<std::vector<std::uint8_t>>()).first;
        }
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
        return Files.erase(Path) ? DBIERR_NONE : DBIERR_FILEDELETEFAIL;
    }
    bool Exists(const std::string& Path) override { return Files.count(Path) != 0; }
    std::vector<std::string> List(const std::string&) override {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Files) names.push_back(name);
        return names;
    }
};

class TNullSink : public TTextSink {
public:
    void Field(const char*, std::size_t) override {}
};

// Input layout: 4 bytes giving the .db length and 4 giving the .mb length (little-endian, taken
// modulo what is left), then the .db, the .mb and, with whatever remains, the .px.
std::vector<std::uint8_t> Slice(const std::uint8_t*& Data, std::size_t& Size, std::size_t Length) {
    Length = std::min(Length, Size);
    std::vector<std::uint8_t> part(Data, Data + Length);
    Data += Length;
    Size -= Length;
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 8) return 0;
    std::uint32_t lengths[2];
    std::memcpy(lengths, Data, 8);
    Data += 8;
    Size -= 8;
    TMemoryFiles files;
    for (auto [name, length] : {std::pair{"t.db", lengths[0]}, std::pair{"t.mb", lengths[1]}}) {
        auto part = Slice(Data, Size, Size ? length % (Size + 1) : 0);
        files.Files[name] = std::make_shared<std::vector<std::uint8_t>>(std::move(part));
    }
    if (Size) files.Files["t.px"] = std::make_shared<std::vector<std::uint8_t>>(Data, Data + Size);

    std::unique_ptr<TTableDriver> table;
    if (paradox::ParadoxDriverKind().Open(files, "t.db", {}, table) != DBIERR_NONE) return 0;
    const TTableDesc& desc = table->Desc();
    std::vector<std::uint8_t> buffer(desc.RecordBufferSize + 1);
    const std::uint32_t count = std::min<std::uint32_t>(table->RecordCount(), 2000);
    for (std::uint32_t i = 0; i < count; ++i) {
        bool deleted = false;
        if (table->ReadRecord(i, buffer.data(), deleted) != DBIERR_NONE) break;
        for (const FLDDesc& f : desc.Fields) {
            if (f.iFldType != fldBLOB) continue;
            std::uint32_t size = 0, read = 0;
            std::uint8_t head[64];
            if (table->BlobSize(f, buffer.data(), size) == DBIERR_NONE)
                table->ReadBlob(f, buffer.data(), 0, sizeof head, head, read);
        }
    }
    TNullSink sink;
    table->ScanTexts(sink, nullptr);
    std::vector<std::string> problems;
    table->Check(problems);
    // A write on whatever was accepted: it may be refused, never crash.
    ClearRecord(desc.Fields, buffer.data(), desc.RecordBufferSize);
    std::uint32_t position = 0;
    if (table->InsertRecord(buffer.data(), {}, position) == DBIERR_NONE) table->DeleteRecord(position);
    return 0;
}

// Fuzzes the Paradox reader: the input is split into a .db, a .mb and a .px held in memory; the
// table is opened, every record and blob is read, the table is checked, scanned, salvaged and
// written to.
// Any input may be refused with an error; none may crash, hang or read out of bounds.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/paradox/paradox.h"
#include "engine/record.h"
#include "fuzz/memory_files.h"

namespace {

using namespace engine;
using fuzzfiles::TMemoryFiles;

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
    fuzzfiles::TSalvageSink salvaged;
    table->Salvage(salvaged);
    // A write on whatever was accepted: it may be refused, never crash.
    ClearRecord(desc.Fields, buffer.data(), desc.RecordBufferSize);
    std::uint32_t position = 0;
    if (table->InsertRecord(buffer.data(), {}, position) == DBIERR_NONE) table->DeleteRecord(position);
    return 0;
}

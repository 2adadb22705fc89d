// The input of the .dbf fuzz targets: two bytes giving the table's length, the table, then its memo
// file under the extension the target gives, both held in memory. The table is opened read-only,
// every record, field and memo is read and scanned, and the table is checked and salvaged. Any
// outcome but a crash, a hang or a sanitizer report is fine.
#pragma once

#include "engine/driver.h"
#include "engine/record.h"
#include "fuzz/memory_files.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzdbf {

class TNullSink : public engine::TTextSink {
public:
    void Field(const char*, std::size_t Length) override { Total += Length; }
    std::size_t Total = 0;
};

inline int ReadTable(const std::uint8_t* Data, std::size_t Size, const char* MemoExtension) {
    if (Size < 2) return 0;
    std::size_t TableSize = std::min<std::size_t>(Size - 2, Data[0] | Data[1] << 8);
    fuzzfiles::TMemoryFiles Files;
    auto Bytes = [](const std::uint8_t* From, std::size_t Count) {
        return std::make_shared<std::vector<std::uint8_t>>(From, From + Count);
    };
    Files.Files["t.dbf"] = Bytes(Data + 2, TableSize);
    Files.Files[std::string("t") + MemoExtension] = Bytes(Data + 2 + TableSize, Size - 2 - TableSize);

    std::unique_ptr<engine::TTableDriver> Table;
    engine::TOpenOptions Options{engine::dbiREADONLY, engine::dbiOPENSHARED, 0};
    if (engine::DriverForPath("t.dbf")->Open(Files, "t.dbf", Options, Table)) return 0;
    const engine::TTableDesc& Desc = Table->Desc();
    std::vector<std::uint8_t> Buffer(Desc.RecordBufferSize);
    std::uint32_t Count = std::min<std::uint32_t>(Table->RecordCount(), 1000);
    for (std::uint32_t P = 0; P < Count; ++P) {
        bool Deleted = false;
        if (Table->ReadRecord(P, Buffer.data(), Deleted)) continue;
        for (const engine::FLDDesc& F : Desc.Fields) {
            engine::TValue Value = engine::GetField(F, Buffer.data());
            std::uint32_t BlobSize = 0, Read = 0;
            if (F.iFldType == engine::fldBLOB && Table->BlobSize(F, Buffer.data(), BlobSize) == 0) {
                std::vector<std::uint8_t> Blob(std::min<std::uint32_t>(BlobSize, 1 << 20));
                Table->ReadBlob(F, Buffer.data(), 0, std::uint32_t(Blob.size()), Blob.data(), Read);
            }
        }
    }
    TNullSink Sink;
    Table->ScanTexts(Sink, nullptr);
    std::vector<std::string> Problems;
    Table->Check(Problems);
    fuzzfiles::TSalvageSink Salvaged;
    Table->Salvage(Salvaged);
    return 0;
}

} // namespace fuzzdbf

// Fuzzes the .dbf/.dbt reader: the input is split into a table and a memo file (the first two bytes
// give the table's length), opened read-only, and every record, field and memo is read and scanned.
// Any outcome but a crash, a hang or a sanitizer report is fine.
#include "engine/driver.h"
#include "engine/record.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void WriteAll(const std::string& Path, const std::uint8_t* Data, std::size_t Size) {
    if (FILE* F = std::fopen(Path.c_str(), "wb")) {
        std::fwrite(Data, 1, Size, F);
        std::fclose(F);
    }
}

class TNullSink : public engine::TTextSink {
public:
    void Field(const char*, std::size_t Length) override { Total += Length; }
    std::size_t Total = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 2) return 0;
    std::size_t TableSize = std::min<std::size_t>(Size - 2, Data[0] | Data[1] << 8);
    static const std::string Base = "/tmp/fuzz_dbf_" + std::to_string(getpid());
    WriteAll(Base + ".dbf", Data + 2, TableSize);
    WriteAll(Base + ".dbt", Data + 2 + TableSize, Size - 2 - TableSize);

    engine::TDriverKind& Kind = *engine::DriverForPath(Base + ".dbf");
    std::unique_ptr<engine::TTableDriver> Table;
    engine::TOpenOptions Options{engine::dbiREADONLY, engine::dbiOPENSHARED, 0};
    if (Kind.Open(engine::io::RealFileSystem(), Base + ".dbf", Options, Table)) return 0;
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
    return 0;
}

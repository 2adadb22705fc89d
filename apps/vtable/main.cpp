// vtable: looks at and maintains any table the engine reads.
//   vtable info  TABLE     kind, version, code page, fields, record count
//   vtable dump  TABLE     records as CSV (header line of field names)
//   vtable check TABLE     integrity of the table and its memo/blob files; exit 1 on problems
//   vtable pack  TABLE     rewrites the table without deleted records
//   vtable scan  TABLE     records=N crc32=XXXXXXXX over every field's text of every live record
#include "engine/engine.h"

#include "engine/driver.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <zlib.h>

using namespace engine;

namespace {

int Fail(DBIResult Code, const std::string& What) {
    std::fprintf(stderr, "vtable: %s: %s\n", What.c_str(), ErrorMessage(Code).c_str());
    return 2;
}

const char* TypeName(const FLDDesc& F) {
    switch (F.iFldType) {
    case fldZSTRING:
        return "string";
    case fldDATE:
        return "date";
    case fldBLOB:
        return F.iSubType == fldstMEMO      ? "memo"
               : F.iSubType == fldstGRAPHIC ? "graphic"
               : F.iSubType == fldstOLEOBJ  ? "ole"
               : F.iSubType == fldstFMTMEMO ? "formatted memo"
                                            : "binary";
    case fldBOOL:
        return "boolean";
    case fldINT16:
        return "int16";
    case fldINT32:
        return F.iSubType == fldstAUTOINC ? "autoinc" : "int32";
    case fldFLOAT:
        return F.iSubType == fldstMONEY ? "money" : "float";
    case fldBCD:
        return "bcd";
    case fldBYTES:
        return "bytes";
    case fldTIME:
        return "time";
    case fldTIMESTAMP:
        return "timestamp";
    default:
        return "other";
    }
}

class TChecksum : public TTextSink {
public:
    void Field(const char* Text, std::size_t Length) override {
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Text), uInt(Length));
    }
    void EndRecord() override { ++Records; }
    uLong Crc = crc32(0, nullptr, 0);
    std::uint64_t Records = 0;
};

std::string CsvField(const std::string& Text) {
    if (Text.find_first_of(",\"\n\r") == std::string::npos) return Text;
    std::string Quoted = "\"";
    for (char C : Text) Quoted += C == '"' ? std::string("\"\"") : std::string(1, C);
    return Quoted + "\"";
}

int Info(TTableDriver& Table) {
    const TTableDesc& D = Table.Desc();
    std::printf("kind: %s\nversion: 0x%02X\ncode page: %u\nrecords: %u\n", D.Kind.c_str(), D.Level,
                D.CodePage, Table.RecordCount());
    if (D.ReadOnly && !D.ReadOnlyReason.empty()) std::printf("read-only: %s\n", D.ReadOnlyReason.c_str());
    if (D.KeyFieldCount) std::printf("primary key: first %u fields\n", D.KeyFieldCount);
    std::printf("fields: %zu\n", D.Fields.size());
    for (const FLDDesc& F : D.Fields)
        std::printf("  %-31s %-14s %c %d,%d\n", F.szName, TypeName(F), F.cNativeType ? F.cNativeType : '?',
                    F.iUnits1, F.iUnits2);
    return 0;
}

int Dump(TTableDriver& Table) {
    const TTableDesc& D = Table.Desc();
    std::vector<std::uint8_t> Buffer(D.RecordBufferSize);
    for (std::size_t I = 0; I < D.Fields.size(); ++I)
        std::printf("%s%s", I ? "," : "", CsvField(D.Fields[I].szName).c_str());
    std::printf("\n");
    for (std::uint32_t P = 0, Count = Table.RecordCount(); P < Count; ++P) {
        bool Deleted = false;
        if (DBIResult Code = Table.ReadRecord(P, Buffer.data(), Deleted))
            return Fail(Code, "record " + std::to_string(P + 1));
        if (Deleted) continue;
        for (std::size_t I = 0; I < D.Fields.size(); ++I) {
            const FLDDesc& F = D.Fields[I];
            std::string Text;
            if (F.iFldType == fldBLOB) {
                std::uint32_t Size = 0, Read = 0;
                Table.BlobSize(F, Buffer.data(), Size);
                Text.resize(Size);
                if (Size)
                    Table.ReadBlob(F, Buffer.data(), 0, Size, reinterpret_cast<std::uint8_t*>(Text.data()),
                                   Read);
                Text.resize(Read);
                if (F.iSubType != fldstMEMO && F.iSubType != fldstFMTMEMO)
                    Text = "(" + std::to_string(Read) + " bytes)";
            } else {
                Text = ToText(GetField(F, Buffer.data()));
            }
            std::printf("%s%s", I ? "," : "", CsvField(Text).c_str());
        }
        std::printf("\n");
    }
    return 0;
}

int Check(TTableDriver& Table) {
    std::vector<std::string> Problems;
    if (DBIResult Code = Table.Check(Problems)) return Fail(Code, "check");
    for (const std::string& Problem : Problems) std::printf("%s\n", Problem.c_str());
    std::printf(Problems.empty() ? "ok\n" : "%zu problem(s)\n", Problems.size());
    return Problems.empty() ? 0 : 1;
}

int Scan(TTableDriver& Table) {
    TChecksum Sum;
    if (DBIResult Code = Table.ScanTexts(Sum, nullptr)) return Fail(Code, "scan");
    std::printf("records=%llu crc32=%08lx\n", static_cast<unsigned long long>(Sum.Records), Sum.Crc);
    return 0;
}

class TPrintedProgress : public TProgress {
public:
    bool Report(int Percent, const std::string& Message) override {
        std::fprintf(stderr, "\r%s: %d%%", Message.c_str(), Percent);
        return true;
    }
};

int Usage() {
    std::fprintf(stderr, "usage: vtable info|dump|check|pack|scan TABLE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    std::string Command = argv[1], Path = io::FindCaseInsensitive(io::RealFileSystem(), argv[2]);
    TDriverKind* Kind = DriverForPath(Path);
    if (!Kind) return Fail(DBIERR_UNKNOWNTBLTYPE, Path);
    bool Writes = Command == "pack";
    TOpenOptions Options{Writes ? dbiREADWRITE : dbiREADONLY, Writes ? dbiOPENEXCL : dbiOPENSHARED, 0};
    std::unique_ptr<TTableDriver> Table;
    if (DBIResult Code = Kind->Open(io::RealFileSystem(), Path, Options, Table)) return Fail(Code, Path);
    if (Command == "info") return Info(*Table);
    if (Command == "dump") return Dump(*Table);
    if (Command == "check") return Check(*Table);
    if (Command == "scan") return Scan(*Table);
    if (Command == "pack") {
        TPrintedProgress Progress;
        DBIResult Code = Table->Pack(&Progress);
        std::fprintf(stderr, "\n");
        if (Code) return Fail(Code, "pack");
        std::printf("records: %u\n", Table->RecordCount());
        return 0;
    }
    return Usage();
}

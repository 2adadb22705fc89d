// vtable: looks at and maintains any table the engine reads.
//   vtable info    TABLE   kind, version, code page, fields, record count, indexes
//   vtable dump    TABLE   records as CSV (header line of field names)
//   vtable check   TABLE   integrity of the table, its memo/blob files and its indexes; exit 1 on problems
//   vtable pack    TABLE   rewrites the table without deleted records; refuses a damaged one
//   vtable repair  TABLE   copies what can still be read into a new table beside it, NAME_repaired
//   vtable reindex TABLE   rebuilds every index from the records, which finds keys a unique index repeats
//   vtable scan    TABLE   records=N crc32=XXXXXXXX over every field's text of every live record
#include "engine/engine.h"

#include "engine/cursor.h"
#include "engine/driver.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <zlib.h>

using namespace engine;

namespace {

// Returns the exit status for a command that could not be carried out, so callers can write return
// Fail(...). Status 1 is left to Check for a table with problems. The message goes to stderr and
// stays out of redirected output such as the CSV.
int Fail(DBIResult Code, const std::string& What) {
    std::fprintf(stderr, "vtable: %s: %s\n", What.c_str(), FailureMessage(Code).c_str());
    return 2;
}

// The subtype refines blobs, 32-bit integers and floats; a blob of a subtype not listed is shown
// as binary.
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

// Folds the texts into one running CRC: zlib continues from the value passed in, so feeding the
// fields one by one gives the same result as feeding them joined. The end of a record raises the
// count and adds nothing to the CRC.
class TChecksum : public TTextSink {
public:
    void Field(const char* Text, std::size_t Length) override {
        Crc = crc32(Crc, reinterpret_cast<const Bytef*>(Text), uInt(Length));
    }
    void EndRecord() override { ++Records; }
    uLong Crc = crc32(0, nullptr, 0);
    std::uint64_t Records = 0;
};

// Quotes a text when it holds a comma, a quote or a line break, and doubles the quotes inside: say
// "hi" becomes "say ""hi""". Other texts, the empty one included, pass unchanged.
std::string CsvField(const std::string& Text) {
    if (Text.find_first_of(",\"\n\r") == std::string::npos) return Text;
    std::string Quoted = "\"";
    for (char C : Text) Quoted += C == '"' ? std::string("\"\"") : std::string(1, C);
    return Quoted + "\"";
}

// One index as info lists it: name, key, flags.
std::string IndexLine(const IDXDesc& X, const std::vector<FLDDesc>& Fields) {
    // A tag name wins over the index name; an index with neither is listed as the primary one.
    std::string Line = *X.szTagName ? X.szTagName : *X.szName ? X.szName : "(primary)";
    Line += ": ";
    // An expression index has no field list to print, so its key expression stands in for it.
    if (X.bExpIdx || X.iFldsInKey == 0) {
        Line += X.szKeyExp;
    } else {
        for (std::uint16_t I = 0; I < X.iFldsInKey; ++I) {
            if (I) Line += "+";
            std::uint16_t Field = X.aiKeyFld[I];
            // Key field numbers count from 1, so field 1 is Fields[0]. A number outside the table
            // prints as a question mark instead of reading past the vector.
            Line += Field >= 1 && Field <= Fields.size() ? Fields[Field - 1u].szName : "?";
        }
    }
    const std::pair<bool, const char*> Flags[] = {{X.bPrimary, "primary"},
                                                  {X.bUnique, "unique"},
                                                  {X.bDescending, "descending"},
                                                  {X.bCaseInsensitive, "case-insensitive"}};
    for (auto [On, Name] : Flags)
        if (On) Line += std::string(" ") + Name;
    if (X.bSubset && *X.szKeyCond) Line += std::string(" for ") + X.szKeyCond;
    return Line;
}

// A problem with the index definitions is printed as a last line and leaves the exit status 0;
// Check is the command that turns it into a failure.
int Info(TCursor& Cursor, const std::string& IndexProblem) {
    TTableDriver& Table = Cursor.Table();
    const TTableDesc& D = Table.Desc();
    std::printf("kind: %s\nversion: 0x%02X\ncode page: %u\nrecords: %u\n", D.Kind.c_str(), D.Level,
                D.CodePage, Table.RecordCount());
    if (D.ReadOnly && !D.ReadOnlyReason.empty()) std::printf("read-only: %s\n", D.ReadOnlyReason.c_str());
    if (D.KeyFieldCount) std::printf("primary key: first %u fields\n", D.KeyFieldCount);
    std::printf("fields: %zu\n", D.Fields.size());
    for (const FLDDesc& F : D.Fields)
        std::printf("  %-31s %-14s %c %d,%d\n", F.szName, TypeName(F), F.cNativeType ? F.cNativeType : '?',
                    F.iUnits1, F.iUnits2);
    std::vector<IDXDesc> Indexes;
    int Current;
    Cursor.IndexDescs(Indexes, Current);
    std::printf("indexes: %zu\n", Indexes.size());
    for (const IDXDesc& X : Indexes) std::printf("  %s\n", IndexLine(X, D.Fields).c_str());
    if (!IndexProblem.empty()) std::printf("index definitions: %s\n", IndexProblem.c_str());
    return 0;
}

// Returns a nonzero code on failure, and Blob is then not to be used. An empty blob succeeds
// without a read. The final resize trims the buffer to the bytes delivered, should they be fewer
// than the announced size.
DBIResult ReadWholeBlob(TTableDriver& Table, const FLDDesc& Field, const std::uint8_t* Buffer, TBytes& Blob) {
    std::uint32_t Size = 0, Read = 0;
    Blob.clear();
    if (DBIResult Code = Table.BlobSize(Field, Buffer, Size)) return Code;
    Blob.resize(Size);
    if (Size)
        if (DBIResult Code = Table.ReadBlob(Field, Buffer, 0, Size, Blob.data(), Read)) return Code;
    Blob.resize(Read);
    return DBIERR_NONE;
}

// Stops at the first record or blob that cannot be read, with the lines before it already printed.
int Dump(TTableDriver& Table) {
    const TTableDesc& D = Table.Desc();
    std::vector<std::uint8_t> Buffer(D.RecordBufferSize);
    for (std::size_t I = 0; I < D.Fields.size(); ++I)
        std::printf("%s%s", I ? "," : "", CsvField(D.Fields[I].szName).c_str());
    std::printf("\n");
    // Positions start at 0 and messages at 1. RecordCount can include deleted records, which are
    // skipped here, so the CSV may have fewer lines than the count info prints.
    for (std::uint32_t P = 0, Count = Table.RecordCount(); P < Count; ++P) {
        bool Deleted = false;
        if (DBIResult Code = Table.ReadRecord(P, Buffer.data(), Deleted))
            return Fail(Code, "record " + std::to_string(P + 1));
        if (Deleted) continue;
        std::string Line; // printed whole, so that a failure leaves no half record
        for (std::size_t I = 0; I < D.Fields.size(); ++I) {
            const FLDDesc& F = D.Fields[I];
            std::string Text;
            if (F.iFldType == fldBLOB) {
                TBytes Blob;
                if (DBIResult Code = ReadWholeBlob(Table, F, Buffer.data(), Blob))
                    return Fail(Code, "record " + std::to_string(P + 1) + ", field " + F.szName);
                Text.assign(Blob.begin(), Blob.end());
                // Blobs other than memos are shown by size: 12 bytes of a graphic give (12 bytes).
                if (F.iSubType != fldstMEMO && F.iSubType != fldstFMTMEMO)
                    Text = "(" + std::to_string(Blob.size()) + " bytes)";
            } else {
                Text = ToText(GetField(F, Buffer.data()));
            }
            Line += (I ? "," : "") + CsvField(Text);
        }
        std::printf("%s\n", Line.c_str());
    }
    return 0;
}

// A code from the table's own check means the check could not be done and gives status 2; what it
// found is collected in Problems and gives status 1.
int Check(TCursor& Cursor, const std::string& IndexProblem) {
    std::vector<std::string> Problems;
    if (DBIResult Code = Cursor.Table().Check(Problems)) return Fail(Code, "check");
    if (!IndexProblem.empty())
        Problems.push_back("index definitions: " + IndexProblem);
    else if (DBIResult Code = Cursor.Reindex(nullptr))
        Problems.push_back("indexes: " + ErrorMessage(Code));
    for (const std::string& Problem : Problems) std::printf("%s\n", Problem.c_str());
    // The count is passed in both cases; printf ignores an argument its format does not use.
    std::printf(Problems.empty() ? "ok\n" : "%zu problem(s)\n", Problems.size());
    return Problems.empty() ? 0 : 1;
}

int Scan(TTableDriver& Table) {
    TChecksum Sum;
    if (DBIResult Code = Table.ScanTexts(Sum, nullptr)) return Fail(Code, "scan");
    std::printf("records=%llu crc32=%08lx\n", static_cast<unsigned long long>(Sum.Records), Sum.Crc);
    return 0;
}

// The path of the repaired copy: the table's name with "_repaired" before its extension.
std::string RepairedPath(const std::string& Path) {
    // A dot before the last slash belongs to a folder: data/parts.dbf becomes
    // data/parts_repaired.dbf, while my.dir/parts has no extension and becomes
    // my.dir/parts_repaired.
    std::size_t Dot = Path.rfind('.'), Slash = Path.rfind('/');
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) Dot = Path.size();
    return Path.substr(0, Dot) + "_repaired" + Path.substr(Dot);
}

// Copies each salvaged record into the new table; a memo that cannot be read is left empty and a
// record the new table refuses (a repeated key) is left out, and both are counted.
class TRepairCopy : public TRecordVisitor {
public:
    // Keeps references to both drivers, which must outlive the copy. The buffer has the new
    // table's record size, as the layout of the old one may differ.
    TRepairCopy(TTableDriver& From, TTableDriver& To)
        : FFrom(From), FTo(To), FBuffer(To.Desc().RecordBufferSize) {}
    bool Record(std::uint32_t, const std::uint8_t* Buffer, bool Deleted) override {
        const std::vector<FLDDesc>& From = FFrom.Desc().Fields;
        const std::vector<FLDDesc>& To = FTo.Desc().Fields;
        // The buffer is reused, so it is cleared first; otherwise a field not set below would keep
        // the previous record's value.
        ClearRecord(To, FBuffer.data(), FTo.Desc().RecordBufferSize);
        TBlobChanges Blobs;
        for (std::size_t I = 0; I < From.size() && I < To.size(); ++I) {
            if (From[I].iFldType != fldBLOB) {
                // Fields are carried over as values, not bytes, so each table can place them at
                // its own offsets.
                SetField(To[I], FBuffer.data(), GetField(From[I], Buffer));
                continue;
            }
            TBytes Blob;
            // Counted per field, and the record goes on without it: the cleared field stays empty
            // in the new table.
            if (ReadWholeBlob(FFrom, From[I], Buffer, Blob))
                ++LostBlobs;
            else if (!Blob.empty())
                Blobs.push_back({std::uint16_t(I + 1), std::move(Blob)});
        }
        std::uint32_t Position = 0;
        // A nonzero code means the new table refused the record. The comma expression counts it
        // and still returns true, as for a copied record.
        if (FTo.InsertRecord(FBuffer.data(), Blobs, Position)) return ++Dropped, true;
        // A deleted record is inserted first and then marked, so it arrives as deleted; it counts
        // as copied too.
        if (Deleted) FTo.DeleteRecord(Position);
        ++Copied;
        return true;
    }
    std::uint32_t Copied = 0, Dropped = 0, LostBlobs = 0;

private:
    TTableDriver& FFrom;
    TTableDriver& FTo;
    std::vector<std::uint8_t> FBuffer;
};

// Never touches the damaged table: what can be read goes into a new one beside it.
int Repair(TDriverKind& Kind, TTableDriver& Table, const std::string& Path) {
    const std::string Target = RepairedPath(Path);
    const TTableDesc& D = Table.Desc();
    TCreateOptions Options;
    Options.CodePage = D.CodePage;
    Options.KeyFieldCount = D.KeyFieldCount;
    if (DBIResult Code = Kind.Create(io::RealFileSystem(), Target, D.Fields, Options, nullptr))
        return Fail(Code, Target);
    std::unique_ptr<TTableDriver> Repaired;
    if (DBIResult Code = Kind.Open(io::RealFileSystem(), Target, {dbiREADWRITE, dbiOPENEXCL, 0}, Repaired))
        return Fail(Code, Target);
    TRepairCopy Copy(Table, *Repaired);
    if (DBIResult Code = Table.Salvage(Copy)) return Fail(Code, "repair");
    std::printf("records: %u copied into %s\n", Copy.Copied, Target.c_str());
    if (Copy.Dropped) std::printf("records left out (refused by the new table): %u\n", Copy.Dropped);
    if (Copy.LostBlobs)
        std::printf("memos or blobs that could not be read (left empty): %u\n", Copy.LostBlobs);
    return 0;
}

// The carriage return makes each report overwrite the last on one line of stderr; main ends that
// line once the work returns.
class TPrintedProgress : public TProgress {
public:
    bool Report(int Percent, const std::string& Message) override {
        std::fprintf(stderr, "\r%s: %d%%", Message.c_str(), Percent);
        return true;
    }
};

int Usage() {
    std::fprintf(stderr, "usage: vtable info|dump|check|pack|repair|reindex|scan TABLE\n");
    return 2;
}

} // namespace

// Opens the table, loads its indexes and passes control to the command. An unknown command is
// noticed at the end, after the table has been opened read-only, and gets the usage text.
int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    std::string Command = argv[1], Path = io::FindCaseInsensitive(io::RealFileSystem(), argv[2]);
    TDriverKind* Kind = DriverForPath(Path);
    if (!Kind) return Fail(DBIERR_UNKNOWNTBLTYPE, Path);
    // Pack and reindex rewrite files and so need the table exclusively. The rest open it shared
    // and read-only, repair included, because it writes to the new table.
    bool Writes = Command == "pack" || Command == "reindex";
    TOpenOptions Options{Writes ? dbiREADWRITE : dbiREADONLY, Writes ? dbiOPENEXCL : dbiOPENSHARED, 0};
    std::unique_ptr<TTableDriver> Table;
    if (DBIResult Code = Kind->Open(io::RealFileSystem(), Path, Options, Table)) return Fail(Code, Path);
    // The cursor takes over the driver and leaves Table empty, so from here on the driver is
    // reached through Cursor.Table().
    TCursor Cursor(std::move(Table), Path, Options, io::RealFileSystem());
    std::string IndexProblem;
    // Not fatal, so that a table with broken indexes can still be shown, dumped or repaired. The
    // code's own message fills in when LoadIndexes gave no text.
    if (DBIResult Code = Cursor.LoadIndexes(IndexProblem))
        if (IndexProblem.empty()) IndexProblem = ErrorMessage(Code);
    if (Command == "info") return Info(Cursor, IndexProblem);
    if (Command == "dump") return Dump(Cursor.Table());
    if (Command == "check") return Check(Cursor, IndexProblem);
    if (Command == "scan") return Scan(Cursor.Table());
    if (Command == "repair") return Repair(*Kind, Cursor.Table(), Path);
    TPrintedProgress Progress;
    if (Command == "pack") {
        DBIResult Code = Cursor.Table().Pack(&Progress);
        // Ends the progress line before an error message or the result is printed.
        std::fprintf(stderr, "\n");
        if (Code) return Fail(Code, "pack");
        std::printf("records: %u\n", Cursor.Table().RecordCount());
        return 0;
    }
    if (Command == "reindex") {
        // The rebuild works from the index definitions, so it is refused when they did not load
        // properly.
        if (!IndexProblem.empty()) return Fail(DBIERR_INDEXCORRUPT, IndexProblem);
        DBIResult Code = Cursor.Reindex(&Progress);
        std::fprintf(stderr, "\n");
        if (Code) return Fail(Code, "reindex");
        CURProps Props;
        Cursor.Properties(Props);
        std::printf("indexes: %u\n", Props.iIndexes);
        return 0;
    }
    return Usage();
}

/*
 * Gives the engine one shared driver object for .dbf tables, which passes Open on to TDBaseTable
 * and itself creates and deletes a table along with its side files. Create builds and checks the
 * complete header in memory before it writes anything, then commits the memo file and after it the
 * table, each through its own TReplacement. Delete takes the table's lock first and removes the
 * .dbf last. The object holds no state between calls.
 */
#include "engine/dbase/dbase.h"

#include "engine/codepage.h"
#include "engine/dbase/table.h"

#include <cctype>
#include <ctime>
#include <set>
#include <strings.h>

namespace engine::dbase {

namespace {

constexpr std::size_t MaxRecordLength = 4000;

// Cuts at the last dot of the last path part, so "/a.b/orders.v2.dbf" gives "orders.v2" and a dot
// in a directory name has no effect.
std::string BaseName(const std::string& Path) {
    std::size_t Slash = Path.rfind('/');
    std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    std::size_t Dot = Name.rfind('.');
    return Dot == std::string::npos ? Name : Name.substr(0, Dot);
}

class TDBaseKind : public TDriverKind {
public:
    const char* Name() const override { return szDBASE; }
    bool OwnsExtension(const std::string& Extension) const override {
        return strcasecmp(Extension.c_str(), ".dbf") == 0;
    }
    std::string DefaultExtension() const override { return ".dbf"; }

    DBIResult Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                   std::unique_ptr<TTableDriver>& Table) override {
        return TDBaseTable::Open(Files, Path, Options, Table);
    }

    DBIResult Create(io::TFileSystem& Files, const std::string& Path, const std::vector<FLDDesc>& Fields,
                     const TCreateOptions& Options, TProgress* Progress) override {
        if (Files.Exists(Path)) return DBIERR_TABLEEXISTS;
        if (Fields.empty()) return DBIERR_INVALIDRECSTRUCT;
        if (Progress && !Progress->Report(0, "Creating table")) return DBIERR_USERABORT;
        TDbfHeader Header;
        std::set<std::string> Names;
        bool Text = false, Binary = false;
        for (const FLDDesc& Logical : Fields) {
            TDbfField Field;
            if (DBIResult Code = NativeField(Logical, Field)) return Code;
            // Compared after NativeField has filled in the field, so duplicates are judged by the
            // names that go into the file.
            if (!Names.insert(Field.Name).second) return DBIERR_INVALIDFIELDNAME;
            Text |= Field.Type == 'M';
            Binary |= Field.Type == 'B' || Field.Type == 'G';
            Header.Fields.push_back(Field);
        }
        // One B or G field is enough for 0x8B, even beside M fields; M alone gives 0x83. The
        // version also settles the memo format and the field limit below, 255 against 128.
        Header.Version = Binary ? 0x8B : Text ? 0x83 : 0x03;
        if (Header.Fields.size() > (Binary ? 255u : 128u)) return DBIERR_TOOMANYFIELDS;
        std::uint16_t CodePage = Options.CodePage ? Options.CodePage : 1252;
        if (!CodePageSupported(CodePage) || !LanguageDriverOfCodePage(CodePage)) return DBIERR_NOTSUPPORTED;
        Header.LanguageDriver = LanguageDriverOfCodePage(CodePage);
        std::time_t Now = std::time(nullptr);
        std::tm Local{};
        localtime_r(&Now, &Local);
        // tm_year already counts from 1900, so 2024 is stored as 124; tm_mon starts at 0 and needs
        // the added 1.
        Header.Year = std::uint8_t(Local.tm_year), Header.Month = std::uint8_t(Local.tm_mon + 1);
        Header.Day = std::uint8_t(Local.tm_mday);
        std::vector<std::uint8_t> Bytes = BuildHeader(Header);
        // Can only be tested here, because BuildHeader is what assigns RecordLength.
        if (Header.RecordLength > MaxRecordLength) return DBIERR_RECTOOBIG;
        // The end-of-file mark, which in a table without records follows the header directly.
        Bytes.push_back(0x1A);

        // The memo file goes first: the table is what makes the pair exist.
        if (Header.MemoKind() != mkNone) {
            std::string MemoPath = MemoPathFor(Files, Path, Header.MemoKind());
            io::TReplacement Memo(Files, MemoPath);
            std::vector<std::uint8_t> Empty = TMemoFile::EmptyFile(Header.MemoKind(), BaseName(Path));
            if (DBIResult Code = Memo.Begin()) return Code;
            if (DBIResult Code = Memo.File().Write(0, Empty.data(), Empty.size())) return Code;
            if (DBIResult Code = Memo.Commit()) return Code;
        }
        io::TReplacement Table(Files, Path);
        if (DBIResult Code = Table.Begin()) return Code;
        if (DBIResult Code = Table.File().Write(0, Bytes.data(), Bytes.size())) return Code;
        if (DBIResult Code = Table.Commit()) return Code;
        // The table is committed by now, so a request to stop no longer changes the result.
        if (Progress && !Progress->Report(100, "Creating table")) return DBIERR_NONE;
        return DBIERR_NONE;
    }

    DBIResult Delete(io::TFileSystem& Files, const std::string& Path) override {
        std::unique_ptr<io::TFile> File;
        if (DBIResult Code = Files.Open(Path, io::ofRead, File)) return Code;
        // Any failure to get the lock is answered as a table in use. File stays open until the
        // return, so the handle that took the lock outlives the removals below.
        if (File->Lock(TableLockOffset, 1, io::lkExclusive)) return DBIERR_TABLEINUSE;
        // mkDbt4 needs no turn of its own, as both dBASE formats use a .dbt file.
        for (TMemoKind Kind : {mkDbt3, mkFpt}) {
            std::string Memo = MemoPathFor(Files, Path, Kind);
            if (Files.Exists(Memo)) Files.Remove(Memo);
        }
        if (Files.Exists(Path + ".journal")) Files.Remove(Path + ".journal");
        return Files.Remove(Path);
    }
};

} // namespace

// Built on the first call and kept until the program ends; callers get a reference and do not own
// it.
TDriverKind& DBaseDriverKind() {
    static TDBaseKind Kind;
    return Kind;
}

} // namespace engine::dbase

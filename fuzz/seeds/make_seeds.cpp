// Writes the seed corpus of every fuzz target into DIR/<target>/: small valid inputs made by the
// engine's and the framework's own writers, in the layout each target splits its input by.
//   make_seeds DIR
#include "engine/dbase/dbase.h"
#include "engine/driver.h"
#include "engine/paradox/paradox.h"
#include "engine/record.h"
#include "framework/core/inifiles.h"
#include "framework/core/writer.h"
#include "framework/graphics/codecs/codecs.h"
#include "framework/stdctrls/rich_text.h"

#include "tests/framework/core/model_fixture.cpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;
using TFileBytes = std::vector<std::uint8_t>;

// Set once by main before any seed function runs, because Save builds its paths on it.
std::filesystem::path Root;

// A path that cannot be opened gives an empty vector, not an error.
TFileBytes Load(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return TFileBytes(std::istreambuf_iterator<char>(In), {});
}

// Creates the target's directory on first use and replaces a seed of the same name, so the program
// can be run again over the same DIR.
void Save(const std::string& Target, const std::string& Name, const TFileBytes& Bytes) {
    std::filesystem::create_directories(Root / Target);
    std::ofstream Out(Root / Target / Name, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

void SaveText(const std::string& Target, const std::string& Name, const std::string& Text) {
    Save(Target, Name, TFileBytes(Text.begin(), Text.end()));
}

// Describes a field by its native type letter and sizes alone; MakeTable afterwards reads the
// logical types from the opened table. A name too long for szName is cut by snprintf.
FLDDesc Native(const char* Name, char Type, int Size = 0, int Decimals = 0) {
    FLDDesc F;
    std::snprintf(F.szName, sizeof F.szName, "%s", Name);
    F.cNativeType = Type;
    F.iUnits1 = std::int16_t(Size);
    F.iUnits2 = std::int16_t(Decimals);
    return F;
}

struct TRow {
    std::vector<TValue> Values; // one per field; a blob field's value is its text
    // The row is inserted like the others and then deleted, so the file goes through a real
    // deletion.
    bool Deleted = false;
};

// A table made and filled through the driver, in a scratch directory; answers its directory.
std::filesystem::path MakeTable(const char* Kind, const std::string& Name, const std::vector<FLDDesc>& Fields,
                                const std::vector<TRow>& Rows, std::uint16_t Keys = 0) {
    std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("vantic_seeds_" + Name);
    // Clears what an earlier run left, so that Create starts in an empty directory.
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    TDriverKind& Driver = *DriverByName(Kind);
    const std::string Path = (Dir / Name).string() + Driver.DefaultExtension();
    TCreateOptions Options;
    Options.KeyFieldCount = Keys;
    if (DBIResult Code = Driver.Create(io::RealFileSystem(), Path, Fields, Options, nullptr)) {
        std::fprintf(stderr, "make_seeds: creating %s: %s\n", Path.c_str(), ErrorMessage(Code).c_str());
        std::exit(1);
    }
    std::unique_ptr<TTableDriver> Table;
    Driver.Open(io::RealFileSystem(), Path, {dbiREADWRITE, dbiOPENEXCL, 0}, Table);
    // The layout comes from the opened table, not from Fields, because the record buffer must have
    // the size and the logical field types the driver settled on.
    const TTableDesc& Desc = Table->Desc();
    std::vector<std::uint8_t> Buffer(Desc.RecordBufferSize);
    for (const TRow& Row : Rows) {
        // One buffer serves every row. Without the clearing, a null value, which is skipped below,
        // would keep the previous row's content.
        ClearRecord(Desc.Fields, Buffer.data(), Desc.RecordBufferSize);
        TBlobChanges Blobs;
        for (std::size_t I = 0; I < Row.Values.size(); ++I) {
            if (Row.Values[I].IsNull()) continue;
            // Blob text does not go into the record buffer but into a change list handed to
            // InsertRecord, keyed by field number counted from 1: the fifth field (I = 4) is
            // number 5.
            if (Desc.Fields[I].iFldType == fldBLOB) {
                const std::string Text = Row.Values[I].Get<std::string>();
                Blobs.push_back({std::uint16_t(I + 1), TBytes(Text.begin(), Text.end())});
            } else {
                SetField(Desc.Fields[I], Buffer.data(), Row.Values[I]);
            }
        }
        std::uint32_t Position = 0;
        if (DBIResult Code = Table->InsertRecord(Buffer.data(), Blobs, Position)) {
            std::fprintf(stderr, "make_seeds: filling %s: %s\n", Path.c_str(), ErrorMessage(Code).c_str());
            std::exit(1);
        }
        // Position was filled in by InsertRecord just above, so this deletes the row just added.
        if (Row.Deleted) Table->DeleteRecord(Position);
    }
    // Table is destroyed on return, so the driver object is gone before the caller loads the files
    // from Dir.
    return Dir;
}

void Append(TFileBytes& Out, const TFileBytes& Part) {
    Out.insert(Out.end(), Part.begin(), Part.end());
}

// fuzz_dbf and fuzz_dbf_fpt: two bytes giving the table's length, the table, then the memo file.
TFileBytes DbfInput(const TFileBytes& Table, const TFileBytes& Memo) {
    // The length goes low byte first: 0x01A3 is stored as A3 01. Two bytes hold it, so the table
    // must stay below 65,536 bytes; the memo needs no length, being whatever follows.
    TFileBytes Out = {std::uint8_t(Table.size()), std::uint8_t(Table.size() >> 8)};
    Append(Out, Table);
    Append(Out, Memo);
    return Out;
}

// A FoxPro memo file holding Memos in 64-byte blocks from block 8 (the 512-byte header), and the
// block of each.
TFileBytes FptFile(const std::vector<std::string>& Memos, std::vector<std::uint32_t>& Blocks) {
    constexpr std::uint32_t BlockSize = 64;
    TFileBytes File(512, 0);
    for (const std::string& Memo : Memos) {
        // Taken before the block is appended, so it is the memo's own first block: 512 / 64 = 8
        // for the first one.
        Blocks.push_back(std::uint32_t(File.size() / BlockSize));
        const std::uint32_t Length = std::uint32_t(Memo.size());
        // Eight bytes precede the text: 00 00 00 01, then the length with its high byte first, so
        // 700 becomes 00 00 02 BC.
        TFileBytes Block = {0,
                            0,
                            0,
                            1,
                            std::uint8_t(Length >> 24),
                            std::uint8_t(Length >> 16),
                            std::uint8_t(Length >> 8),
                            std::uint8_t(Length)};
        Block.insert(Block.end(), Memo.begin(), Memo.end());
        // Rounds header and text up to whole blocks. "first memo" takes 18 bytes, so one block;
        // 700 characters take 708 bytes, so 12 blocks or 768 bytes.
        Block.resize((Block.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
        Append(File, Block);
    }
    // The next free block, stored high byte first in the first four bytes. After those two memos
    // the file has 512 + 64 + 768 = 1344 bytes, so this is 21.
    const std::uint32_t Next = std::uint32_t(File.size() / BlockSize);
    for (int I = 0; I < 4; ++I) File[I] = std::uint8_t(Next >> (24 - 8 * I));
    File[6] = 0, File[7] = BlockSize;
    return File;
}

// Each table extends the one before: the plain rows gain a memo, then a binary field. The two
// FoxPro inputs reuse the memo rows and share one .fpt, so the block numbers FptFile returns serve
// both.
void DbfSeeds() {
    const std::vector<FLDDesc> Plain = {Native("NAME", 'C', 12), Native("AMOUNT", 'N', 10, 2),
                                        Native("BORN", 'D'), Native("OK", 'L')};
    // Between them the rows cover a live record, a deleted one, and one with null fields and a
    // name outside ASCII.
    const std::vector<TRow> People = {
        {{"Smith", 12.5, TDate{738'000}, true}},
        {{"Jones", -3.25, TDate{730'120}, false}, true},
        {{"M\xC3\xBCller", 1e6, TValue(), TValue()}},
    };
    auto Table = [](const std::filesystem::path& Dir, const char* Name) { return Load(Dir / Name); };
    std::filesystem::path Dir = MakeTable(szDBASE, "plain", Plain, People);
    Save("fuzz_dbf", "plain_03", DbfInput(Table(Dir, "plain.dbf"), {}));

    std::vector<FLDDesc> WithMemo = Plain;
    WithMemo.push_back(Native("NOTES", 'M'));
    std::vector<TRow> Noted = People;
    // One memo fits a single 512-byte dBASE III block, one of 700 characters needs more than one,
    // and one row has none.
    Noted[0].Values.push_back("first memo");
    Noted[1].Values.push_back(std::string(700, 'x'));
    Noted[2].Values.push_back(TValue());
    Dir = MakeTable(szDBASE, "memo3", WithMemo, Noted);
    Save("fuzz_dbf", "memo_83", DbfInput(Table(Dir, "memo3.dbf"), Table(Dir, "memo3.dbt")));

    std::vector<FLDDesc> WithBinary = WithMemo;
    WithBinary.push_back(Native("PIC", 'B'));
    std::vector<TRow> Pictured = Noted;
    // The explicit length of 7 keeps the zero byte; built from the bare literal, the string would
    // end after "PNG".
    for (TRow& Row : Pictured) Row.Values.push_back(std::string("\x89PNG\0\1\2", 7));
    Dir = MakeTable(szDBASE, "memo4", WithBinary, Pictured);
    const TFileBytes Level4 = Table(Dir, "memo4.dbf");
    Save("fuzz_dbf", "memo_8b", DbfInput(Level4, Table(Dir, "memo4.dbt")));

    // The FoxPro form of the dBASE III memo table: version 0xF5 and its memos in an .fpt.
    Dir = MakeTable(szDBASE, "fox", WithMemo, Noted);
    TFileBytes Fox = Table(Dir, "fox.dbf");
    // Only the version byte is changed here. The memo pointers in the records still count blocks
    // of the .dbt, so the loop below rewrites them for the .fpt.
    Fox[0] = 0xF5;
    std::vector<std::uint32_t> Blocks;
    TFileBytes Fpt = FptFile({"first memo", std::string(700, 'x')}, Blocks);
    // The header stores both lengths low byte first, at bytes 8 and 10.
    const std::size_t HeaderLength = Fox[8] | Fox[9] << 8, RecordLength = Fox[10] | Fox[11] << 8;
    // Blocks has two entries, for the first two rows; the third has no memo and keeps its pointer.
    // NOTES is the last field, so its pointer is the last 10 bytes of the record.
    for (std::size_t Row = 0; Row < Blocks.size(); ++Row) {
        char Pointer[11];
        // Ten right-aligned characters and a terminator, hence 11 bytes; only the ten are copied.
        // Block 8 becomes nine spaces and "8".
        std::snprintf(Pointer, sizeof Pointer, "%10u", Blocks[Row]);
        std::memcpy(Fox.data() + HeaderLength + Row * RecordLength + RecordLength - 10, Pointer, 10);
    }
    Save("fuzz_dbf_fpt", "foxpro_f5", DbfInput(Fox, Fpt));
    // Visual FoxPro: binary fields and 4-byte memo pointers, built from the same parts by hand
    // because the engine writes no Visual FoxPro tables.
    TFileBytes Visual(32, 0);
    const struct {
        const char* Name;
        char Type;
        std::uint8_t Length;
    } Fields[] = {{"ID", 'I', 4}, {"WHEN", 'T', 8}, {"PRICE", 'Y', 8}, {"RATE", 'B', 8}, {"NOTE", 'M', 4}};
    // Byte 0 of a record is the deletion flag, so fields start at 1. After the loop Offset is 1 +
    // 4 + 8 + 8 + 8 + 4 = 33, which is the record length used below.
    std::uint8_t Offset = 1;
    for (const auto& F : Fields) {
        TFileBytes D(32, 0);
        std::memcpy(D.data(), F.Name, std::strlen(F.Name));
        // In the 32-byte descriptor the type letter is at byte 11, the field's offset in the
        // record at 12 and its length at 16.
        D[11] = std::uint8_t(F.Type), D[12] = Offset, D[16] = F.Length;
        Offset = std::uint8_t(Offset + F.Length);
        Append(Visual, D);
    }
    Visual.push_back(0x0D);
    Visual.resize(Visual.size() + 263, 0); // the backlink area
    Visual[0] = 0x30, Visual[1] = 124, Visual[2] = 5, Visual[3] = 6, Visual[4] = 2;
    // Must run before any record is appended, while the size is still the header length: 32 + 5 *
    // 32 + 1 + 263 = 456, stored as C8 01. Records are found from this value.
    Visual[8] = std::uint8_t(Visual.size()), Visual[9] = std::uint8_t(Visual.size() >> 8);
    Visual[10] = Offset;
    for (std::uint32_t Row = 0; Row < 2; ++Row) {
        TFileBytes R(Offset, 0);
        R[0] = ' ';
        R[1] = std::uint8_t(Row + 1);
        // WHEN is a day number at bytes 5 to 8 and milliseconds since midnight at 9 to 12, both
        // low byte first; 43,200,000 ms is noon.
        const std::uint32_t Julian = 2'458'850 + Row, Ms = 43'200'000;
        for (int I = 0; I < 4; ++I)
            R[5 + I] = std::uint8_t(Julian >> 8 * I), R[9 + I] = std::uint8_t(Ms >> 8 * I);
        R[13] = 0x10, R[14] = 0x27;        // 1.0000 as currency
        R[28] = 0xF0, R[27] = 0x3F;        // 1.0 as a double
        // One byte is enough because the blocks are 8 and 9; the other three stay zero.
        R[29] = std::uint8_t(Blocks[Row]); // the memo block, little-endian
        Append(Visual, R);
    }
    // The end-of-file mark after the last record.
    Visual.push_back(0x1A);
    Save("fuzz_dbf_fpt", "visual_30", DbfInput(Visual, Fpt));
}

// Three tables cover the file combinations: .db with .px, .db alone, and all three files.
void ParadoxSeeds() {
    // Layout of fuzz_paradox: 4 bytes of .db length, 4 of .mb length, then .db, .mb and .px.
    auto Input = [](const TFileBytes& Db, const TFileBytes& Mb, const TFileBytes& Px) {
        // Both lengths are written low byte first into these 8 bytes. The .px has no length of its
        // own, since it is simply the rest of the input.
        TFileBytes Out(8, 0);
        for (int I = 0; I < 4; ++I)
            Out[I] = std::uint8_t(Db.size() >> 8 * I), Out[4 + I] = std::uint8_t(Mb.size() >> 8 * I);
        Append(Out, Db);
        Append(Out, Mb);
        Append(Out, Px);
        return Out;
    };
    const std::vector<FLDDesc> Fields = {Native("ID", 'I'),    Native("NAME", 'A', 20), Native("BORN", 'D'),
                                         Native("PRICE", '$'), Native("OK", 'L'),       Native("AT", '@')};
    std::vector<TRow> Rows;
    // 7 and 40 share no factor, so I * 7 % 40 gives each key from 0 to 39 once but out of order
    // (0, 7, 14, 21, 28, 35, 2), and the keyed table must sort its inserts. A repeated key would
    // be refused and end the program.
    for (int I = 0; I < 40; ++I)
        Rows.push_back({{I * 7 % 40, "name " + std::to_string(I), TDate{730'000 + I}, I * 1.25, I % 2 == 0,
                         TTimestamp{6.3e13 + I * 1000.0}}});
    std::filesystem::path Dir = MakeTable(szPARADOX, "keyed", Fields, Rows, 1);
    Save("fuzz_paradox", "keyed", Input(Load(Dir / "keyed.db"), {}, Load(Dir / "keyed.px")));
    // The same rows with no key fields, so the .px part of the input is left empty.
    Dir = MakeTable(szPARADOX, "heap", Fields, Rows);
    Save("fuzz_paradox", "unkeyed", Input(Load(Dir / "heap.db"), {}, {}));

    std::vector<FLDDesc> WithBlobs = {Native("ID", 'I'), Native("NOTES", 'M', 10), Native("DATA", 'B', 10)};
    // Blob sizes run from text shorter than the declared 10 up to 5,000 characters, and each blob
    // field is null in one row.
    std::vector<TRow> Blobs = {{{1, "short", std::string(300, 'b')}},
                               {{2, std::string(5000, 'm'), TValue()}},
                               {{3, TValue(), "tiny"}}};
    Dir = MakeTable(szPARADOX, "blobs", WithBlobs, Blobs, 1);
    Save("fuzz_paradox", "blobs",
         Input(Load(Dir / "blobs.db"), Load(Dir / "blobs.mb"), Load(Dir / "blobs.px")));
}

void TextSeeds() {
    // Statements, key expressions and an index definition share one list because fuzz_sql gives
    // each input to all three parsers.
    const char* Sql[] = {
        "SELECT NAME, AMT FROM \"people.dbf\" WHERE AMT > 10 AND NAME LIKE 'Sm%' ORDER BY NAME DESC",
        "SELECT * FROM t WHERE BORN BETWEEN '2020-01-01' AND '2020-12-31' OR OK = TRUE",
        "SELECT COUNT(*) FROM t WHERE QTY IN (1, 2, 3) AND NOT NOTES IS NULL",
        "CREATE TABLE \"x.db\" (ID INTEGER, NAME CHAR(20), AMT NUMERIC(10,2), BORN DATE, PRIMARY KEY (ID))",
        "DROP TABLE \"x.dbf\"",
        "UPPER(NAME)+DTOS(BORN)",
        "STR(AMT,10,2)+IIF(OK,\"Y\",\"N\")",
        "[Index BYNAME]\nKEY=UPPER(NAME)\nUNIQUE=1\n",
    };
    int N = 0;
    for (const char* Text : Sql) SaveText("fuzz_sql", "text" + std::to_string(N++), Text);

    const char* Filters[] = {"NAME = 'Eve' AND AMOUNT >= 30", "NAME = 'Al*' OR CITY <> 'Paris'",
                             "NOT (BORN < '1990-01-01') AND OK = TRUE", "AMOUNT * 2 > QTY + 1",
                             "NAME IS NULL OR UPPER(CITY) LIKE 'B%'"};
    // Restarts the numbering, so the filters are named from filter0.
    N = 0;
    for (const char* Text : Filters) SaveText("fuzz_filter", "filter" + std::to_string(N++), Text);

    SaveText(
        "fuzz_config", "aliases",
        "; aliases and drivers\n[Alias CUSTOMERS]\nPATH=data/customers\nDRIVER=DBASE\nOPEN MODE=READ ONLY\n"
        "[Alias Stock]\nPATH=/srv/stock\nDRIVER=PARADOX\n[Driver DBASE]\nLANGDRIVER=DBWINUS0\nLEVEL=7\n"
        "[Driver PARADOX]\nBLOCK SIZE=2048\n");

    fw::TIniDocument Ini;
    Ini.WriteString("Window", "Left", "10");
    // The value itself holds an equals sign, so a reader must split the line at the first one
    // only.
    Ini.WriteString("Window", "Caption", "Main = window");
    Ini.WriteString("Recent Files", "File1", "/tmp/a b.dbf");
    SaveText("fuzz_ini_reader", "settings", Ini.Text());

    fw::TRichText Rich;
    fw::TRichAttributes Bold;
    Bold.Style.Include(fw::fsBold);
    Bold.Color = fw::clRed;
    // Intern answers the index of the attribute; characters not marked with it use index 0.
    const std::uint16_t Strong = Rich.Intern(Bold);
    // Braces and backslash are RTF syntax and must be escaped by the writer. CharAttributes needs
    // one entry per byte, two for the accented letter; bytes 7 to 10 are the word "bold".
    Rich.Text = "Plain, bold\nand {braced} \\ text \xC3\xA9";
    for (std::size_t I = 0; I < Rich.Text.size(); ++I)
        Rich.CharAttributes.push_back(I >= 7 && I < 11 ? Strong : 0);
    SaveText("fuzz_rtf", "styled", fw::WriteRtf(Rich));

    fixture::RegisterFixtureClasses();
    auto* Form = new fixture::TGadgetForm(nullptr);
    Form->SetName("Form1");
    auto* Gadget = new fixture::TGadget(Form);
    Gadget->SetName("Gadget1");
    Gadget->Count = 3;
    // The apostrophe tests the quoting of strings, and Blob below holds a zero byte, kept by its
    // explicit length.
    Gadget->Caption = "It's";
    Gadget->Points = {{"a", 1, true}, {"b", 2, false}};
    Gadget->Blob = std::string("\0\1\2", 3);
    Gadget->Bands()->Add();
    SaveText("fuzz_form_reader", "gadgets", fw::WriteComponentToText(Form));
    Form->Free();

    // Five pixels across leave BMP rows that need padding to 4 bytes at every depth but 32: at 24
    // bits, 15 bytes become 16. The colour steps stop at 4 * 50 = 200 and 2 * 80 = 160, so neither
    // spills out of its byte.
    fw::TSurface Image(5, 3);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 5; ++X)
            Image.SetPixel(X, Y, 0xFF000000u | std::uint32_t(X * 50) << 16 | std::uint32_t(Y * 80));
    const std::uint32_t Palette[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u};
    for (int Bits : {1, 4, 8, 24, 32}) {
        // Two palette entries for 1 bit, all four for 4 and 8 bits, and none for 24 and 32, where
        // pixels carry their own colour.
        const std::size_t Colours = Bits == 1 ? 2 : Bits <= 8 ? 4 : 0;
        Save("fuzz_bmp", "bits" + std::to_string(Bits),
             fw::WriteBmp(Image, Bits, std::span<const std::uint32_t>(Palette, Colours)));
    }
    Save("fuzz_png", "rgba", fw::WritePng(Image));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    // Must precede the seed functions, which save under Root. A wrong argument count exits with 2
    // and a table that cannot be made or filled with 1.
    Root = argv[1];
    DbfSeeds();
    ParadoxSeeds();
    TextSeeds();
    return 0;
}

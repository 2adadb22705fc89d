// The Paradox kind behind the engine's driver interface: creation from logical descriptions,
// logical record buffers with UTF-8 text, blobs, sequence numbers, scans and result codes.
#include <charconv>
#include <cstring>

#include "engine/driver.h"
#include "engine/paradox/paradox.h"
#include "engine/record.h"
#include "tests/engine/paradox/px_fixture.h"

using namespace pxtest;

namespace {

// Describes a field by its logical type and leaves the native letter unset, so the driver has to
// choose one; Native below does the reverse.
FLDDesc Logical(const char* Name, std::uint16_t Type, std::int16_t Units1 = 0, std::int16_t Units2 = 0,
                std::uint16_t SubType = fldstNONE) {
    FLDDesc d;
    std::strncpy(d.szName, Name, DBIMAXNAMELEN);
    d.iFldType = Type;
    d.iSubType = SubType;
    d.iUnits1 = Units1;
    d.iUnits2 = Units2;
    return d;
}

FLDDesc Native(const char* Name, char Letter, std::int16_t Units1 = 0, std::int16_t Units2 = 0) {
    FLDDesc d;
    std::strncpy(d.szName, Name, DBIMAXNAMELEN);
    d.cNativeType = Letter;
    d.iUnits1 = Units1;
    d.iUnits2 = Units2;
    return d;
}

// Gathers a scan as rows of strings. Field copies the text by its length, and EndRecord moves the
// row out and leaves an empty one for the next record.
class TCollect : public TTextSink {
public:
    void Field(const char* Text, std::size_t Length) override { Row.emplace_back(Text, Length); }
    void EndRecord() override { Rows.push_back(std::exchange(Row, {})); }
    std::vector<std::string> Row;
    std::vector<std::vector<std::string>> Rows;
};

// Records the percentages and asks to stop once AbortAfter reports have come in. With AbortAfter
// at 1 the first report already returns false, as 1 < 1 does not hold.
class TCountProgress : public TProgress {
public:
    bool Report(int Percent, const std::string&) override {
        Percents.push_back(Percent);
        return Percents.size() < AbortAfter;
    }
    std::vector<int> Percents;
    std::size_t AbortAfter = 1000;
};

class ParadoxDriver : public TScratch {
protected:
    TDriverKind& Kind() { return paradox::ParadoxDriverKind(); }
    std::unique_ptr<TTableDriver> OpenTable(const std::string& Name, bool Exclusive = false) {
        TOpenOptions o;
        o.ShareMode = Exclusive ? dbiOPENEXCL : dbiOPENSHARED;
        std::unique_ptr<TTableDriver> t;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded here and the test goes on.
        EXPECT_EQ(Kind().Open(Files(), PathOf(Name), o, t), DBIERR_NONE);
        return t;
    }
};

} // namespace

TEST_F(ParadoxDriver, EveryTypeThroughTheLogicalBuffer) {
    // The order matters: the letters string and the field indexes further down count on it, with
    // Notes at 8 and Pic at 12.
    const std::vector<FLDDesc> fields = {Logical("Id", fldINT32, 0, 0, fldstAUTOINC),
                                         Logical("Name", fldZSTRING, 12),
                                         Logical("Born", fldDATE),
                                         Logical("Small", fldINT16),
                                         Logical("Big", fldINT32),
                                         Logical("Price", fldFLOAT, 0, 0, fldstMONEY),
                                         Logical("Ratio", fldFLOAT),
                                         Logical("Ok", fldBOOL),
                                         Logical("Notes", fldBLOB, 10, 0, fldstMEMO),
                                         Native("Data", 'B', 0),
                                         Native("Rich", 'F', 5),
                                         Native("Obj", 'O', 5),
                                         Native("Pic", 'G', 5),
                                         Logical("At", fldTIME),
                                         Logical("Stamp", fldTIMESTAMP),
                                         Logical("Exact", fldBCD, 20, 3),
                                         Logical("Raw", fldBYTES, 4)};
    TCreateOptions options;
    options.KeyFieldCount = 1;
    TCountProgress progress;
    ASSERT_EQ(Kind().Create(Files(), PathOf("all.db"), fields, options, &progress), DBIERR_NONE);
    EXPECT_EQ(progress.Percents.back(), 100);
    // An existing table is refused and not overwritten.
    EXPECT_EQ(Kind().Create(Files(), PathOf("all.db"), fields, options, nullptr), DBIERR_TABLEEXISTS);

    auto t = OpenTable("all.db");
    const TTableDesc& desc = t->Desc();
    EXPECT_EQ(desc.Kind, szPARADOX);
    EXPECT_EQ(desc.SeqNums, 1);
    EXPECT_EQ(desc.KeyFieldCount, 1);
    EXPECT_EQ(desc.CodePage, 1252);
    EXPECT_EQ(desc.Level, 11);
    ASSERT_EQ(desc.Fields.size(), fields.size());
    // One native letter for each field, in order: "+" for the autoincrement Id, "A" for Name, and
    // so on to "Y" for Raw.
    const char letters[] = "+ADSI$NLMBFOGT@#Y";
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(desc.Fields[i].cNativeType, letters[i]) << i;

    std::vector<std::uint8_t> buffer(desc.RecordBufferSize);
    const auto& f = desc.Fields;
    // The first record sets values in most fields, the second only a name, so that blanks can be
    // checked next to values.
    for (int r = 0; r < 2; ++r) {
        ClearRecord(f, buffer.data(), desc.RecordBufferSize);
        // The logical buffer holds UTF-8 although the table is stored in code page 1252, so these
        // names need converting in both directions.
        ASSERT_EQ(SetField(f[1], buffer.data(), TValue(r ? "Zoë" : "Müller")), DBIERR_NONE);
        if (r == 0) {
            SetField(f[2], buffer.data(), TValue(DateFromParts(2024, 2, 29)));
            SetField(f[3], buffer.data(), TValue(-5));
            SetField(f[4], buffer.data(), TValue(100000));
            SetField(f[5], buffer.data(), TValue(9.99));
            SetField(f[6], buffer.data(), TValue(-0.5));
            SetField(f[7], buffer.data(), TValue(true));
            SetField(f[13], buffer.data(), TValue(TTime{3723004}));
            SetField(f[14], buffer.data(), TValue(TTimestamp{DateFromParts(2024, 1, 2).Days * 86400000.0}));
            SetField(f[15], buffer.data(), TValue("-1234.567"));
            SetField(f[16], buffer.data(), TValue(TBytes{1, 2, 3, 4}));
        }
        std::uint32_t pos = 0;
        TBlobChanges blobs;
        // Blob changes name their field counting from one: 9 is Notes, f[8], and 13 is Pic, f[12].
        if (r == 0) blobs = {{9, TBytes(3000, 'm')}, {13, TBytes(50, 'g')}};
        ASSERT_EQ(t->InsertRecord(buffer.data(), blobs, pos), DBIERR_NONE);
        EXPECT_EQ(pos, static_cast<std::uint32_t>(r));
    }
    EXPECT_EQ(t->RecordCount(), 2u);

    // Starts as true so that the check below proves ReadRecord sets it.
    bool deleted = true;
    ASSERT_EQ(t->ReadRecord(0, buffer.data(), deleted), DBIERR_NONE);
    EXPECT_FALSE(deleted);
    // The test never set the Id; the number was given out by the insert.
    EXPECT_EQ(GetField(f[0], buffer.data()), TValue(1)) << "autoincrement";
    EXPECT_EQ(GetField(f[1], buffer.data()), TValue("Müller"));
    EXPECT_EQ(GetField(f[2], buffer.data()), TValue(DateFromParts(2024, 2, 29)));
    EXPECT_EQ(GetField(f[3], buffer.data()), TValue(-5));
    EXPECT_EQ(GetField(f[5], buffer.data()), TValue(9.99));
    EXPECT_EQ(GetField(f[7], buffer.data()), TValue(true));
    EXPECT_EQ(GetField(f[15], buffer.data()), TValue("-1234.567"));
    EXPECT_EQ(GetField(f[16], buffer.data()), TValue(TBytes{1, 2, 3, 4}));
    std::uint32_t size = 0;
    ASSERT_EQ(t->BlobSize(f[8], buffer.data(), size), DBIERR_NONE);
    EXPECT_EQ(size, 3000u);
    std::vector<std::uint8_t> blob(10);
    std::uint32_t read = 0;
    // Ten bytes are asked for at offset 2995 of a 3000-byte blob. Reading past the end is no error
    // and returns the 5 bytes left.
    ASSERT_EQ(t->ReadBlob(f[8], buffer.data(), 2995, 10, blob.data(), read), DBIERR_NONE);
    EXPECT_EQ(read, 5u);
    ASSERT_EQ(t->BlobSize(f[12], buffer.data(), size), DBIERR_NONE);
    EXPECT_EQ(size, 50u) << "graphic";
    EXPECT_FALSE(IsFieldNull(f[8], buffer.data()));
    // A blob field that was given no data reads as null, just like any other field left blank.
    EXPECT_TRUE(IsFieldNull(f[9], buffer.data()));

    ASSERT_EQ(t->ReadRecord(1, buffer.data(), deleted), DBIERR_NONE);
    EXPECT_EQ(GetField(f[0], buffer.data()), TValue(2));
    EXPECT_EQ(GetField(f[1], buffer.data()), TValue("Zoë"));
    // Starts at 2 because the second record has an Id and a name and nothing else.
    for (int i = 2; i < 17; ++i) EXPECT_TRUE(IsFieldNull(f[i], buffer.data())) << i;
    EXPECT_EQ(t->ReadRecord(2, buffer.data(), deleted), DBIERR_EOF);

    TCollect scan;
    ASSERT_EQ(t->ScanTexts(scan, nullptr), DBIERR_NONE);
    ASSERT_EQ(scan.Rows.size(), 2u);
    EXPECT_EQ(scan.Rows[0][1], "Müller");
    EXPECT_EQ(scan.Rows[0][2], "2024-02-29");
    // The scan delivers the whole memo as text, not just the part kept in the record.
    EXPECT_EQ(scan.Rows[0][8], std::string(3000, 'm'));
    EXPECT_EQ(scan.Rows[0][15], "-1234.567");
    // A blank field still arrives, as empty text, so the columns stay aligned.
    EXPECT_EQ(scan.Rows[1][3], "");

    std::vector<std::string> problems;
    EXPECT_EQ(t->Check(problems), DBIERR_NONE);
    EXPECT_TRUE(problems.empty());
}

// Numbers scan as their shortest text, exactly as std::to_chars writes it, whichever way the
// scan finds it.
TEST_F(ParadoxDriver, NumbersScanAsTheirShortestText) {
    ASSERT_EQ(Kind().Create(Files(), PathOf("numbers.db"), {Logical("N", fldFLOAT)}, {}, nullptr),
              DBIERR_NONE);
    auto t = OpenTable("numbers.db");
    const TTableDesc& desc = t->Desc();
    // Mixes whole numbers, short fractions, values with no short decimal form such as 1.0 / 3, and
    // sizes where the shortest text may use an exponent.
    const double values[] = {0.125, -0.5, 9.99,    -1234.567, 100000, 120000,           250000, 1e5 + 0.001,
                             1e20,  1e-7, 1.0 / 3, 0.001,     -0.001, 12345678901234.5, 1e15,   7};
    std::vector<std::uint8_t> buffer(desc.RecordBufferSize);
    for (double v : values) {
        ClearRecord(desc.Fields, buffer.data(), desc.RecordBufferSize);
        SetField(desc.Fields[0], buffer.data(), TValue(v));
        std::uint32_t pos = 0;
        ASSERT_EQ(t->InsertRecord(buffer.data(), {}, pos), DBIERR_NONE);
    }
    TCollect scan;
    ASSERT_EQ(t->ScanTexts(scan, nullptr), DBIERR_NONE);
    ASSERT_EQ(scan.Rows.size(), std::size(values));
    // Comparing by index works because the table was created without asking for a key, so the
    // records stay in the order of insertion.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        char text[32];
        // std::to_chars writes no terminating NUL, so the string is built from the start and the
        // returned end.
        EXPECT_EQ(scan.Rows[i][0], std::string(text, std::to_chars(text, text + sizeof text, values[i]).ptr));
    }
}

TEST_F(ParadoxDriver, ResultCodes) {
    const std::vector<FLDDesc> fields = {Logical("K", fldINT16), Logical("Name", fldZSTRING, 3)};
    TCreateOptions keyed;
    keyed.KeyFieldCount = 1;
    ASSERT_EQ(Kind().Create(Files(), PathOf("codes.db"), fields, keyed, nullptr), DBIERR_NONE);
    auto t = OpenTable("codes.db");
    std::vector<std::uint8_t> b(t->Desc().RecordBufferSize);
    const auto& f = t->Desc().Fields;
    std::uint32_t pos = 0;
    ClearRecord(f, b.data(), t->Desc().RecordBufferSize);
    SetField(f[0], b.data(), TValue(1));
    EXPECT_EQ(t->InsertRecord(b.data(), {}, pos), DBIERR_NONE);
    // The buffer is unchanged, so the same key is inserted a second time.
    EXPECT_EQ(t->InsertRecord(b.data(), {}, pos), DBIERR_KEYVIOL);
    // A new key, so that the next insert fails because of its text and not because of the
    // duplicate.
    SetField(f[0], b.data(), TValue(2));
    SetField(f[1], b.data(), TValue("Ω"));
    EXPECT_EQ(t->InsertRecord(b.data(), {}, pos), DBIERR_OUTOFRANGE) << "not in code page 1252";
    // This table was opened shared; Pack and Empty both demand exclusive access.
    EXPECT_EQ(t->Pack(nullptr), DBIERR_NEEDEXCLACCESS);
    EXPECT_EQ(t->Empty(), DBIERR_NEEDEXCLACCESS);
    // The lock belongs to this open table, and a second one on the same file must respect it.
    EXPECT_EQ(t->LockRecord(0), DBIERR_NONE);
    auto other = OpenTable("codes.db");
    EXPECT_EQ(other->LockRecord(0), DBIERR_LOCKED);
    std::unique_ptr<TTableDriver> none;
    TOpenOptions exclusive;
    exclusive.ShareMode = dbiOPENEXCL;
    // Both shared tables are still open, which rules out an exclusive open and, further down,
    // deleting the table.
    EXPECT_EQ(Kind().Open(Files(), PathOf("codes.db"), exclusive, none), DBIERR_TABLEINUSE);
    EXPECT_EQ(Kind().Open(Files(), PathOf("missing.db"), {}, none), DBIERR_NOSUCHTABLE);
    EXPECT_EQ(Kind().Delete(Files(), PathOf("codes.db")), DBIERR_TABLEINUSE);
    // Both have to be closed before the exclusive open below can succeed.
    t.reset();
    other.reset();

    t = OpenTable("codes.db", true);
    TCountProgress abort;
    // Pack is told to stop at its first progress report. The record must still be there
    // afterwards: of the three inserts above just the first succeeded, hence a count of 1.
    abort.AbortAfter = 1;
    EXPECT_EQ(t->Pack(&abort), DBIERR_USERABORT);
    EXPECT_EQ(t->RecordCount(), 1u);
    EXPECT_EQ(t->Empty(), DBIERR_NONE);
    EXPECT_EQ(t->RecordCount(), 0u);
    t.reset();
    EXPECT_EQ(Kind().Delete(Files(), PathOf("codes.db")), DBIERR_NONE);
    EXPECT_FALSE(std::filesystem::exists(PathOf("codes.db")));
    // Deleting the table takes the key index file with it.
    EXPECT_FALSE(std::filesystem::exists(PathOf("codes.px")));

    // Forty bytes are too few for a table header, so the open is refused as corrupt.
    Save(PathOf("short.db"), std::vector<std::uint8_t>(40, 1));
    EXPECT_EQ(Kind().Open(Files(), PathOf("short.db"), {}, none), DBIERR_HEADERCORRUPT);
    // The extension is matched whatever its case.
    EXPECT_EQ(DriverForPath("x/TABLE.DB"), &Kind());
    EXPECT_EQ(DriverByName("paradox"), &Kind());

    // Each entry is a field list that Create must refuse, paired by index with the codes below:
    // names differing only in case, an empty name, text too wide, a logical type with no
    // counterpart in the table, and a leader too long.
    const std::vector<FLDDesc> bad[] = {
        {Logical("Same", fldINT16), Logical("SAME", fldINT16)},
        {Logical("", fldINT16)},
        {Logical("Wide", fldZSTRING, 256)},
        {Logical("Unsigned", fldUINT32)},
        {Native("Leader", 'M', 241)},
    };
    const DBIResult expected[] = {DBIERR_INVALIDFIELDNAME, DBIERR_INVALIDFIELDNAME, DBIERR_OUTOFRANGE,
                                  DBIERR_INVALIDFLDTYPE, DBIERR_OUTOFRANGE};
    for (std::size_t i = 0; i < std::size(bad); ++i)
        EXPECT_EQ(Kind().Create(Files(), PathOf("bad.db"), bad[i], {}, nullptr), expected[i]) << i;
}

TEST_F(ParadoxDriver, KeyedModifyReportsTheNewSequenceNumber) {
    TCreateOptions keyed;
    keyed.KeyFieldCount = 1;
    ASSERT_EQ(Kind().Create(Files(), PathOf("seq.db"), {Logical("Name", fldZSTRING, 10)}, keyed, nullptr),
              DBIERR_NONE);
    auto t = OpenTable("seq.db");
    const auto& f = t->Desc().Fields;
    std::vector<std::uint8_t> b(t->Desc().RecordBufferSize);
    std::uint32_t pos = 0;
    // The names are inserted out of order to force sorting. When bravo comes last, alpha, charlie
    // and delta are there, so it lands at position 1.
    for (const char* name : {"delta", "alpha", "charlie", "bravo"}) {
        ClearRecord(f, b.data(), t->Desc().RecordBufferSize);
        SetField(f[0], b.data(), TValue(name));
        ASSERT_EQ(t->InsertRecord(b.data(), {}, pos), DBIERR_NONE);
    }
    EXPECT_EQ(pos, 1u) << "bravo sorts second";
    // The buffer still holds bravo from the last insert, but its one field is replaced here.
    SetField(f[0], b.data(), TValue("echo"));
    pos = 0;
    // The position goes in as the record to change and comes out as its new place. Changing alpha
    // at 0 to echo leaves bravo, charlie, delta, echo, so the result is 3.
    ASSERT_EQ(t->ModifyRecord(pos, b.data(), {}), DBIERR_NONE);
    EXPECT_EQ(pos, 3u);
    bool deleted = false;
    t->ReadRecord(0, b.data(), deleted);
    // The other records have moved up by one, which puts bravo first.
    EXPECT_EQ(GetField(f[0], b.data()), TValue("bravo"));
}

// The work-area engine through its C entry points: work areas and aliases, creation in every kind
// (atomic, and readable by independent readers), orders and positions, the structure copy,
// filters and progress reports.
#include "tests/plugins/jnv/fixture.h"

#include "engine/engine.h"
#include "framework/controls/messages.h"
#include "framework/forms/application.h"
#include "framework/forms/form.h"
#include "framework/forms/headless_driver.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace jnvtest;

namespace {

// Runs a shell command and answers its output with the error stream merged in. The exit status is
// dropped, so a caller that needs it has to print it. If the pipe cannot be opened the answer is
// empty.
std::string Output(const std::string& Command) {
    std::string Text;
    if (FILE* Pipe = popen((Command + " 2>&1").c_str(), "r")) {
        char Chunk[512];
        while (std::size_t N = fread(Chunk, 1, sizeof Chunk, Pipe)) Text.append(Chunk, N);
        pclose(Pipe);
    }
    return Text;
}

bool HasDbfread() {
    // A missing interpreter or module prints an error text instead of the single 1, so both cases
    // answer false.
    return Output("/usr/bin/python3 -c 'import dbfread; print(1)'") == "1\n";
}

std::vector<std::string> Files(const std::string& Directory) {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Directory))
        Names.push_back(Entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to make them comparable.
    std::sort(Names.begin(), Names.end());
    return Names;
}

} // namespace

TEST_F(TWorkAreaTest, WorkAreasSelectAndFindByAlias) {
    // Select answers the work area that was current before the call: 1 at the start of a test,
    // then 7. The refused 300 leaves 7 selected.
    EXPECT_EQ(jn_Select(7), 1);
    EXPECT_EQ(jn_WorkArea(nullptr), 7);
    EXPECT_EQ(jn_Select(300), -1) << "outside the work areas";
    EXPECT_EQ(jn_WorkArea(""), 7);
    EXPECT_EQ(jn_Select(1), 7);

    const int16_t Area = MakePeople({"Ann"});
    EXPECT_EQ(Area, 1) << "the lowest free work area";
    // MakePeople passes an empty alias, so the engine takes it from the file name, in upper case.
    // Lookups ignore case, and an unknown alias answers 0.
    EXPECT_STREQ(jn_Alias(Area), "PEOPLE");
    EXPECT_EQ(jn_WorkArea("people"), Area);
    EXPECT_EQ(jn_WorkArea("nobody"), 0);
    EXPECT_EQ(jn_SysProp(65002, Area), 1);
    EXPECT_EQ(jn_SysProp(65002, 2), 0);
    EXPECT_EQ(jn_SysProp(65002, 256), 0);
    EXPECT_STREQ(jn_Alias(2), "");

    // One file may be open in two work areas as long as the aliases differ. "again" is refused
    // because it equals AGAIN apart from case.
    const int16_t Second = jn_Use(PathOf("people.dbf").c_str(), "AGAIN", 0);
    EXPECT_EQ(Second, 2);
    EXPECT_EQ(jn_WorkArea(nullptr), 2) << "a table opens into the current work area";
    EXPECT_EQ(jn_Use(PathOf("people.dbf").c_str(), "again", 0), 0) << "an alias in use";
    jn_Close();
    EXPECT_EQ(jn_SysProp(65002, 2), 0);
    EXPECT_STREQ(jn_Alias(2), "");
}

TEST_F(TWorkAreaTest, EveryKindWritesATableIndependentReadersOpen) {
    const bool Dbfread = HasDbfread();
    // Each row pairs a kind with the language byte expected in its header and the encoding an
    // independent reader should derive from that byte.
    const struct {
        int32_t Kind;
        const char* File;
        int LanguageDriver;
        const char* Encoding;
    } Kinds[] = {{-1, "clipper.dbf", 0x01, "cp437"},
                 {1, "foxpro.dbf", 0x02, "cp850"},
                 {2, "klonda.dbf", 0x57, "cp1252"}};
    for (const auto& Kind : Kinds) {
        SCOPED_TRACE(Kind.File);
        // The accented letters make the code page matter: ë is a different byte in cp1252 than in
        // cp437 and cp850. A wrong conversion shows up in the dumps below.
        const int16_t Area = MakePeople({"Zoë", "Björn"}, Kind.Kind, Kind.File);
        // The table is closed before its bytes are read and other programs open it.
        jn_Close();
        const std::vector<std::uint8_t> Bytes = enginetest::ReadFile(PathOf(Kind.File));
        // This has to stop the test on a short file, because bytes 0 and 29 are indexed next.
        ASSERT_GT(Bytes.size(), 32u);
        EXPECT_EQ(Bytes[0], 0x83) << "dBASE III with a .dbt memo";
        EXPECT_EQ(Bytes[29], Kind.LanguageDriver);
        EXPECT_TRUE(
            std::filesystem::exists(PathOf(std::string(Kind.File, std::strlen(Kind.File) - 4) + ".dbt")));
        EXPECT_GT(Area, 0);
        const std::string Vtable = VANTIC_VTABLE;
        EXPECT_NE(Output(Vtable + " info " + PathOf(Kind.File)).find("NAME"), std::string::npos);
        EXPECT_EQ(Output(Vtable + " dump " + PathOf(Kind.File)),
                  "NAME,AGE,BORN,ACTIVE,NOTES\nZoë,10,,,\nBjörn,20,,,\n");
        // The report is discarded and the exit status printed in its place, so "0" and a line feed
        // mean that the check passed.
        EXPECT_EQ(Output(Vtable + " check " + PathOf(Kind.File) + " >/dev/null; echo $?"), "0\n");
        EXPECT_NE(Output(Vtable + " scan " + PathOf(Kind.File)).find("records=2"), std::string::npos);
        // Without the Python reader the other kinds still get the checks above; the test is marked
        // as skipped only after the loop.
        if (!Dbfread) continue;
        EXPECT_EQ(Output("/usr/bin/python3 -c 'import dbfread\nt = dbfread.DBF(\"" + PathOf(Kind.File) +
                         "\")\nprint(t.encoding, [(r[\"NAME\"], r[\"AGE\"]) for r in t])'"),
                  std::string(Kind.Encoding) + " [('Zoë', 10), ('Björn', 20)]\n");
    }
    if (!Dbfread) GTEST_SKIP() << "python3-dbfread is not installed";
}

TEST_F(TWorkAreaTest, ARefusedCreationLeavesNoFileAndAnExistingTableUntouched) {
    // Announces Count fields, then supplies one for each entry of Types. The two may differ on
    // purpose: 3 announced with 2 supplied must be refused when the creation runs.
    const auto Create = [&](int32_t Kind, int16_t Count, const std::vector<const char*>& Types) {
        const int16_t Area = jn_CreateNew(PathOf("new.dbf").c_str(), "NEW", Kind, Count);
        if (Area <= 0) return false;
        for (std::size_t I = 0; I < Types.size(); ++I)
            jn_CreateField(("F" + std::to_string(I)).c_str(), Types[I], 10, 0);
        return jn_CreateExec() != 0;
    };
    EXPECT_EQ(jn_CreateNew("", "X", -1, 1), 0);
    EXPECT_EQ(jn_CreateNew(PathOf("new.dbf").c_str(), "X", 9, 1), 0) << "no such kind";
    EXPECT_EQ(jn_CreateNew(PathOf("new.dbf").c_str(), "X", -1, 0), 0);
    EXPECT_FALSE(Create(-1, 2, {"C", "B"})) << "Clipper has no binary memos";
    EXPECT_FALSE(Create(-1, 2, {"C", ""})) << "a field without a type";
    EXPECT_FALSE(Create(-1, 3, {"C", "M"})) << "a field fewer than announced";
    // After these refusals neither a file nor an occupied work area 1 may remain.
    EXPECT_TRUE(Files(Directory).empty());
    EXPECT_EQ(jn_SysProp(65002, 1), 0);

    ASSERT_TRUE(Create(2, 2, {"C", "B"})) << "Klonda holds binary memos";
    jn_Close();
    const std::vector<std::uint8_t> Before = enginetest::ReadFile(PathOf("new.dbf"));
    EXPECT_EQ(Before[0], 0x8B) << "dBASE IV with a .dbt memo";
    // The same path is tried again with another structure. Comparing whole files shows that the
    // refusal came before anything was written.
    EXPECT_FALSE(Create(2, 1, {"C"})) << "the file exists";
    EXPECT_EQ(enginetest::ReadFile(PathOf("new.dbf")), Before);
}

TEST_F(TWorkAreaTest, OrdersWithKeyExpressionsAndPositions) {
    // The records are numbered as listed: Dora 1, alan 2, Cleo 3, Bert 4, Emma 5. By UPPER(NAME)
    // they run 2, 4, 3, 1, 5, and the record numbers expected below follow from that.
    MakePeople({"Dora", "alan", "Cleo", "Bert", "Emma"});
    EXPECT_EQ(jn_SysProp(3000, 0), 0);
    ASSERT_NE(jn_IndexOn("BYNAME", "UPPER(NAME)", 0), 0) << jn_LastError();
    ASSERT_NE(jn_IndexOn("BYAGE", "AGE", 1), 0) << jn_LastError();
    EXPECT_EQ(jn_IndexOn("BAD", "NOSUCH+1", 0), 0);
    EXPECT_NE(std::string(jn_LastError()).find("position"), std::string::npos) << jn_LastError();
    // Two orders were built and the bad expression added none.
    EXPECT_EQ(jn_SysProp(3000, 0), 2);
    EXPECT_EQ(jn_IndexOrd(), 2) << "a new order becomes current";
    EXPECT_STREQ(jn_IndexKeyField(), "AGE");

    // SetOrder answers the order that was current before the call, so a refusal is recognised by
    // reading the order afterwards and not by the answer.
    EXPECT_EQ(jn_SetOrder(1), 2);
    EXPECT_EQ(jn_IndexOrd(), 1);
    EXPECT_STREQ(jn_IndexKeyField(), "UPPER(NAME)");
    EXPECT_EQ(jn_SetOrder(5), 1) << "no such order: unchanged";
    EXPECT_EQ(jn_IndexOrd(), 1);
    EXPECT_EQ(jn_RecCount(), 5);

    jn_OrderPosSet(0);
    EXPECT_EQ(jn_RecNo(), 2) << "alan";
    jn_OrderPosSet(1);
    EXPECT_EQ(jn_RecNo(), 5) << "Emma";
    // A position is the place counted from 0, divided by the number of records less one. With five
    // records, 0.5 is place 2, Cleo, and Bert at place 1 reads 1 / 4 = 0.25.
    jn_OrderPosSet(0.5);
    EXPECT_EQ(jn_RecNo(), 3) << "Cleo";
    EXPECT_DOUBLE_EQ(jn_OrderPosGet(), 0.5);
    jn_Go(4);
    EXPECT_EQ(jn_RecNo(), 4);
    EXPECT_DOUBLE_EQ(jn_OrderPosGet(), 0.25) << "Bert is second by name";

    // The flip keeps the record and turns its place round: Bert moves from place 1 to place 3, so
    // 3 / 4 = 0.75.
    EXPECT_EQ(jn_IndexFlip(), 1);
    EXPECT_DOUBLE_EQ(jn_OrderPosGet(), 0.75) << "the order runs the other way";
    jn_OrderPosSet(0);
    EXPECT_EQ(jn_RecNo(), 5) << "Emma comes first";
    jn_SetOrder(0);
    EXPECT_EQ(jn_IndexOrd(), 0);
    EXPECT_STREQ(jn_IndexKeyField(), "");
    jn_OrderPosSet(0);
    EXPECT_EQ(jn_RecNo(), 1) << "natural order, no longer flipped";

    jn_Close();
    // With no table in the current work area these calls answer 0 and do not fail.
    EXPECT_EQ(jn_RecNo(), 0);
    EXPECT_EQ(jn_RecCount(), 0);
    EXPECT_EQ(jn_IndexFlip(), 0);
    EXPECT_EQ(jn_Use(PathOf("people.dbf").c_str(), "", 0), 1);
    EXPECT_EQ(jn_SysProp(3000, 0), 2) << "the orders are kept beside the table";
}

TEST_F(TWorkAreaTest, CopyStructureExtendedWritesOneRecordAField) {
    // A table without records is enough, since the copy describes its five fields and not its
    // data.
    MakePeople({});
    ASSERT_NE(jn_CopyStructureExtended(PathOf("struct.dbf").c_str()), 0);
    EXPECT_EQ(jn_CopyStructureExtended(PathOf("struct.dbf").c_str()), 0) << "never over a file";
    EXPECT_EQ(Output(std::string(VANTIC_VTABLE) + " dump " + PathOf("struct.dbf")),
              "FIELD_NAME,FIELD_TYPE,FIELD_LEN,FIELD_DEC\nNAME,C,20,0\nAGE,N,3,0\nBORN,D,8,0\nACTIVE,L,1,"
              "0\nNOTES,M,10,0\n");
    jn_Close();
    EXPECT_EQ(jn_CopyStructureExtended(PathOf("other.dbf").c_str()), 0) << "no current table";
    EXPECT_FALSE(std::filesystem::exists(PathOf("other.dbf")));
}

TEST_F(TWorkAreaTest, AFilterTakesConditionsAndRefusesBadOnes) {
    const int16_t Area = MakePeople({"Ann", "Bob", "Cy"});
    EXPECT_STREQ(jn_Filter(), "");
    EXPECT_EQ(jn_SetFilter("AGE >"), 0);
    EXPECT_NE(std::string(jn_LastError()).find("position"), std::string::npos);
    EXPECT_EQ(jn_SetFilter("NAME"), 0) << "not a logical expression";
    // Ann is 10, Bob 20 and Cy 30. The age condition drops Ann and the name condition drops Cy,
    // which leaves Bob.
    ASSERT_NE(jn_SetFilter("AGE >= 20 .AND. TRIM(NAME) <> 'Cy'"), 0);
    EXPECT_STREQ(jn_Filter(), "AGE >= 20 .AND. TRIM(NAME) <> 'Cy'");

    // Reading through the engine cursor returns all three records in spite of the filter. The
    // verdict comes from jn_FilterAccepts on each record buffer, which gives 0, 1, 0.
    const engine::hDBICur Cursor = jn_Cursor(Area);
    engine::CURProps Props;
    ASSERT_EQ(engine::DbiGetCursorProps(Cursor, Props), 0);
    std::vector<std::uint8_t> Record(Props.iRecBufSize);
    std::vector<int> Passing;
    while (engine::DbiGetNextRecord(Cursor, engine::dbiNOLOCK, Record.data(), nullptr) == 0)
        Passing.push_back(jn_FilterAccepts(Area, Record.data()));
    EXPECT_EQ(Passing, (std::vector<int>{0, 1, 0}));
    // An empty condition succeeds and removes the filter.
    ASSERT_NE(jn_SetFilter(""), 0);
    EXPECT_STREQ(jn_Filter(), "");
}

TEST_F(TWorkAreaTest, LongCallsPostTheirProgressAsNegatedKeyCodes) {
    fw::THeadlessDriver Driver;
    auto* Form = new fw::TForm(fw::Application());
    std::unique_ptr<fw::TForm, void (*)(fw::TForm*)> Owned(Form, [](fw::TForm* F) { F->Free(); });
    std::vector<int> Percents;
    Form->OnKeyDown = [&](fw::TObject*, fw::Word& Key, fw::TShiftState) {
        // A percentage arrives negated in a 16-bit key code: 100 is sent as 0xFF9C, which has bits
        // in 0x7000, and negating it as a signed number gives 100 back. Small ordinary key codes
        // have none of these bits and are ignored, and so would a percentage of 0 be.
        if (Key & 0x7000) Percents.push_back(-std::int16_t(Key));
    };
    Form->Show();
    // The table is made before the hook is set, so its creation adds no percentages.
    MakePeople({"Ann", "Bob"});
    // An application's own progress display, which the engine's calls must give back.
    const engine::pfDBICallBack Own = [](engine::CBType, std::uintptr_t, void*) {
        return engine::cbrCONTINUE;
    };
    // The client data 7 is a marker: finding it again after the index is built shows that the
    // whole registration came back, not just the function.
    engine::DbiRegisterCallBack(0, engine::cbGENPROGRESS, 7, 0, nullptr, Own);
    jn_SetGaugeHook(Form->Handle());
    ASSERT_NE(jn_IndexOn("BYNAME", "NAME", 0), 0);
    std::uintptr_t ClientData = 0;
    std::uint16_t Length = 0;
    void* Buffer = nullptr;
    engine::pfDBICallBack Registered = nullptr;
    engine::DbiGetCallBack(0, engine::cbGENPROGRESS, ClientData, Length, Buffer, Registered);
    EXPECT_EQ(Registered, Own);
    EXPECT_EQ(ClientData, 7u);
    // The test's callback is removed so that it does not stay registered for later tests.
    engine::DbiRegisterCallBack(0, engine::cbGENPROGRESS, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(Percents.empty()) << "posted, so delivered by the loop";
    Driver.ProcessMessages();
    // The test must stop here on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(Percents.empty());
    EXPECT_EQ(Percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(Percents.begin(), Percents.end()));

    Percents.clear();
    // A hook of 0 turns the reports off, so packing posts nothing even though the form still
    // exists.
    jn_SetGaugeHook(0);
    ASSERT_NE(jn_Pack(), 0);
    Driver.ProcessMessages();
    EXPECT_TRUE(Percents.empty());
}

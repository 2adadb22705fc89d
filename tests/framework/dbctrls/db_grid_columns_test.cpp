// The data grid's columns: a subclass's own column class, and what a form stores of them (nothing
// of default columns; only the given values of customised ones) and reads back.
#include "tests/framework/dbctrls/db_grid_fixture.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"

namespace fw::test {

// Checks which columns a data grid builds and what survives when a form is written to text and
// read back. TTaggedGrid swaps in its own column class through CreateColumns, and the fixture's
// RoundTrip writes the whole form, reads it into a second one and attaches the copied grid to the
// same data source. The tests set up columns first, then call RoundTrip and compare the copy with
// what was given. The last test needs no round trip and follows one column's read-only state
// through the grid, the column and the field.
class TTaggedColumn : public TColumn {
    FW_CLASS(TTaggedColumn, TColumn)

public:
    explicit TTaggedColumn(TCollection* Collection) : TColumn(Collection) {}
};

// A grid whose columns are its own column class.
class TTaggedGrid : public TDBGrid {
    FW_CLASS(TTaggedGrid, TDBGrid)

public:
    explicit TTaggedGrid(TComponent* AOwner) : TDBGrid(AOwner) {}

protected:
    // The collection is told its item class here, so default columns, added ones and those read
    // from a form all come out as TTaggedColumn.
    TDBGridColumns* CreateColumns() override {
        return new TDBGridColumns(this, TTaggedColumn::StaticClass());
    }
};

FW_IMPLEMENT_CLASS(TTaggedColumn)
FW_IMPLEMENT_CLASS(TTaggedGrid)

namespace {

class DBGridColumns : public DBGrid {
protected:
    // Reading a form creates its components by class name, so the grid class has to be registered
    // before RoundTrip; the column class needs no such call, as the grid's own collection makes
    // the columns.
    DBGridColumns() { RegisterClass(TTaggedGrid::StaticClass()); }

    // The form written out and read into a new one, whose grid is Copy.
    void RoundTrip() {
        // Call it at most once per test: Loaded holds a single form, and the destructor frees only
        // that one.
        Text = WriteComponentToText(Form);
        Loaded = new TForm(nullptr);
        ReadComponentFromText(Text, Loaded);
        Copy = Driver.Find<TDBGrid>(Loaded, Grid->Name());
        Copy->SetDataSource(Source);
    }
    ~DBGridColumns() override {
        // Loaded stays null in a test without a round trip. This body runs before the base
        // fixture's destructor, so the copy goes first.
        if (Loaded) Loaded->Free();
    }

    std::string Text;
    TForm* Loaded = nullptr;
    TDBGrid* Copy = nullptr;
};

TEST_P(DBGridColumns, ASubclassMakesItsOwnColumnsWhetherBuiltOrRead) {
    auto* tagged = Add<TTaggedGrid>("Tagged", Form, Bounds(10, 10, 300, 150));
    tagged->SetDataSource(Source);
    ASSERT_EQ(tagged->Columns()->Count(), Table->FieldCount());
    EXPECT_EQ(tagged->Columns()->State(), csDefault);
    for (int i = 0; i < tagged->Columns()->Count(); ++i)
        EXPECT_TRUE(tagged->Columns()->Items(i)->InheritsFrom(TTaggedColumn::StaticClass()));

    // The first added column ends the default state: the grid read back has this one column, not
    // one per field.
    tagged->Columns()->Add()->SetFieldName("NAME");
    RoundTrip();
    auto* read = Driver.Find<TTaggedGrid>(Loaded, "Tagged");
    ASSERT_EQ(read->Columns()->Count(), 1);
    EXPECT_EQ(read->Columns()->State(), csCustomized);
    EXPECT_TRUE(read->Columns()->Items(0)->InheritsFrom(TTaggedColumn::StaticClass()));
    EXPECT_EQ(read->Columns()->Items(0)->FieldName(), "NAME");
}

TEST_P(DBGridColumns, DefaultColumnsAreNotStored) {
    RoundTrip();
    EXPECT_EQ(Text.find("Columns"), std::string::npos) << Text;
    EXPECT_EQ(Copy->Columns()->State(), csDefault);
    EXPECT_EQ(Copy->Columns()->Count(), Table->FieldCount());
    EXPECT_EQ(Copy->Columns()->Items(1)->Title()->Caption(), "NAME");
}

TEST_P(DBGridColumns, ACustomisedColumnStoresWhatWasGivenAndFollowsTheRest) {
    TDBGridColumns* columns = Grid->Columns();
    TColumn* name = columns->Add();
    name->SetFieldName("NAME");
    name->Title()->SetCaption("Who");
    name->Title()->Font()->SetStyle({fsBold});
    name->SetAlignment(taCenter);
    // Values equal to the usual defaults are still given ones.
    TColumn* id = columns->Add();
    id->SetFieldName("ID");
    id->SetWidth(64);
    id->SetColor(clWindow);
    id->SetReadOnly(false);
    id->Font()->SetHeight(-15);
    id->Title()->SetAlignment(taLeftJustify);
    id->Title()->SetColor(clBtnFace);
    // Set after the columns exist, so a column without a colour of its own must look the value up:
    // NAME turns yellow while ID keeps clWindow.
    Grid->SetColor(clYellow);
    Grid->SetFixedColor(clAqua);

    RoundTrip();
    EXPECT_EQ(Copy->Columns()->State(), csCustomized);
    ASSERT_EQ(Copy->Columns()->Count(), 2);
    const TColumn* readName = Copy->Columns()->Items(0);
    const TColumn* readId = Copy->Columns()->Items(1);
    // Comparing the whole set catches a value that was lost as well as one stored without being
    // given.
    EXPECT_EQ(readName->AssignedValues(), (TColumnValues{cvAlignment, cvTitleCaption, cvTitleFont})) << Text;
    EXPECT_EQ(readId->AssignedValues(),
              (TColumnValues{cvWidth, cvColor, cvReadOnly, cvFont, cvTitleAlignment, cvTitleColor}))
        << Text;
    EXPECT_EQ(readName->Title()->Caption(), "Who");
    EXPECT_TRUE(readName->Title()->Font()->Style().Contains(fsBold));
    EXPECT_EQ(readName->Alignment(), taCenter);
    EXPECT_EQ(readId->Width(), 64);
    EXPECT_EQ(readId->Color(), clWindow);
    EXPECT_EQ(readId->Font()->Height(), -15);
    EXPECT_EQ(readId->Title()->Color(), clBtnFace);

    // What was not given follows the grid and the field.
    EXPECT_EQ(readName->Color(), clYellow);
    EXPECT_EQ(readName->Title()->Color(), clAqua);
    EXPECT_EQ(readName->Width(), readName->DefaultWidth());
    EXPECT_EQ(readId->Title()->Caption(), "ID");
    EXPECT_EQ(readId->Title()->Font()->Height(), Copy->TitleFont()->Height());
    TFont bigger;
    bigger.Assign(Copy->Font());
    bigger.SetHeight(-20);
    Copy->SetFont(&bigger);
    EXPECT_EQ(readName->Font()->Height(), -20);
    EXPECT_EQ(readId->Font()->Height(), -15);
    // Following the grid's new font must not count as giving one, or the column would stop
    // following later changes.
    EXPECT_FALSE(readName->AssignedValues().Contains(cvFont));
}

TEST_P(DBGridColumns, ColumnReadOnlyFollowsTheGridAndTheFieldUntilGiven) {
    TColumn* name = Grid->Columns()->Add();
    name->SetFieldName("NAME");
    EXPECT_FALSE(name->ReadOnly());
    Grid->SetReadOnly(true);
    EXPECT_TRUE(name->ReadOnly());
    // A given false outranks the read-only grid.
    name->SetReadOnly(false);
    EXPECT_FALSE(name->ReadOnly());
    // Drops the given false, which would otherwise hide the field's read-only flag below.
    name->RestoreDefaults();
    Grid->SetReadOnly(false);
    Table->FieldByName("NAME")->SetReadOnly(true);
    EXPECT_TRUE(name->ReadOnly());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DBGridColumns, testing::Values(".dbf", ".db"), GridKindName);

} // namespace
} // namespace fw::test

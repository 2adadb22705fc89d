// The data-aware panel and label on a small table, and the field binding they share: showing the
// field, the pending field name, binding at design time, and losing the data source.
#include "vantic/base/db_panel.h"
#include "vantic/base/db_text.h"

#include "framework/core/class_registry.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

template <class T> class DataControl : public LayoutTest {
protected:
    DataControl() {
        const std::string dir = datatest::ScratchDirectory();
        // Not owned by the form: a table freed by its owner's teardown hangs the data layer today.
        People = new fw::TTable(nullptr);
        People->SetDatabaseName(dir);
        People->SetTableName(datatest::MakePeople(dir, ".dbf"));
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(People);
        Other = new fw::TDataSource(Form);
        Other->SetDataSet(People);
        People->Open();
        Control = Place<T>("Shown", fw::Rect(10, 10, 150, 40));
        Control->SetCaption("design");
    }
    ~DataControl() override { People->Free(); }

    fw::TTable* People;
    fw::TDataSource* Source;
    fw::TDataSource* Other;
    T* Control;
};

using Types = ::testing::Types<TxkDBPanel, TxkDBText>;
TYPED_TEST_SUITE(DataControl, Types);

TYPED_TEST(DataControl, ShowsTheFieldAndFollowsTheRecord) {
    this->Control->SetDataSource(this->Source);
    EXPECT_EQ(this->Control->Caption(), "design"); // no field yet
    this->Control->SetDataField("NAME");
    EXPECT_EQ(this->Control->Caption(), "Carol");
    this->People->Next();
    EXPECT_EQ(this->Control->Caption(), "Alice");
    // With no field, the panel keeps its last caption; the label shows the empty field text.
    this->People->Close();
    EXPECT_EQ(this->Control->Caption(), (std::is_same_v<TypeParam, TxkDBPanel> ? "Alice" : ""));
}

TYPED_TEST(DataControl, AMissingFieldIsPendingUntilTheNextDataSource) {
    this->Control->SetDataSource(this->Source);
    this->Control->SetDataField("NAME");
    this->Control->SetDataField("NICKNAME");
    EXPECT_EQ(this->Control->DataLink()->FieldName(), "NAME");
    EXPECT_EQ(this->Control->Caption(), "Carol");
    // Applied once at the next data source, where it is still missing...
    this->Control->SetDataSource(this->Other);
    EXPECT_EQ(this->Control->DataLink()->FieldName(), "NAME");
    // ... and not retried later, when a closed table would take any name.
    this->People->Close();
    this->Control->SetDataSource(this->Source);
    EXPECT_EQ(this->Control->DataLink()->FieldName(), "NAME");

    this->People->Open();
    this->Control->SetDataField("NICKNAME");
    this->People->Close();
    this->Control->SetDataSource(this->Other);
    EXPECT_EQ(this->Control->DataLink()->FieldName(), "NICKNAME");
    this->Control->SetDataField("AMOUNT"); // inactive: taken as it is
    EXPECT_EQ(this->Control->DataLink()->FieldName(), "AMOUNT");
}

TYPED_TEST(DataControl, StreamedFieldBeforeItsSourceIsApplied) {
    const std::string text =
        "object F: TForm\n  object Src: TDataSource\n  end\n  object C: " + this->Control->ClassName() +
        "\n    DataField = 'NAME'\n    DataSource = Src\n  end\nend\n";
    fw::TComponent* form = fw::ReadComponentFromText(text, nullptr);
    auto* control = static_cast<TypeParam*>(form->FindComponent("C"));
    EXPECT_EQ(control->DataLink()->FieldName(), "NAME");
    EXPECT_EQ(control->DataLink()->DataSource(), form->FindComponent("Src"));
    form->Free();
}

TYPED_TEST(DataControl, BindsToTheFormsFirstDataSourceAtDesignTime) {
    auto* form = new fw::TForm(nullptr);
    new fw::TComponent(form);
    auto* first = new fw::TDataSource(form);
    new fw::TDataSource(form);
    form->SetDesigning(true);
    auto* designed = new TypeParam(form);
    EXPECT_EQ(designed->DataLink()->DataSource(), first);
    auto* running = new TypeParam(this->Form);
    EXPECT_EQ(running->DataLink()->DataSource(), nullptr);
    auto* unowned = new TypeParam(nullptr);
    EXPECT_EQ(unowned->DataLink()->DataSource(), nullptr);
    unowned->Free();
    form->Free();
}

TYPED_TEST(DataControl, AFieldStillPendingWhenTheStreamIsReadIsTakenAndWrittenBack) {
    // The designer binds the new control to the first source, whose dataset lacks the field the
    // form file names; the file sets no source of its own.
    auto* form = new fw::TForm(nullptr);
    form->SetName("Designed");
    auto* first = new fw::TDataSource(form);
    first->SetDataSet(this->People);
    form->SetDesigning(true);
    const std::string text = "object Designed: TForm\n  object C: " + this->Control->ClassName() +
                             "\n    DataField = 'NICKNAME'\n  end\nend\n";
    fw::ReadComponentFromText(text, form);
    auto* control = static_cast<TypeParam*>(form->FindComponent("C"));
    EXPECT_EQ(control->DataSource(), first);
    EXPECT_FALSE(control->Pending());
    EXPECT_EQ(control->DataField(), "NICKNAME");
    EXPECT_EQ(control->Field(), nullptr);
    EXPECT_NE(fw::WriteComponentToText(form).find("DataField = 'NICKNAME'"), std::string::npos);
    form->Free();
}

TYPED_TEST(DataControl, ASourceLeavingItsOwnerIsDropped) {
    this->Control->SetDataSource(this->Source);
    this->Control->SetDataField("NAME");
    EXPECT_EQ(reinterpret_cast<fw::TFieldDataLink*>(this->Control->Perform(fw::CM_GETDATALINK)),
              this->Control->DataLink());
    this->Form->RemoveComponent(this->Source);
    EXPECT_EQ(this->Control->DataSource(), nullptr);
    EXPECT_EQ(this->Control->Field(), nullptr);
    this->Source->Free();
}

// A control of a kind that binds to the first data source no other control of its kind uses.
class TUnusedSourcePanel : public TxkCustomDBPanel {
public:
    explicit TUnusedSourcePanel(fw::TComponent* AOwner) : TxkCustomDBPanel(AOwner) {
        BindUnusedAtDesignTime(AOwner, this);
    }

protected:
    ~TUnusedSourcePanel() override = default;
};

TEST(FieldBinding, EachNewControlOfAKindTakesASourceItsKindLeavesFree) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    auto* second = new fw::TDataSource(form);
    form->SetDesigning(true);
    new TxkDBPanel(form); // another kind: it takes the first source and does not count
    fw::TDataSource* const expected[] = {first, second, second};
    for (fw::TDataSource* source : expected) EXPECT_EQ((new TUnusedSourcePanel(form))->DataSource(), source);
    form->SetDesigning(false);
    EXPECT_EQ((new TUnusedSourcePanel(form))->DataSource(), nullptr); // only while designing
    form->Free();
}

// A control that only listens: which of the link's notices reach the binding's handlers.
class TListeningPanel : public TxkCustomDBPanel {
public:
    using TxkCustomDBPanel::TxkCustomDBPanel;
    std::vector<std::string> Heard;

protected:
    ~TListeningPanel() override = default;
    void ActiveChange(fw::TObject*) override {
        Heard.push_back(DataLink()->Active() ? "active" : "inactive");
    }
    void EditingChange(fw::TObject*) override {
        Heard.push_back(DataLink()->Editing() ? "editing" : "browsing");
    }
    void UpdateData(fw::TObject*) override {
        Heard.push_back("update");
        Field()->SetAsString("Zoe");
    }
};

using Listening = DataControl<TListeningPanel>;

TEST_F(Listening, TheLinksNoticesReachTheHandlers) {
    Control->SetDataField("NAME");
    Control->SetDataSource(Source);
    People->Edit();
    Control->DataLink()->SetModified();
    Control->DataLink()->UpdateRecord();
    EXPECT_EQ(People->FieldByName("NAME")->AsString(), "Zoe");
    People->Cancel();
    Control->SetReadOnly(true);
    People->Edit(); // a read-only link never edits
    People->Cancel();
    People->Close();
    EXPECT_EQ(Control->Heard,
              (std::vector<std::string>{"active", "editing", "update", "browsing", "inactive"}));
}

using DataText = DataControl<TxkDBText>;

TEST_F(DataText, EmptyFieldKeepsTheCaptionAndTheSourceIsForgotten) {
    Control->SetDataSource(Source);
    EXPECT_EQ(Control->Caption(), "design");
    EXPECT_EQ(Control->FieldText(), "");
    EXPECT_EQ(reinterpret_cast<fw::TFieldDataLink*>(Control->Perform(fw::CM_GETDATALINK)),
              Control->DataLink());
    Control->SetDataField("AMOUNT");
    EXPECT_EQ(Control->FieldText(), People->FieldByName("AMOUNT")->DisplayText());
    Source->Free();
    EXPECT_EQ(Control->DataSource(), nullptr);
}

} // namespace
} // namespace vantic::test

// A shown form with a seventeen-button navigator over a table of one kind (the test's parameter):
// the people table, or one with a memo and a graphic; buttons are pressed through the real event
// path, confirmations answered through the modal responder, and shown errors collected.
#pragma once

#include "vantic/navigation/db_navigator.h"

#include "framework/forms/modal_responder.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {

class NavigatorTest : public LayoutTest, public ::testing::WithParamInterface<const char*> {
protected:
    NavigatorTest() {
        // The navigator alone: the records layer's dialog is put back afterwards.
        FLibraryDialog = NavEditDialogFactory();
        SetNavEditDialogFactory(nullptr);
        fw::Application()->OnException = [this](fw::TObject*, const fw::Exception& E) {
            Errors.push_back(E.Message());
        };
        Form->SetBounds(50, 50, 500, 300);
        Directory = datatest::ScratchDirectory();
        Table = datatest::TableOn(Directory, datatest::MakePeople(Directory, GetParam()));
        Table->Open();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(Table);
        Nav = Place<TxkDBNavigator>("Nav", fw::Rect(0, 0, 408, 24));
        Nav->SetVisibleButts(All());
        Nav->SetDataSource(Source);
    }
    ~NavigatorTest() override {
        fw::SetModalResponder(nullptr);
        fw::Application()->OnException = nullptr;
        Nav->Free();
        Table->Free();
        SetNavEditDialogFactory(FLibraryDialog);
    }
    static TxkButtons All() {
        TxkButtons all;
        for (int i = 0; i < xkButtonCount; ++i) all.Include(static_cast<TxkButton>(i));
        return all;
    }
    // Presses far enough apart that no two make a double click.
    void Press(TxkButton Button) {
        Driver.Advance(fw::GetDoubleClickTime() + 1);
        Driver.Click(Nav->Buttons(Button));
    }
    // Presses a button whose action asks first, answering with the named button.
    void PressAnswering(TxkButton Button, const std::string& Answer) {
        fw::SetModalResponder(Driver.ClickOnOpen(Answer));
        Press(Button);
        fw::SetModalResponder(nullptr);
    }
    std::string Name() const { return Table->FieldByName("NAME")->AsString(); }
    int Records() {
        int n = 0;
        for (Table->First(); !Table->Eof(); Table->Next()) ++n;
        return n;
    }
    // Another user of the table: a second component with it open.
    fw::TTable* OpenElsewhere() {
        auto* other = datatest::TableOn(Directory, Table->TableName());
        other->Open();
        return other;
    }
    bool IsDbase() const { return std::string(GetParam()) == ".dbf"; }

    std::string Directory;
    fw::TTable* Table;
    fw::TDataSource* Source;
    TxkDBNavigator* Nav;
    std::vector<std::string> Errors;

private:
    TxkNavEditDialogFactory FLibraryDialog;
};

inline std::string KindName(const ::testing::TestParamInfo<const char*>& Info) {
    return std::string(Info.param) == ".dbf" ? "dBASE" : "Paradox";
}

} // namespace vantic::test

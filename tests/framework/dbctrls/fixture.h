// A shown form with a data source over the people table of one kind (the test's parameter),
// positioned on Carol, and a plain edit to move the focus to.
#pragma once

#include "framework/dbctrls/dbctrls.h"
#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/data/fixture.h"

#include "framework/stdctrls/edit.h"

namespace fw::test {

class DataControlTest : public UiTest, public ::testing::WithParamInterface<const char*> {
protected:
    DataControlTest() {
        const std::string Dir = datatest::ScratchDirectory();
        People = datatest::TableOn(Dir, datatest::MakePeople(Dir, GetParam()));
        People->Open();
        while (People->FieldByName("NAME")->AsString() != "Carol") People->Next();
        Source = new TDataSource(Form);
        Source->SetDataSet(People);
        Other = Add<TEdit>("Other", Form, Rect(10, 250, 160, 271));
        Form->Show();
        Driver.ProcessMessages();
    }
    ~DataControlTest() override { People->Free(); }

    template <class T> T* Bound(const std::string& Name, const std::string& FieldName, TRect Bounds) {
        T* Control = Add<T>(Name, Form, Bounds);
        Control->SetDataSource(Source);
        Control->SetDataField(FieldName);
        return Control;
    }
    TField* FieldOf(const char* Name) { return People->FieldByName(Name); }
    // The field's stored text after a post, read back from the reopened table.
    std::string StoredText(const char* FieldName) {
        People->Close();
        People->Open();
        while (FieldOf("ID")->AsInteger() != 3) People->Next();
        return FieldOf(FieldName)->Text();
    }
    // Makes writing the field fail once its text is Rejected.
    void RejectOnWrite(const char* FieldName, const std::string& Rejected) {
        FieldOf(FieldName)->OnChange = [Rejected](TField* F) {
            if (F->Text() == Rejected) throw EDatabaseError("rejected: " + Rejected);
        };
    }
    void Type(const std::string& Text) { Driver.TypeText(Form, Text); }
    void Press(Word Key, TShiftState Shift = {}) { Driver.PressKey(Form, Key, Shift); }

    TTable* People;
    TDataSource* Source;
    TEdit* Other;
};

inline const char* const TableKinds[] = {".dbf", ".db"};

inline std::string KindName(const ::testing::TestParamInfo<const char*>& Info) {
    return std::string(Info.param) == ".dbf" ? "dBASE" : "Paradox";
}

} // namespace fw::test

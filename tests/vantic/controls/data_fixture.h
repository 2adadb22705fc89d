// The controls' tests: a shown form over the people table (a dBASE table of the data tests) with
// two data sources on it.
#pragma once

#include "framework/core/reader.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/ink.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {

class ControlTest : public LayoutTest {
protected:
    ControlTest() {
        const std::string dir = datatest::ScratchDirectory();
        People = new fw::TTable(nullptr);
        People->SetDatabaseName(dir);
        People->SetTableName(datatest::MakePeople(dir, ".dbf"));
        Source = new fw::TDataSource(Form);
        Source->SetName("PeopleSource");
        Source->SetDataSet(People);
        People->Open();
    }
    ~ControlTest() override {
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        People->Free();
    }

    // Writes Text into the NAME field of the current record.
    void SetName(const std::string& Text) {
        People->Edit();
        People->FieldByName("NAME")->SetAsString(Text);
        People->Post();
    }

    fw::TTable* People;
    fw::TDataSource* Source;
};

} // namespace vantic::test

// A shown form with the small people table open behind a data source, for the edits, the
// record editor and the record dialog.
#pragma once

#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {

class RecordsTest : public LayoutTest {
protected:
    RecordsTest() {
        const std::string dir = datatest::ScratchDirectory();
        // Not owned by the form: a table freed by its owner's teardown hangs the data layer today.
        People = new fw::TTable(nullptr);
        People->SetDatabaseName(dir);
        People->SetTableName(datatest::MakePeople(dir, ".dbf"));
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(People);
        People->Open();
    }
    ~RecordsTest() override {
        // A form may take others with it (a dialog's window), so always the last one left.
        while (fw::Screen()->FormCount() > 0) fw::Screen()->Forms(fw::Screen()->FormCount() - 1)->Free();
        People->Free();
    }

    fw::TTable* People;
    fw::TDataSource* Source;
};

} // namespace vantic::test

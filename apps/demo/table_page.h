// A demo page over one table of its own: the table is not in the page's owner tree but freed as
// the page is destroyed, before its controls, so they let go of it while the page is whole.
#pragma once

#include "framework/data/table.h"
#include "framework/forms/form.h"

namespace demo {

class TTablePage : public fw::TForm {
public:
    TTablePage(fw::TComponent* AOwner, fw::TTable* Table) : fw::TForm(AOwner), FTable(Table) {}
    void Destroy() override {
        FreeAndNil(FTable);
        fw::TForm::Destroy();
    }
    fw::TTable* Table() const { return FTable; }

private:
    fw::TTable* FTable;
};

} // namespace demo

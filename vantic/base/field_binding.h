// TxkFieldBinding: the DataSource and DataField logic the data-aware panel and label share. A
// field name the active dataset lacks is kept pending and applied once at the next change of
// data source (a form may set DataField before its DataSource is fixed up).
#pragma once

#include "framework/data/data.h"

#include <string>

namespace vantic {

class TxkFieldBinding {
public:
    explicit TxkFieldBinding(fw::TFieldDataLink* Link) : FLink(Link) {}

    fw::TDataSource* DataSource() const { return FLink->DataSource(); }
    const std::string& DataField() const { return FLink->FieldName(); }
    fw::TField* Field() const { return FLink->Field(); }
    bool Pending() const { return FPending; }
    const std::string& PendingField() const { return FPendingField; }

    void SetDataSource(fw::TDataSource* Value);
    void SetDataField(const std::string& Value);

private:
    fw::TFieldDataLink* FLink;
    bool FPending = false;
    std::string FPendingField;
};

} // namespace vantic

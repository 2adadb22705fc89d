// TDBText: a label that shows its field's display text and follows the current record. It never
// edits, so it has no exit rule.
#pragma once

#include "framework/data/data_link.h"
#include "framework/stdctrls/label.h"

namespace fw {

class TDBText : public TCustomLabel {
    FW_CLASS(TDBText, TCustomLabel)

public:
    explicit TDBText(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBText>& P);

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    const String& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink; }

protected:
    void Dispatch(TMessage& Message) override;

private:
    void DataChange();

    TFieldDataLink* FDataLink;
};

} // namespace fw

// TDBText: a label that shows its field's display text and follows the current record. It never
// edits, so it has no exit rule.
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/label.h"

namespace fw {

class TDBText : public TCustomLabel, public TFieldControl {
    FW_CLASS(TDBText, TCustomLabel)

public:
    explicit TDBText(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBText>& P);

protected:
    void Dispatch(TMessage& Message) override;

private:
    void DataChange();
};

} // namespace fw

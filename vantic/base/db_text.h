// TxkCustomDBText: a three-dimensional label showing a field's display text through a field data
// link (the library's field binding). TxkDBText publishes it.
#pragma once

#include "vantic/base/field_binding.h"
#include "vantic/base/text.h"

namespace vantic {

class TxkCustomDBText : public TxkCustomText, public TxkFieldBinding {
    FW_CLASS(TxkCustomDBText, TxkCustomText)

public:
    // Created in the form designer on a form, it binds to the form's first data source.
    explicit TxkCustomDBText(fw::TComponent* AOwner);
    void Destroy() override;

    // The field's display text; empty without a field.
    virtual std::string GetFieldText();
    std::string FieldText() { return GetFieldText(); }
    fw::TField* GetField() const { return Field(); }

protected:
    ~TxkCustomDBText() override = default;
    std::string GetLabelText() override;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
    // With a field name, the caption becomes the field's text.
    void DataChange(fw::TObject* Sender) override;
};

class TxkDBText : public TxkCustomDBText {
    FW_CLASS(TxkDBText, TxkCustomDBText)

public:
    using TxkCustomDBText::TxkCustomDBText;
    static void Published(fw::TPublisher<TxkDBText>& P);

protected:
    ~TxkDBText() override = default;
};

} // namespace vantic

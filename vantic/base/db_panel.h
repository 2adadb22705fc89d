// TxkCustomDBPanel: a panel whose caption shows a field's value through a field data link (the
// library's field binding). TxkDBPanel publishes it.
#pragma once

#include "vantic/base/field_binding.h"
#include "vantic/base/panel.h"

namespace vantic {

class TxkCustomDBPanel : public TxkCustomPanel, public TxkFieldBinding {
    FW_CLASS(TxkCustomDBPanel, TxkCustomPanel)

public:
    // Created in the form designer on a form, it binds to the form's first data source.
    explicit TxkCustomDBPanel(fw::TComponent* AOwner);
    void Destroy() override;

    // The caption becomes the field's value; without a field it stays.
    void DataChange(fw::TObject* Sender) override;
    virtual std::string GetDataField();
    virtual fw::TDataSource* GetDataSource();

protected:
    ~TxkCustomDBPanel() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
};

class TxkDBPanel : public TxkCustomDBPanel {
    FW_CLASS(TxkDBPanel, TxkCustomDBPanel)

public:
    using TxkCustomDBPanel::TxkCustomDBPanel;
    static void Published(fw::TPublisher<TxkDBPanel>& P);

protected:
    ~TxkDBPanel() override = default;
};

} // namespace vantic

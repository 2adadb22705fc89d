// TxkCustomDBPanel: a panel whose caption shows a field's value through a field data link.
// TxkDBPanel publishes it.
#pragma once

#include "vantic/base/field_binding.h"
#include "vantic/base/panel.h"

namespace vantic {

class TxkCustomDBPanel : public TxkCustomPanel {
    FW_CLASS(TxkCustomDBPanel, TxkCustomPanel)

public:
    // Created in the form designer on a form, it binds to the form's first data source.
    explicit TxkCustomDBPanel(fw::TComponent* AOwner);
    void Destroy() override;

    virtual void DataChange(fw::TObject* Sender);
    virtual void SetDataField(const std::string& Value);
    virtual void SetDataSource(fw::TDataSource* Value);
    virtual std::string GetDataField();
    virtual fw::TDataSource* GetDataSource();

    fw::TFieldDataLink* DataLink() const { return FDataLink; }
    fw::TField* Field() const { return FBinding.Field(); }

protected:
    ~TxkCustomDBPanel() override = default;

private:
    fw::TFieldDataLink* FDataLink;
    TxkFieldBinding FBinding;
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

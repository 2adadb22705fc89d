// TxkFieldCarrier<Base>: a carrier of the run-time layout on a framework data control (one with
// its own field link) that binds by the library's rules: a field name the open dataset lacks
// waits for the next data source and is taken as it stands once the stream is read, and the data
// source is dropped when it is removed.
#pragma once

#include "vantic/base/field_binding.h"
#include "vantic/controls/layout_carrier.h"

namespace vantic {

template <class Base> class TxkFieldCarrier : public TxkLayoutCarrier<Base> {
public:
    void SetDataSource(fw::TDataSource* Value) override { FRules.SetDataSource(this->DataLink(), Value); }
    void SetDataField(const std::string& Value) override { FRules.SetDataField(this->DataLink(), Value); }
    bool Pending() const { return FRules.Pending(); }

protected:
    using TxkLayoutCarrier<Base>::TxkLayoutCarrier;
    ~TxkFieldCarrier() override = default;

    void Loaded() override {
        TxkLayoutCarrier<Base>::Loaded();
        FRules.Loaded(this->DataLink());
    }
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override {
        TxkLayoutCarrier<Base>::Notification(AComponent, Operation);
        FRules.Notification(this->DataLink(), AComponent, Operation);
    }

private:
    TxkFieldRules FRules;
};

} // namespace vantic

// TxkFieldBinding: the data side of a library control on one field, written once. A control
// inherits it beside its framework base, as it inherits TxkRunTimeLayout, and gets:
//   - the framework's field-control base: the owned field link (its control is the control),
//     DataSource, DataField, ReadOnly, Field, the answer to CM_GETDATALINK (AnswerDataLink) and,
//     for the exit rule, fw::UpdateRecordOnExit(DataLink(), ...);
//   - the link's notifications as the virtual handlers below (data, editing, active, update);
//   - the pending-field rule: a field name the active dataset lacks is kept pending and applied
//     once at the next SetDataSource, and taken as it stands once the stream is read (Loaded),
//     so a form written back keeps the DataField it was read with;
//   - free-notification from its data source, which it drops when the source is removed;
//   - design-time binding to the form's first data source, or to the first one no other control
//     of its class on the form uses.
// The control routes Loaded, Notification, Dispatch and Destroy through BindingLoaded,
// BindingNotification, AnswerDataLink and ReleaseDataLink (docs/architecture.md has the recipe).
#pragma once

#include "framework/dbctrls/field_control.h"
#include "vantic/foundation/data_sources.h"

#include <string>

namespace vantic {

// The library's binding rules over any field link, for the controls whose framework base brings
// its own link: the pending field name, and free-notification from the data source, dropped when
// the source is removed. TxkFieldBinding applies them to its link.
class TxkFieldRules {
public:
    void SetDataSource(fw::TFieldDataLink* Link, fw::TDataSource* Value);
    void SetDataField(fw::TFieldDataLink* Link, const std::string& Value);
    // After the stream is read: a pending field name becomes the field name.
    void Loaded(fw::TFieldDataLink* Link);
    void Notification(fw::TFieldDataLink* Link, fw::TComponent* AComponent, fw::TOperation Operation);
    bool Pending() const { return FPending; }
    const std::string& PendingField() const { return FPendingField; }

private:
    bool FPending = false;
    std::string FPendingField;
};

class TxkFieldBinding : public fw::TFieldControl {
public:
    void SetDataSource(fw::TDataSource* Value) override;
    void SetDataField(const std::string& Value) override;
    // A field name waiting for a data source whose dataset has it.
    bool Pending() const { return FRules.Pending(); }
    const std::string& PendingField() const { return FRules.PendingField(); }

protected:
    // Control is the control that inherits the binding.
    explicit TxkFieldBinding(fw::TComponent* Control);
    ~TxkFieldBinding() override = default;

    // The link's notifications; Sender is the link.
    virtual void DataChange(fw::TObject* Sender) {}
    virtual void EditingChange(fw::TObject* Sender) {}
    virtual void ActiveChange(fw::TObject* Sender) {}
    virtual void UpdateData(fw::TObject* Sender) {}

    // From the constructor: in the form designer on a form, the form's first data source.
    void BindAtDesignTime(fw::TComponent* AOwner);
    // The same with the first data source no other T on the form uses (see xkUnusedDataSource).
    template <class T> void BindUnusedAtDesignTime(fw::TComponent* AOwner, const T* Self) {
        if (Designing()) SetDataSource(xkUnusedDataSource(AOwner, Self));
    }
    // After the control's inherited Loaded: a pending field name becomes the field name.
    void BindingLoaded();
    // After the control's inherited Notification: the removed data source is dropped.
    void BindingNotification(fw::TComponent* AComponent, fw::TOperation Operation);

private:
    bool Designing() const { return FDataLink->Control()->ComponentState().Contains(fw::csDesigning); }

    TxkFieldRules FRules;
};

} // namespace vantic

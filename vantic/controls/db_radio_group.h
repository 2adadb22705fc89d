// TxkDBRadioGroup: the framework's radio group on one field, with its caption in the library's
// three-dimensional look and the run-time move, resize and INI mechanism. A button's value is
// its entry of Values, or its caption where that entry is empty; the first button whose value
// equals the field's text (case counts) is checked, none when no button has it. It binds by the
// library's rules (TxkFieldCarrier).
#pragma once

#include "framework/dbctrls/db_radio_group.h"
#include "vantic/controls/field_carrier.h"

namespace vantic {

class TxkDBRadioGroup : public TxkFieldCarrier<fw::TDBRadioGroup> {
    FW_CLASS(TxkDBRadioGroup, TxkFieldCarrier<fw::TDBRadioGroup>)

public:
    // Created in the form designer on a form, it binds to the form's first data source.
    explicit TxkDBRadioGroup(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBRadioGroup>& P);

    fw::TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(fw::TColor Value);
    fw::TColor ShadowColor() const { return FShadowColor; }
    virtual void SetShadowColor(fw::TColor Value);
    int TextOffset() const { return FTextOffset; }
    virtual void SetTextOffset(int Value);
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle Value);

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBRadioGroup() override = default;
    void Paint() override;

private:
    template <class T> void Store(T& Field, T Value);

    fw::TColor FHighlightColor = fw::clBtnHighlight;
    fw::TColor FShadowColor = fw::clBtnShadow;
    int FTextOffset = 1;
    TTextStyle FTextStyle = tsRaised;
};

} // namespace vantic

// TCustomRadioGroup and TRadioGroup: a group box holding one radio button per line of Items, laid
// out in Columns. ItemIndex is the checked one (-1: none); setting it, by code or by the user's
// click, raises Click. Before a user's choice changes the button the virtual CanModify is asked,
// and a False answer keeps the old one.
#pragma once

#include "framework/core/strings.h"
#include "framework/stdctrls/group_box.h"

#include <vector>

namespace fw {

class TRadioButton;

class TCustomRadioGroup : public TCustomGroupBox {
    FW_CLASS(TCustomRadioGroup, TCustomGroupBox)

public:
    explicit TCustomRadioGroup(TComponent* AOwner);

    TStrings* Items() const { return FItems; }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // The radio buttons, one per item (they belong to the group and are not streamed).
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TRadioButton* Buttons(int Index) const { return FButtons.at(static_cast<std::size_t>(Index)); }
    void GetChildren(TGetChildProc Proc, TComponent* Root) override {}

protected:
    ~TCustomRadioGroup() override;
    virtual bool CanModify();
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void Loaded() override;
    // The items changed and the buttons follow them.
    virtual void ButtonsRebuilt() {}

private:
    class TGroupButton;
    friend class TGroupButton;

    void ItemsChanged(TObject* Sender);
    void UpdateButtons();
    void ArrangeButtons();
    void ButtonClick(TGroupButton* Button);

    TStringList* FItems;
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
    FW_CLASS(TRadioGroup, TCustomRadioGroup)

public:
    explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
    static void Published(TPublisher<TRadioGroup>& P);
};

} // namespace fw

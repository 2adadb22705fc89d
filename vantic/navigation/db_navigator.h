// TxkDBNavigator: a bar of seventeen speed buttons over a data source: the usual moves and edits,
// page moves by RecsPerPage, a bookmark toggle, the record edit dialog toggle, pack, zap (empty
// the table) and duplicating the current record. Each button is one row of a table (name, hint,
// glyph, enabling rule); the visible ones share the bar's length, horizontally or vertically,
// the spare pixels spread among them. OnClick hears a click first and can stop its action.
#pragma once

#include "framework/data/data.h"
#include "framework/dbctrls/nav_buttons.h"
#include "framework/stdctrls/speed_button.h"
#include "vantic/base/panel.h"
#include "vantic/navigation/nav_edit_dialog.h"
#include "vantic/navigation/visible_buttons.h"

#include <array>
#include <memory>

namespace vantic {

// The bar's buttons in button order.
extern const fw::TNavButtonRow xkNavigatorRows[xkButtonCount];

class TxkDBNavigator;

class TxkNavButton : public fw::TSpeedButton {
    FW_CLASS(TxkNavButton, fw::TSpeedButton)

public:
    TxkNavButton(TxkDBNavigator* Navigator, TxkButton Index);
    TxkButton Index() const { return FIndex; }

protected:
    ~TxkNavButton() override = default;
    void Paint() override;

private:
    TxkDBNavigator* FNavigator;
    TxkButton FIndex;
};

class TxkNavDataLink : public fw::TDataLink {
    FW_CLASS(TxkNavDataLink, fw::TDataLink)

public:
    explicit TxkNavDataLink(TxkDBNavigator* Navigator) : FNavigator(Navigator) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TxkDBNavigator* FNavigator;
};

class TxkDBNavigator : public TxkCustomPanel {
    FW_CLASS(TxkDBNavigator, TxkCustomPanel)

public:
    static constexpr int MinButtonWidth = 20;
    static constexpr int MinButtonHeight = 18;

    // Created in the form designer on a form, it takes the first data source no other navigator
    // of the form uses.
    explicit TxkDBNavigator(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBNavigator>& P);

    fw::TDataSource* GetDataSource() const { return FDataLink->DataSource(); }
    fw::TDataSource* DataSource() const { return GetDataSource(); }
    // Also drops a kept bookmark, which belongs to the old dataset.
    void SetDataSource(fw::TDataSource* Value);
    TVisibleButtons* VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TVisibleButtons* Value) { SetVisibleButts(Value->getButtons()); }
    TxkButtons GetVisibleButts() const { return FVisibleButtons->getButtons(); }
    void SetVisibleButts(TxkButtons Value);
    void SetVisible(TxkButtons Value) { SetVisibleButts(Value); }
    using TxkCustomPanel::SetVisible; // the control's own, beside the buttons'

    int GetVisibleCount() const;
    fw::TStrings* Hints() const { return FHints; }
    void SetHints(fw::TStrings* Value);
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }
    int RecsPerPage() const { return FRecsPerPage; }
    void SetRecsPerPage(int Value) { FRecsPerPage = Value; }
    const std::string& EditDialogCaption() const { return FEditDialogCaption; }
    void SetEditDialogCaption(const std::string& Value) { FEditDialogCaption = Value; }
    bool RecordEditModal() const { return FRecordEditModal; }
    void SetRecordEditModal(bool Value) { FRecordEditModal = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TxkOrientation Orientation() const { return FOrientation; }
    // Turns the bar: width and height change places.
    void SetOrientation(TxkOrientation Value);
    TxkNavButton* Buttons(TxkButton Index) const { return FButtons[Index]; }
    // The button the keyboard works on while the bar has the focus.
    TxkButton FocusedButton() const { return FFocusedButton; }
    // Whether a bookmark is kept (the bookmark toggle is down).
    bool HasBookmark() const { return !FBookmark.empty(); }

    // Performs a button's action on the dataset, after OnClick let it.
    virtual void BtnClick(TxkButton Index);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The buttons are the bar's own: a stream holds none of them.
    void GetChildren(fw::TGetChildProc, fw::TComponent*) override {}

    EXkNavClick OnClick;

protected:
    ~TxkDBNavigator() override;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void CMEnabledChanged(fw::TMessage& Message) override;
    void WMGetDlgCode(fw::TMessage& Message) override;
    void WMSetFocus(fw::TMessage& Message) override;
    void WMKillFocus(fw::TMessage& Message) override;
    void WMSize(fw::TMessage& Message) override;

    // The link's notices: enable the buttons for the dataset's position and state.
    virtual void DataChanged();
    virtual void EditingChanged();
    virtual void ActiveChanged();

    // The buttons' actions beyond the dataset's own operations.
    void NavDelete();
    void NavPack();
    void NavZap();
    void NavDupeRec();
    void BookmarkClick(TxkNavButton* Button);
    void EditDialogClick();

private:
    friend class TxkNavDataLink;

    void InitButtons();
    void InitHints();
    // Lays the buttons out along the bar (W and H grow to what they need); nothing while loading.
    void AdjustSize(int& W, int& H);
    // Applies the size AdjustSize asks for when it differs from the current one.
    void FitButtons();
    void UpdateButtons(fw::TNavRuleTrigger Trigger);
    void BtnMouseDown(TxkButton Index);
    void SetFocusedButton(TxkButton Value);
    void ReleaseBookmark();
    // Shows the two toggles down exactly while a bookmark is kept and the dialog is showing.
    void SyncToggles();

    TVisibleButtons* FVisibleButtons;
    std::array<TxkNavButton*, xkButtonCount> FButtons{};
    TxkNavDataLink* FDataLink;
    fw::TStringList* FHints;
    int FButtonWidth = 0;
    int FButtonHeight = 0;
    TxkButton FFocusedButton = bFirst;
    fw::TBookmark FBookmark;
    std::unique_ptr<TxkNavEditDialog> FEditDialog;
    bool FConfirmDelete = true;
    std::string FEditDialogCaption;
    bool FFlat = false;
    TxkOrientation FOrientation = xnboHorizontal;
    int FRecsPerPage = 20;
    bool FRecordEditModal = true;
};

} // namespace vantic

// TxkDBRichEdit: a rich edit on one field. A blob field's content loads and saves as rich text
// through a blob stream (a blob that is not RTF loads as plain text); any other field shows its
// text. With AutoDisplay off a record change shows the field's label in parentheses, read-only
// and deaf to keys, until Enter or a double click loads the content. Ctrl+B, I, S and U toggle
// bold, italic, strikeout and underline on the selection, Ctrl+F opens the font dialog, and the
// popup menu a loaded form gives it does the same. It carries the run-time move, resize,
// avoidance and INI mechanism.
#pragma once

#include "framework/forms/menus.h"
#include "framework/stdctrls/paint_control.h"
#include "framework/stdctrls/rich_edit.h"
#include "vantic/base/field_binding.h"
#include "vantic/controls/layout_carrier.h"

namespace vantic {

class TxkDBRichEdit : public TxkLayoutCarrier<fw::TRichEdit>, public TxkFieldBinding {
    FW_CLASS(TxkDBRichEdit, TxkLayoutCarrier<fw::TRichEdit>)

public:
    explicit TxkDBRichEdit(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBRichEdit>& P);

    bool AutoDisplay() const { return FAutoDisplay; }
    // Turning it on loads the content at once.
    void SetAutoDisplay(bool Value);
    // The link's read-only flag.
    using TxkFieldBinding::ReadOnly;
    using TxkFieldBinding::SetReadOnly;
    int Row();
    void SetRow(int Value);
    int Column();
    void SetColumn(int Value);
    // The text holds the field's content and may be edited.
    bool ContentLoaded() const { return FLoaded; }
    // Loads a blob field's content unless it is loaded already.
    virtual void LoadText();
    // The formatting step of a letter: B, I, S or U toggles that style of the selection, F opens
    // the font dialog.
    void Format(char Letter);
    // Built while the control is loaded from a form; a right click opens it unless PopupMenu
    // names another.
    fw::TPopupMenu* FormatMenu() const { return FMenu; }

    void DataChange(fw::TObject* Sender) override;
    void EditingChange(fw::TObject* Sender) override;
    void UpdateData(fw::TObject* Sender) override;

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBRichEdit() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
    void WndProc(fw::TMessage& Message) override;
    void WMContextMenu(fw::TMessage& Message) override;
    void Change() override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void KeyPress(fw::Char& Key) override;
    void CMEnter(fw::TMessage& Message) override;
    void CMExit(fw::TMessage& Message) override;
    virtual void SetFocused(bool Value);

private:
    bool BlobField() const;
    void ShowFieldText();
    void BuildMenu();
    void ToggleStyle(fw::TFontStyle Style);
    void ChooseFont();
    // The text a copy shows.
    std::string CopyText() const;

    bool FAutoDisplay = true;
    bool FLoaded = false;
    bool FFocused = false;
    fw::TPaintControl* FPaintControl;
    fw::TPopupMenu* FMenu = nullptr;
};

} // namespace vantic

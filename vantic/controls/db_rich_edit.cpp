/*
 * Moves one field's content into a rich edit and back through a data link. Record changes arrive
 * in DataChange, which shows either the content or a label, and FLoaded records which of the two
 * is on screen. Read-only state, keys, cut, paste and modified marks depend on that flag. Changes
 * return to the field in UpdateData, which leaving the control sets off through the link. Shortcut
 * keys and the popup menu both end in Format.
 */
#include "vantic/controls/db_rich_edit.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/sysutils.h"
#include "framework/data/blob_stream.h"
#include "framework/data/field.h"
#include "framework/dialogs/common_dialogs.h"
#include "vantic/base/panel.h"
#include "vantic/controls/caret_position.h"

#include <memory>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBRichEdit)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBRichEdit::StaticClass()}), true);

// A blob stream closes (and a write one hands its content over) whatever happens meanwhile.
struct TBlobStreamCloser {
    void operator()(fw::TBlobStream* Stream) const { Stream->Free(); }
};
using TBlobStreamPtr = std::unique_ptr<fw::TBlobStream, TBlobStreamCloser>;

struct TMenuEntry {
    const char* Caption;
    char Letter; // 0 for the separator
};
// The order matters: the popup handler finds an item's letter by its position in this table. The
// shortcuts in the captions are only text; KeyDown carries them out.
const TMenuEntry MenuEntries[] = {
    {"&Fonts...", 'F'},      {"-", 0}, {"&Bold\t^B", 'B'}, {"&Italic\t^I", 'I'}, {"&Strikeout\t^S", 'S'},
    {"&Underline\t^U", 'U'},
};

fw::TFontStyle StyleOf(char Letter) {
    switch (Letter) {
    case 'B':
        return fw::fsBold;
    case 'I':
        return fw::fsItalic;
    case 'S':
        return fw::fsStrikeOut;
    default:
        return fw::fsUnderline;
    }
}
} // namespace

void TxkDBRichEdit::Published(fw::TPublisher<TxkDBRichEdit>& P) {
    P.Bool("AutoDisplay", &TxkDBRichEdit::AutoDisplay, &TxkDBRichEdit::SetAutoDisplay, true);
    P.String("DataField", &TxkDBRichEdit::DataField, &TxkDBRichEdit::SetDataField, "");
    P.Component("DataSource", &TxkDBRichEdit::DataSource, &TxkDBRichEdit::SetDataSource);
    P.Bool("ReadOnly", &TxkDBRichEdit::ReadOnly, &TxkDBRichEdit::SetReadOnly, false);
    // Not written: the caret belongs to the field's text, which a form file does not hold.
    P.Int("Row", &TxkDBRichEdit::Row, &TxkDBRichEdit::SetRow, 0).NeverStored();
    P.Int("Column", &TxkDBRichEdit::Column, &TxkDBRichEdit::SetColumn, 0).NeverStored();
    // AllowDrag is False, and written only when True: a drag is chosen, not stumbled into.
    PublishLayout(P, {.FlagsAlwaysStored = true});
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &TxkDBRichEdit::OnSizeChanged);
}

TxkDBRichEdit::TxkDBRichEdit(fw::TComponent* AOwner)
    : TxkLayoutCarrier(AOwner, TxkCustomPanel::LayoutOptions, &OnResize, &OnSizeChanged),
      TxkFieldBinding(this), FPaintControl(new fw::TPaintControl(this, "EDIT")) {
    // This is the edit's own flag, not the published ReadOnly, which belongs to the link. The
    // control starts locked, and EditingChange unlocks it.
    TCustomEdit::SetReadOnly(true);
    FControlStyle.Include(fw::csReplicatable);
    BindAtDesignTime(AOwner);
}

void TxkDBRichEdit::Destroy() {
    // The pointer is cleared as well as freed, because WndProc tests it and messages can still
    // arrive during the rest of the destruction.
    FreeAndNil(FPaintControl);
    ReleaseDataLink();
    inherited::Destroy();
}

void TxkDBRichEdit::Loaded() {
    inherited::Loaded();
    BindingLoaded();
    BuildMenu();
    // In the designer the field is shown once here, after the properties have been read and the
    // binding completed.
    if (ComponentState().Contains(fw::csDesigning)) DataChange(nullptr);
}

void TxkDBRichEdit::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    BindingNotification(AComponent, Operation);
    // Forgetting a removed menu makes WMContextMenu fall back to the inherited handling instead of
    // using a dead pointer.
    if (Operation == fw::opRemove && AComponent == FMenu) FMenu = nullptr;
}

void TxkDBRichEdit::BuildMenu() {
    FMenu = new fw::TPopupMenu(this);
    for (const TMenuEntry& entry : MenuEntries) {
        auto* item = new fw::TMenuItem(FMenu);
        item->SetCaption(entry.Caption);
        // The letter is captured by value, since the loop's entry is gone by the time of a click.
        // The separator gets no handler.
        if (entry.Letter) item->OnClick = [this, letter = entry.Letter](fw::TObject*) { Format(letter); };
        FMenu->Items()->Add(item);
    }
    // The check marks are worked out at each opening from the current selection. The font entry
    // has none.
    FMenu->OnPopup = [this](fw::TObject*) {
        const fw::TFontStyles style = SelAttributes()->Style();
        for (int i = 0; i < FMenu->Items()->Count(); ++i) {
            const char letter = MenuEntries[i].Letter;
            if (letter && letter != 'F')
                FMenu->Items()->Items(i)->SetChecked(style.Contains(StyleOf(letter)));
        }
    };
}

// The formatting menu shows where no popup menu of the form's is set, which PopupMenu keeps.
void TxkDBRichEdit::WMContextMenu(fw::TMessage& Message) {
    if (PopupMenu() || !FMenu) {
        inherited::WMContextMenu(Message);
        return;
    }
    FMenu->SetPopupComponent(this);
    FMenu->Popup(fw::LoWord(Message.LParam), fw::HiWord(Message.LParam));
    Message.Result = 1;
}

int TxkDBRichEdit::Row() {
    return xkCaretRow(this);
}

void TxkDBRichEdit::SetRow(int Value) {
    xkSetCaretRow(this, Value);
}

int TxkDBRichEdit::Column() {
    return xkCaretColumn(this);
}

void TxkDBRichEdit::SetColumn(int Value) {
    xkSetCaretColumn(this, Value);
}

bool TxkDBRichEdit::BlobField() const {
    const fw::TField* field = Field();
    return field && field->IsBlob();
}

void TxkDBRichEdit::SetAutoDisplay(bool Value) {
    if (Value == FAutoDisplay) return;
    FAutoDisplay = Value;
    // Turning the property off leaves the present text alone; the label appears only with a later
    // record change.
    if (Value && BlobField()) LoadText();
}

// Loads the blob and restores the selection, which replacing the text would lose. FLoaded becomes
// true only after the stream has been read, so a change reported during loading does not mark the
// record as modified, and a failed load leaves the control locked.
void TxkDBRichEdit::LoadText() {
    fw::TField* field = Field();
    if (FLoaded || !field || !field->IsBlob()) return;
    const int start = SelStart();
    const int length = SelLength();
    {
        TBlobStreamPtr stream(field->DataSet()->CreateBlobStream(field, fw::bmRead));
        Lines()->LoadFromStream(stream.get());
    }
    SetSelStart(start);
    SetSelLength(length);
    FLoaded = true;
    // The read-only state depends on FLoaded, so it has to be worked out again here.
    EditingChange(nullptr);
}

void TxkDBRichEdit::ShowFieldText() {
    const fw::TField* field = Field();
    SetPlainText(true);
    // A modifiable field shows its editing text, any other its formatted display text.
    SetText(DataLink()->CanModify() ? field->Text() : field->DisplayText());
    FLoaded = true;
}

void TxkDBRichEdit::DataChange(fw::TObject*) {
    fw::TField* field = Field();
    if (!field) return;
    if (!field->IsBlob()) {
        ShowFieldText();
    } else if (FAutoDisplay || (DataLink()->Editing() && FLoaded)) {
        // LoadText returns at once while this flag is set, so it must be cleared to force a new
        // read.
        FLoaded = false;
        LoadText();
    } else {
        // The flag is cleared before the label is set, so that Change does not take the label for
        // an edit.
        FLoaded = false;
        SetText("(" + field->DisplayLabel() + ")");
    }
    EditingChange(nullptr);
}

void TxkDBRichEdit::EditingChange(fw::TObject*) {
    // Both conditions are needed: without the second, a user could type into the label and have it
    // saved as the content.
    TCustomEdit::SetReadOnly(!(DataLink()->Editing() && FLoaded));
}

void TxkDBRichEdit::UpdateData(fw::TObject*) {
    fw::TField* field = Field();
    if (!field->IsBlob()) {
        field->SetAsString(Text());
        return;
    }
    // Plain text mode is switched off so that the lines are saved with their formatting. The
    // stream hands the content over when it is freed at the end of the method.
    SetPlainText(false);
    TBlobStreamPtr stream(field->DataSet()->CreateBlobStream(field, fw::bmWrite));
    Lines()->SaveToStream(stream.get());
}

void TxkDBRichEdit::Change() {
    if (FLoaded) DataLink()->SetModified();
    inherited::Change();
}

void TxkDBRichEdit::SetFocused(bool Value) {
    if (Value == FFocused) return;
    FFocused = Value;
    // Resetting the link shows the field again. A blob is left out, which avoids reading its
    // content on each focus change.
    if (!BlobField()) DataLink()->Reset();
}

void TxkDBRichEdit::CMEnter(fw::TMessage& Message) {
    SetFocused(true);
    inherited::CMEnter(Message);
}

void TxkDBRichEdit::CMExit(fw::TMessage& Message) {
    try {
        // The record is updated before the focus flag changes, because the reset in SetFocused
        // would throw away typed text. If the update fails, the text is selected, the focus
        // returns and the exception goes on, with the flag still set.
        DataLink()->UpdateRecord();
    } catch (...) {
        SelectAll();
        SetFocus();
        throw;
    }
    SetFocused(false);
    inherited::CMExit(Message);
}

void TxkDBRichEdit::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    const bool ctrl = Shift.Contains(fw::ssCtrl);
    // Ctrl+I is a formatting key, not the edit's tab.
    if (!(ctrl && Key == 'I')) inherited::KeyDown(Key, Shift);
    if (!FLoaded) {
        Key = 0;
        return;
    }
    // KeyPress starts an edit only for line breaks and codes from 32 up, so these keys have to
    // start it here.
    if (Key == fw::VK_BACK || Key == fw::VK_CLEAR || Key == fw::VK_DELETE) DataLink()->Edit();
    if (ctrl && (Key == 'B' || Key == 'F' || Key == 'I' || Key == 'S' || Key == 'U')) {
        Format(static_cast<char>(Key));
        Key = 0;
    }
}

void TxkDBRichEdit::KeyPress(fw::Char& Key) {
    if (Key == '\t') {
        Key = 0;
        return;
    }
    inherited::KeyPress(Key);
    const auto code = static_cast<unsigned char>(Key);
    if (!FLoaded) {
        // Enter loads the content and is then used up, so it does not also insert a line break.
        if (Key == '\r') LoadText();
        Key = 0;
        return;
    }
    if (code >= 32 && Field() && !Field()->IsValidChar(Key)) {
        Key = 0;
        return;
    }
    if (Key == '\n' || Key == '\r' || code >= 32) {
        // When the link refuses the edit, the key is dropped and the text stays as it was.
        if (!DataLink()->Edit()) Key = 0;
    } else if (code == fw::VK_ESCAPE) {
        DataLink()->Reset();
        Key = 0;
    }
}

void TxkDBRichEdit::Format(char Letter) {
    if (Letter == 'F') {
        ChooseFont();
        return;
    }
    ToggleStyle(StyleOf(Letter));
}

void TxkDBRichEdit::ToggleStyle(fw::TFontStyle Style) {
    // The whole set is read, one member flipped and the set written back: toggling italic on bold
    // italic text leaves bold.
    fw::TFontStyles styles = SelAttributes()->Style();
    if (styles.Contains(Style))
        styles.Exclude(Style);
    else
        styles.Include(Style);
    SelAttributes()->SetStyle(styles);
    DataLink()->Edit();
    DataLink()->SetModified();
    Invalidate();
}

// The dialog starts with the selection's attributes, so accepting it unchanged writes the same
// values back. Cancelling touches neither the selection nor the record. The dialog is freed on
// both the normal and the exception path.
void TxkDBRichEdit::ChooseFont() {
    auto* dialog = new fw::TFontDialog(this);
    fw::TTextAttributes* selection = SelAttributes();
    fw::TFont* font = dialog->Font();
    font->SetName(selection->Name());
    font->SetColor(selection->Color());
    font->SetPitch(selection->Pitch());
    font->SetSize(selection->Size());
    font->SetStyle(selection->Style());
    font->SetHeight(selection->Height());
    try {
        if (dialog->Execute()) {
            selection->SetName(font->Name());
            selection->SetColor(font->Color());
            selection->SetPitch(font->Pitch());
            selection->SetSize(font->Size());
            selection->SetStyle(font->Style());
            selection->SetHeight(font->Height());
            DataLink()->Edit();
            DataLink()->SetModified();
        }
    } catch (...) {
        dialog->Free();
        throw;
    }
    dialog->Free();
}

// Takes the text from the field, since a copy may be painted for a record other than the one the
// edit holds.
std::string TxkDBRichEdit::CopyText() const {
    const fw::TField* field = Field();
    if (!field) return Text();
    if (!field->IsBlob()) return field->DisplayText();
    if (FAutoDisplay) return fw::AdjustLineBreaks(field->AsString());
    return "(" + field->DisplayLabel() + ")";
}

void TxkDBRichEdit::Dispatch(fw::TMessage& Message) {
    if (AnswerDataLink(Message)) return;
    switch (Message.Msg) {
    case fw::WM_PAINT:
        // A paint copy is drawn by the helper control into the device context passed in WParam,
        // and the edit's own painting is skipped.
        if (ControlState().Contains(fw::csPaintCopy)) {
            FPaintControl->SetText(CopyText());
            FPaintControl->PaintTo(reinterpret_cast<fw::HDC>(Message.WParam), 0, 0);
            return;
        }
        break;
    case fw::WM_LBUTTONDBLCLK:
        if (!FAutoDisplay) LoadText();
        break;
    case fw::WM_CUT:
    case fw::WM_PASTE:
        // Before loading, cut and paste are swallowed. Afterwards the edit must start before the
        // inherited handling, because only then does EditingChange lift the read-only state that
        // would block them.
        if (!FLoaded) return;
        DataLink()->Edit();
        break;
    default:
        break;
    }
    inherited::Dispatch(Message);
}

void TxkDBRichEdit::WndProc(fw::TMessage& Message) {
    // The copy painter is remade with the current size and font.
    if (Message.Msg == fw::WM_CREATE || Message.Msg == fw::WM_SIZE || Message.Msg == fw::WM_MOVE ||
        Message.Msg == fw::CM_FONTCHANGED)
        if (FPaintControl) FPaintControl->DestroyHandle();
    inherited::WndProc(Message);
}

} // namespace vantic

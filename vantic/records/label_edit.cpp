/*
 * Keeps a text label beside a data-aware edit by making it a sibling on the edit's parent. The
 * constructor creates the label without an owner and parks it on the edit; SetParent then moves it
 * to the real parent. Moves of the edit and changes of caption, position or offset all end in
 * AdjustStickyLabelPosition, which works out the label's bounds from the edit's top-left corner.
 * The label can be freed before the edit, so Notification clears the shared pointer and the other
 * methods test it before use.
 */
#include "vantic/records/label_edit.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBLabelEdit)

namespace {
// Forms holding generated edits are read at run time too.
const bool Registered = (fw::RegisterClasses({TxkDBLabelEdit::StaticClass()}), true);

// Both offsets are subtracted from the edit's corner, so 5 moves the label left and -3 moves it
// down. The constructor doesn't apply them; the member initializers in the header hold the same
// values and have to change with these.
constexpr int LeftXAdjust = 5;
constexpr int LeftYAdjust = -3;
} // namespace

TxkDBLabelEdit::TxkDBLabelEdit(fw::TComponent* AOwner) : TxkDBEdit(AOwner) {
    FLabel = new TxkText(nullptr);
    // Asks to be told when the label is freed by someone else, such as a parent taking down its
    // children. Without this FLabel would dangle and Destroy would free it twice.
    FLabel->FreeNotification(this);
    // A temporary home, since the edit has no parent of its own yet.
    FLabel->SetParent(this);
    FLabel->SetFocusControl(this);
    FLabel->SetAlignment(fw::taRightJustify);
    FLabel->setAutoSize(true);
    FLabel->SetCaption("DisplayLabel");
    FLabel->SetTextStyle(tsRaised);
    FLabel->SetTransparent(false);
    FLabel->SetEnabled(true);
}

void TxkDBLabelEdit::Destroy() {
    // The label has no owner to free it, so the edit does. It goes before the inherited teardown,
    // and its removal notice clears FLabel while this object can still receive it.
    if (FLabel) FLabel->Free();
    inherited::Destroy();
}

void TxkDBLabelEdit::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && AComponent == FLabel) FLabel = nullptr;
}

void TxkDBLabelEdit::SetParent(fw::TWinControl* AParent) {
    inherited::SetParent(AParent);
    const bool ownerGoing = Owner() && Owner()->ComponentState().Contains(fw::csDestroying);
    // With no parent to go to, the label returns to the edit instead of staying behind on the old
    // parent. While the owner is being destroyed it is left where it is.
    if (FLabel && !ownerGoing) FLabel->SetParent(AParent ? AParent : this);
}

std::string TxkDBLabelEdit::GetStickyLabelCaption() {
    return FLabel ? FLabel->Caption() : std::string();
}

TLabelPosition TxkDBLabelEdit::GetStickyLabelPosition() {
    return FLabelPosition;
}

void TxkDBLabelEdit::AdjustStickyLabelPosition(int X, int Y) {
    if (!FLabel) return;
    const int width = FLabel->Width();
    const int height = FLabel->Height();
    if (FLabelPosition == lpLeft) {
        FLabel->SetAlignment(fw::taRightJustify);
        // The label's right edge ends FLabelXAdjust pixels before the edit. For an edit at (100,
        // 50) and a label 60 wide with offsets 5 and -3, left is 100 - 5 - 60 = 35 and top is 50 +
        // 3 = 53.
        FLabel->SetBounds(X - FLabelXAdjust - width, Y - FLabelYAdjust, width, height);
    } else {
        FLabel->SetAlignment(fw::taLeftJustify);
        // The label's bottom edge meets the edit's top when the offset is 0: with Y = 50 and a
        // height of 13, top is 37.
        FLabel->SetBounds(X - FLabelXAdjust, Y - height - FLabelYAdjust, width, height);
    }
}

void TxkDBLabelEdit::SetStickyLabelCaption(const std::string& Value) {
    if (!FLabel) return;
    FLabel->SetCaption(Value);
    // The label sizes itself to its text, so a left-hand label has to be placed again to keep its
    // right edge fixed. Growing from 60 to 80 pixels moves its left side 20 pixels further left.
    PlaceLabel();
}

void TxkDBLabelEdit::SetStickyLabelPosition(TLabelPosition Value) {
    if (Value == FLabelPosition) return;
    FLabelPosition = Value;
    // A change of position replaces both offsets with that position's defaults, so custom offsets
    // must be set afterwards. Setting the same position again returns above and keeps them.
    FLabelXAdjust = Value == lpTop ? 0 : LeftXAdjust;
    FLabelYAdjust = Value == lpTop ? 0 : LeftYAdjust;
    PlaceLabel();
}

void TxkDBLabelEdit::SetXAdjust(int Value) {
    if (Value == FLabelXAdjust) return;
    FLabelXAdjust = Value;
    PlaceLabel();
}

void TxkDBLabelEdit::SetYAdjust(int Value) {
    if (Value == FLabelYAdjust) return;
    FLabelYAdjust = Value;
    PlaceLabel();
}

void TxkDBLabelEdit::WMMove(fw::TMessage& Message) {
    inherited::WMMove(Message);
    AdjustStickyLabelPosition(fw::LoWord(Message.LParam), fw::HiWord(Message.LParam));
}

void TxkDBLabelEdit::SetDataField(const std::string& Value) {
    inherited::SetDataField(Value);
    // The caption is looked up through the data source, so the source has to be set before the
    // field. Without a source or dataset the old caption stays.
    if (FKeepCaption || !DataSource() || !DataSource()->DataSet()) return;
    fw::TDataSet* dataSet = DataSource()->DataSet();
    SetStickyLabelCaption(dataSet->Active() ? dataSet->FieldByName(Value)->DisplayLabel() : Value);
}

void TxkDBLabelEdit::SetEnabled(bool Value) {
    if (FLabel) FLabel->SetEnabled(Value);
    inherited::SetEnabled(Value);
}

fw::TFont* TxkDBLabelEdit::LabelFont() const {
    // Null once the label is gone, so callers have to check; the other label getters return their
    // published default instead.
    return FLabel ? FLabel->Font() : nullptr;
}

void TxkDBLabelEdit::SetLabelFont(fw::TFont* Value) {
    if (FLabel) FLabel->SetFont(Value);
}

fw::TColor TxkDBLabelEdit::LabelHighlightColor() const {
    return FLabel ? FLabel->HighlightColor() : fw::clBtnHighlight;
}

void TxkDBLabelEdit::SetLabelHighlightColor(fw::TColor Value) {
    if (FLabel) FLabel->SetHighlightColor(Value);
}

fw::TColor TxkDBLabelEdit::LabelShadowColor() const {
    return FLabel ? FLabel->ShadowColor() : fw::clBtnShadow;
}

void TxkDBLabelEdit::SetLabelShadowColor(fw::TColor Value) {
    if (FLabel) FLabel->SetShadowColor(Value);
}

int TxkDBLabelEdit::LabelShadowOffset() const {
    return FLabel ? FLabel->TextOffset() : 1;
}

void TxkDBLabelEdit::SetLabelShadowOffset(int Value) {
    if (FLabel) FLabel->SetTextOffset(Value);
}

TTextStyle TxkDBLabelEdit::LabelTextStyle() const {
    return FLabel ? FLabel->TextStyle() : tsRaised;
}

void TxkDBLabelEdit::SetLabelTextStyle(TTextStyle Value) {
    if (FLabel) FLabel->SetTextStyle(Value);
}

int TxkDBLabelEdit::Rotation() const {
    return FLabel ? FLabel->Rotation() : 0;
}

void TxkDBLabelEdit::SetRotation(int Value) {
    if (FLabel) FLabel->SetRotation(Value);
}

void TxkDBLabelEdit::Published(fw::TPublisher<TxkDBLabelEdit>& P) {
    P.String("LabelCaption", &TxkDBLabelEdit::GetStickyLabelCaption, &TxkDBLabelEdit::SetStickyLabelCaption,
             "DisplayLabel");
    // Listed ahead of the offsets because setting the position resets them; values applied in this
    // order keep a custom offset.
    P.Enum("LabelPosition", &TxkDBLabelEdit::GetStickyLabelPosition, &TxkDBLabelEdit::SetStickyLabelPosition,
           lpLeft);
    P.Int("LabelXAdjust", &TxkDBLabelEdit::LabelXAdjust, &TxkDBLabelEdit::SetXAdjust, LeftXAdjust);
    P.Int("LabelYAdjust", &TxkDBLabelEdit::LabelYAdjust, &TxkDBLabelEdit::SetYAdjust, LeftYAdjust);
    P.Bool("KeepCaption", &TxkDBLabelEdit::KeepCaption, &TxkDBLabelEdit::SetKeepCaption, false);
    P.Object("LabelFont", &TxkDBLabelEdit::LabelFont, &TxkDBLabelEdit::SetLabelFont);
    P.Color("LabelHighlightColor", &TxkDBLabelEdit::LabelHighlightColor,
            &TxkDBLabelEdit::SetLabelHighlightColor, fw::clBtnHighlight);
    P.Color("LabelShadowColor", &TxkDBLabelEdit::LabelShadowColor, &TxkDBLabelEdit::SetLabelShadowColor,
            fw::clBtnShadow);
    P.Int("LabelShadowOffset", &TxkDBLabelEdit::LabelShadowOffset, &TxkDBLabelEdit::SetLabelShadowOffset, 1);
    P.Enum("LabelTextStyle", &TxkDBLabelEdit::LabelTextStyle, &TxkDBLabelEdit::SetLabelTextStyle, tsRaised);
    P.Int("Rotation", &TxkDBLabelEdit::Rotation, &TxkDBLabelEdit::SetRotation, 0);
}

} // namespace vantic

/*
 * Copies the field's display text into the label's caption each time the data link reports a
 * change. Data flows one way only: the link gets a callback for changed data and none for writing
 * back.
 */
#include "framework/dbctrls/db_text.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/dbctrls/field_control.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBText)

namespace {
const bool Registered = (RegisterClasses({TDBText::StaticClass()}), true);
}

void TDBText::Published(TPublisher<TDBText>& P) {
    P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    P.Enum("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, taLeftJustify);
    P.Bool("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize, false);
    // A color taken from the parent is not stored; ParentColor restores it.
    P.Color("Color", &TControl::Color, &TControl::SetColor, clWindow).StoredIf([](const TDBText& c) {
        return !c.ParentColor();
    });
    P.String("DataField", &TDBText::DataField, &TDBText::SetDataField, "");
    P.Component("DataSource", &TDBText::DataSource, &TDBText::SetDataSource);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Object("Font", &TControl::Font, &TControl::SetFont).StoredIf(&TControl::IsFontStored);
    P.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent, false);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Bool("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, false);
}

TDBText::TDBText(TComponent* AOwner)
    : TCustomLabel(AOwner), TFieldControl(
                                this, [this](TObject*) { DataChange(); }, nullptr, nullptr) {
    // The caption is the field's: the name given to the label is not shown.
    FControlStyle.Include(csReplicatable).Exclude(csSetCaption);
    // The label keeps its designed size while texts of different length pass through it, and an
    // ampersand in the data is shown as a character instead of underlining the next one.
    SetAutoSize(false);
    SetShowAccelChar(false);
}

void TDBText::Destroy() {
    // The link is released before the inherited teardown, so it cannot call DataChange on a label
    // being destroyed.
    ReleaseDataLink();
    inherited::Destroy();
}

// Without a field the label shows its name in the designer, where an empty one would be hard to
// find, and nothing at run time. Text left from an earlier field is thus cleared.
void TDBText::DataChange() {
    if (const TField* F = FDataLink->Field())
        SetCaption(F->DisplayText());
    else
        SetCaption(ComponentState().Contains(csDesigning) ? Name() : "");
}

void TDBText::Dispatch(TMessage& Message) {
    // The link's query is answered first; only messages it does not take go on to the label.
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

} // namespace fw

/*
 * Builds one row for describing a field: a panel with a name edit, a type combo box and spin edits
 * for length and decimals. The children are created with the panel but get their layout, limits
 * and starting values when the window handle is created. Their events are then routed to the row's
 * own events, which are looked up at each call and so may be assigned before or after that point.
 */
#include "vantic/tables/field_def.h"

#include "framework/core/class_impl.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkFieldDef)

namespace {

// A child's handler that runs the row's event with the row as Sender.
template <class... A> auto Forward(TxkFieldDef* Row, std::function<void(fw::TObject*, A...)>& RowEvent) {
    // The event is captured by reference, so the handler assigned at the time of the call is the
    // one that runs, and an empty one is skipped. It must therefore be a member of the row, not a
    // local, since the child keeps the reference.
    return [Row, &RowEvent](fw::TObject*, A... Args) {
        if (RowEvent) RowEvent(Row, std::forward<A>(Args)...);
    };
}

} // namespace

TxkFieldDef::TxkFieldDef(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), fldName(new fw::TEdit(this)), fldType(new fw::TComboBox(this)),
      fldLen(new TxkSpinEdit(this)), fldDec(new TxkSpinEdit(this)) {
    SetWidth(345);
    SetHeight(27);
    SetAlignment(ptaLeftJustify);
    SetCaption("");
    // The casts give the braced list a single element type, which the loop cannot deduce from
    // different classes.
    for (fw::TWinControl* child :
         {static_cast<fw::TWinControl*>(fldName), static_cast<fw::TWinControl*>(fldType),
          static_cast<fw::TWinControl*>(fldLen), static_cast<fw::TWinControl*>(fldDec)})
        child->SetParent(this);
    // These two match the defaults declared in Published, so a property left out of a stored form
    // keeps the same value.
    SetAlwaysOnTopDuringDrag(true);
    SetAllowDrag(false);
}

void TxkFieldDef::Published(fw::TPublisher<TxkFieldDef>& P) {
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    // The constructor sets ptaLeftJustify, not the default named here; without AlwaysStored a row
    // set to ptaCenter would be left out of the stored form and load as left-justified.
    P.Enum("Alignment", &TxkFieldDef::Alignment, &TxkFieldDef::SetAlignment, ptaCenter).AlwaysStored();
    P.Enum("BevelInner", &fw::TCustomPanel::BevelInner, &fw::TCustomPanel::SetBevelInner, fw::bvNone);
    P.Enum("BevelOuter", &fw::TCustomPanel::BevelOuter, &fw::TCustomPanel::SetBevelOuter, fw::bvRaised);
    P.Object("Font", &fw::TControl::Font, &fw::TControl::SetFont);
    P.Event("OnClick", &fw::TControl::OnClick);
    P.Bool("AllowDrag", &TxkFieldDef::AllowDrag, &TxkFieldDef::SetAllowDrag, false);
    P.Bool("AlwaysOnTopDuringDrag", &TxkFieldDef::AlwaysOnTopDuringDrag,
           &TxkFieldDef::SetAlwaysOnTopDuringDrag, true);
    P.String("fldNameText", &TxkFieldDef::fldNameText, &TxkFieldDef::SetfldNameText, "");
    P.String("fldTypeText", &TxkFieldDef::fldTypeText, &TxkFieldDef::SetfldTypeText, "");
    P.Object("fldTypeItems", &TxkFieldDef::fldTypeItems, &TxkFieldDef::SetfldTypeItems);
    P.Int("fldLenValue", &TxkFieldDef::fldLenValue, &TxkFieldDef::SetfldLenValue, 0).AlwaysStored();
    P.Bool("fldLenEnabled", &TxkFieldDef::fldLenEnabled, &TxkFieldDef::SetfldLenEnabled, false);
    P.Int("fldDecValue", &TxkFieldDef::fldDecValue, &TxkFieldDef::SetfldDecValue, 0).AlwaysStored();
    P.Bool("fldDecEnabled", &TxkFieldDef::fldDecEnabled, &TxkFieldDef::SetfldDecEnabled, false);
    P.Bool("fldDecVisible", &TxkFieldDef::fldDecVisible, &TxkFieldDef::SetfldDecVisible, true);
    P.Event("OnComponentDragging", &TxkFieldDef::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &TxkFieldDef::OnComponentPositionChanged);
}

void TxkFieldDef::WireEdit(fw::TCustomEdit* Child, fw::TNotifyEvent& Change, fw::TNotifyEvent& Click,
                           fw::TNotifyEvent& DblClick, fw::TNotifyEvent& Enter, fw::TNotifyEvent& Exit,
                           fw::TKeyEvent& KeyDown, fw::TKeyPressEvent& KeyPress, fw::TKeyEvent& KeyUp,
                           fw::TMouseEvent& MouseDown, fw::TMouseMoveEvent& MouseMove,
                           fw::TMouseEvent& MouseUp) {
    Child->OnChange = Forward(this, Change);
    Child->OnClick = Forward(this, Click);
    Child->OnDblClick = Forward(this, DblClick);
    Child->OnEnter = Forward(this, Enter);
    Child->OnExit = Forward(this, Exit);
    Child->OnKeyDown = Forward(this, KeyDown);
    Child->OnKeyPress = Forward(this, KeyPress);
    Child->OnKeyUp = Forward(this, KeyUp);
    Child->OnMouseDown = Forward(this, MouseDown);
    Child->OnMouseMove = Forward(this, MouseMove);
    Child->OnMouseUp = Forward(this, MouseUp);
}

void TxkFieldDef::CreateWindowHandle(const fw::TCreateParams& Params) {
    inherited::CreateWindowHandle(Params);
    // The children sit side by side: the name ends at 27 + 121 = 148 and the type starts at 149;
    // the decimals end at 293 + 48 = 341, inside the panel's initial width of 345.
    fldName->SetBounds(27, 2, 121, 21);
    fldName->SetTabOrder(0);
    static_cast<fw::TControl*>(fldType)->SetBounds(149, 2, 92, 21);
    fldType->SetTabOrder(1);
    fldType->SetItemHeight(13);
    fldType->SetSorted(true);
    // A drop-down list lets the user choose a listed type but not type another.
    fldType->SetStyle(fw::csDropDownList);
    fldType->SetText("");
    fldLen->SetBounds(243, 2, 48, 22);
    fldLen->SetTabOrder(2);
    fldLen->SetMinValue(1);
    fldLen->SetMaxValue(1024);
    // A recreated handle passes here again and puts length and decimals back to 0 and disabled.
    fldLen->SetValue(0);
    fldLen->SetEnabled(false);
    fldLen->SetColor(fw::clInactiveCaptionText);
    fldDec->SetBounds(293, 2, 48, 22);
    fldDec->SetTabOrder(3);
    fldDec->SetMinValue(0);
    fldDec->SetMaxValue(17);
    fldDec->SetValue(0);
    fldDec->SetEnabled(false);
    fldDec->SetColor(fw::clInactiveCaptionText);
    // Wired after the starting values, so on the first pass setting them raises none of the row's
    // change events.
    WireEdit(fldName, OnfldNameChange, OnfldNameClick, OnfldNameDblClick, OnfldNameEnter, OnfldNameExit,
             OnfldNameKeyDown, OnfldNameKeyPress, OnfldNameKeyUp, OnfldNameMouseDown, OnfldNameMouseMove,
             OnfldNameMouseUp);
    // The combo box does not go through WireEdit, which takes a custom edit; it is wired by hand,
    // without mouse events.
    fldType->OnChange = Forward(this, OnfldTypeChange);
    fldType->OnClick = Forward(this, OnfldTypeClick);
    fldType->OnDblClick = Forward(this, OnfldTypeDblClick);
    fldType->OnEnter = Forward(this, OnfldTypeEnter);
    fldType->OnExit = Forward(this, OnfldTypeExit);
    fldType->OnKeyDown = Forward(this, OnfldTypeKeyDown);
    fldType->OnKeyPress = Forward(this, OnfldTypeKeyPress);
    fldType->OnKeyUp = Forward(this, OnfldTypeKeyUp);
    WireEdit(fldLen, OnfldLenChange, OnfldLenClick, OnfldLenDblClick, OnfldLenEnter, OnfldLenExit,
             OnfldLenKeyDown, OnfldLenKeyPress, OnfldLenKeyUp, OnfldLenMouseDown, OnfldLenMouseMove,
             OnfldLenMouseUp);
    WireEdit(fldDec, OnfldDecChange, OnfldDecClick, OnfldDecDblClick, OnfldDecEnter, OnfldDecExit,
             OnfldDecKeyDown, OnfldDecKeyPress, OnfldDecKeyUp, OnfldDecMouseDown, OnfldDecMouseMove,
             OnfldDecMouseUp);
}

} // namespace vantic

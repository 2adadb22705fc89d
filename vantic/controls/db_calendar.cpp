/*
 * Ties a month calendar, month and year spin buttons and a typed date entry to one date field.
 * Dates come in from the record through DataChange and go back through UpdateData; in between,
 * picks, spins and typed dates change the inner calendar and mark the link modified. Every change
 * of the calendar's date arrives in CalendarChange, where FShowingField tells a date set by code
 * from one picked by the user. Only a user's pick asks for editing there, so code that moves the
 * calendar sets the flag first and updates the title itself.
 */
#include "vantic/controls/db_calendar.h"
#include "vantic/base/layout_publishing.h"

#include "framework/backends/backend.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/data/table.h"
#include "framework/graphics/resources.h"
#include "framework/stdctrls/published_controls.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBCalendar)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBCalendar::StaticClass()}), true);

constexpr std::size_t MaxTitleLength = 30;
// The top panel is this much higher than the title inside it.
constexpr int TitleFrame = 4;

void Exclude(fw::TControl* Control, fw::TControlStyleMember Member) {
    // The style set is read, changed and put back as a whole.
    fw::TControlStyle style = Control->ControlStyle();
    style.Exclude(Member);
    Control->SetControlStyle(style);
}

bool IsDateField(const fw::TField* Field) {
    return Field->DataType() == fw::ftDate || Field->DataType() == fw::ftDateTime;
}
} // namespace

TxkDBCalendar::TxkDBCalendar(fw::TComponent* AOwner) : TxkCustomPanel(AOwner), TxkFieldBinding(this) {
    SetWidth(229);
    SetHeight(130);
    FCalendar = new TxkCalendar(this);
    FCalendar->SetParent(this);
    // The calendar raises no OnChange from its own constructor, so this handler does not run
    // before the date entry it writes to exists.
    FCalendar->OnChange = [this](fw::TObject*) { CalendarChange(); };
    FCalendar->OnClick = [this](fw::TObject*) {
        if (OnClick) OnClick(this);
    };
    FCalendar->OnDblClick = [this](fw::TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
    FTopPanel = new TxkPanel(this);
    FTopPanel->SetParent(this);
    FTopPanel->SetHeight(29);
    FMonthSpin = new TxkSpinButton(this);
    FMonthSpin->SetParent(FTopPanel);
    FYearSpin = new TxkSpinButton(this);
    FYearSpin->SetParent(FTopPanel);
    FTitle = new TxkPanel(this);
    FTitle->SetParent(FTopPanel);
    FDateEdit = new fw::TEdit(this);
    FDateEdit->SetParent(FTitle);

    // The fixed places of the parts; applied once, so settings streamed later stay.
    FCalendar->SetBounds(2, 51, 230, FCalendar->Height());
    FCalendar->SetAlign(fw::alClient);
    FTopPanel->SetBounds(2, 2, FTopPanel->Width(), 29);
    FTopPanel->SetAlign(fw::alTop);
    FTopPanel->SetBevelInner(fw::bvLowered);
    FMonthSpin->SetBounds(2, 2, 20, FMonthSpin->Height());
    FMonthSpin->SetAlign(fw::alLeft);
    FMonthSpin->SetTabOrder(0);
    FYearSpin->SetBounds(208, 2, 20, FYearSpin->Height());
    FYearSpin->SetAlign(fw::alRight);
    FYearSpin->SetTabOrder(1);
    FTitle->SetBounds(22, 2, 182, FTitle->Height());
    FTitle->SetAlign(fw::alClient);
    FTitle->SetBevelInner(fw::bvLowered);
    FTitle->SetTextOffset(1);
    FDateEdit->SetTabOrder(0);
    // The entry starts hidden and with no size; TitleClick brings it up.
    DisableDateEdit();
    FDateEdit->SendToBack();

    FMonthSpin->OnDownClick = [this](fw::TObject*) { Spin(smMonthDown); };
    FMonthSpin->OnUpClick = [this](fw::TObject*) { Spin(smMonthUp); };
    FYearSpin->OnDownClick = [this](fw::TObject*) { Spin(smYearDown); };
    FYearSpin->OnUpClick = [this](fw::TObject*) { Spin(smYearUp); };
    FDateEdit->OnKeyDown = [this](fw::TObject*, fw::Word& Key, fw::TShiftState) { DateEditKeyDown(Key); };
    FDateEdit->OnExit = [this](fw::TObject*) { DisableDateEdit(); };

    fw::TFont* font = FTitle->Font();
    font->SetName("Arial");
    font->SetSize(12);
    font->SetStyle({fw::fsBold});
    font->SetColor(fw::clNavy);
    FTitleColor = fw::clNavy;
    FTitle->OnClick = [this](fw::TObject*) { TitleClick(); };
    // Needs both the calendar and the title; it also gives FDate its first value.
    UpdateCaption();

    FUseCurrentDate = true;
    BindAtDesignTime(AOwner);
    // In the designer a new control takes the first date or date-time field of its data set, if
    // there is one.
    if (ComponentState().Contains(fw::csDesigning) && DataLink()->DataSet()) {
        fw::TDataSet* dataSet = DataLink()->DataSet();
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            if (IsDateField(dataSet->Fields(i))) {
                SetDataField(dataSet->Fields(i)->FieldName());
                break;
            }
    }

    Exclude(this, fw::csAcceptsControls);
    Exclude(this, fw::csSetCaption);
    // Each part passes its mouse events to the panel, so pressing or dragging on a part counts as
    // doing so on the control.
    for (fw::TControl* child : std::initializer_list<fw::TControl*>{FCalendar, FTopPanel, FMonthSpin,
                                                                    FYearSpin, FTitle, FDateEdit}) {
        Exclude(child, fw::csAcceptsControls);
        RouteMouse(child);
    }
}

void TxkDBCalendar::Destroy() {
    // The link goes first, so that no data notice reaches a part already freed. The parts then go
    // in reverse order of creation, inner ones before the panels that hold them.
    ReleaseDataLink();
    for (fw::TControl* child :
         std::initializer_list<fw::TControl*>{FDateEdit, FTitle, FYearSpin, FMonthSpin, FTopPanel, FCalendar})
        child->Free();
    inherited::Destroy();
}

void TxkDBCalendar::RouteMouse(fw::TControl* Child) {
    Child->OnMouseDown = [this](fw::TObject*, fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
        MouseDown(Button, Shift, X, Y);
    };
    Child->OnMouseMove = [this](fw::TObject*, fw::TShiftState Shift, int X, int Y) {
        MouseMove(Shift, X, Y);
    };
    Child->OnMouseUp = [this](fw::TObject*, fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
        MouseUp(Button, Shift, X, Y);
    };
}

void TxkDBCalendar::CreateWindowHandle(const fw::TCreateParams& Params) {
    inherited::CreateWindowHandle(Params);
    // The arrows are loaded with the window, so they are set again whenever it is created anew.
    // Only the month button gets them; the year button keeps what it has.
    fw::TBitmap glyph;
    glyph.LoadFromResourceName(fw::HInstance, "XK_DOWNARROW");
    FMonthSpin->SetDownGlyph(&glyph);
    glyph.LoadFromResourceName(fw::HInstance, "XK_UPARROW");
    FMonthSpin->SetUpGlyph(&glyph);
}

void TxkDBCalendar::Loaded() {
    inherited::Loaded();
    BindingLoaded();
    // The streamed title font is known only now; EditingChange returns to this colour when editing
    // ends.
    FTitleColor = FTitle->Font()->Color();
}

void TxkDBCalendar::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    BindingNotification(AComponent, Operation);
}

void TxkDBCalendar::Dispatch(fw::TMessage& Message) {
    // The link's own query is answered here and goes no further; other messages take the normal
    // way.
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TxkDBCalendar::CMExit(fw::TMessage& Message) {
    // The record comes before the inherited exit handling, which does not run if this step raises
    // an exception.
    fw::UpdateRecordOnExit(DataLink(), this);
    inherited::CMExit(Message);
}

void TxkDBCalendar::CMFontChanged(fw::TMessage& Message) {
    inherited::CMFontChanged(Message);
    // Grey is the mark EditingChange puts on the title during editing. Remembering it as the
    // title's own colour would leave the title grey afterwards.
    if (FTitle->Font()->Color() != fw::clGrayText) FTitleColor = FTitle->Font()->Color();
}

std::string TxkDBCalendar::GetCaption() const {
    return ComponentState().Contains(fw::csDesigning) ? std::string() : FTitle->Caption();
}

void TxkDBCalendar::UpdateCaption() {
    // FDate is rebuilt from year, month and day, so it has no time of day. DataChange relies on
    // this call to have FDate current before it writes the field.
    FDate =
        fw::EncodeDate(fw::Word(FCalendar->Year()), fw::Word(FCalendar->Month()), fw::Word(FCalendar->Day()));
    FTitle->SetCaption(fw::FormatDateTime("mmmm yyyy", FDate).substr(0, MaxTitleLength));
}

// Only reports the state and never starts editing, so setting a date element from code leaves a
// browsed record in browse mode.
bool TxkDBCalendar::EditState() const {
    fw::TDataSet* dataSet = DataLink()->DataSet();
    return dataSet && dataSet->Active() &&
           (dataSet->State() == fw::dsEdit || dataSet->State() == fw::dsInsert);
}

bool TxkDBCalendar::CanChange() {
    // The order matters: without a data set the calendar moves freely, a record in editing needs
    // nothing more, and only otherwise is editing started, which can be refused.
    return !DataLink()->DataSet() || DataLink()->Editing() || DataLink()->Edit();
}

void TxkDBCalendar::ShowDate(fw::TDateTime Value) {
    // Tells CalendarChange that this is no user's pick. If it stayed set after an exception, later
    // picks would be shown but never marked for the record.
    FShowingField = true;
    try {
        FCalendar->SetCalendarDate(Value);
    } catch (...) {
        FShowingField = false;
        throw;
    }
    FShowingField = false;
}

void TxkDBCalendar::SetDateElement(int Index, int Value) {
    // A stream gives year, month and day one by one: a day the next month lacks waits as the 1st.
    const bool reading = ComponentState().Contains(fw::csLoading) && Index < 3;
    FShowingField = true;
    try {
        // With the calendar on the 31st, a streamed month 2 would otherwise make 31 February on
        // the way. The real day follows as the last of the three.
        if (reading) FCalendar->SetDay(1);
        FCalendar->SetDateElement(Index, Value);
    } catch (...) {
        FShowingField = false;
        throw;
    }
    FShowingField = false;
    UpdateCaption();
    // A change from code marks the record only if it is already being edited or inserted.
    if (EditState()) {
        FCalendar->Invalidate();
        DataLink()->SetModified();
    }
}

void TxkDBCalendar::SetDate(fw::TDateTime Value) {
    // ShowDate keeps CalendarChange from touching the title or the link, so both are done here.
    ShowDate(Value);
    UpdateCaption();
    FCalendar->Invalidate();
    DataLink()->SetModified();
}

void TxkDBCalendar::SetMonthYearHeight(int Value) {
    const int height = Height();
    // The title height of 25 gives a panel of 29, the height set in the constructor. The control's
    // own height is put back afterwards, so only the split between title and calendar changes.
    FTopPanel->SetHeight(Value + TitleFrame);
    SetHeight(height);
}

void TxkDBCalendar::CalendarChange() {
    if (!FShowingField) {
        // Taken before CanChange, which can replace the calendar's date with the field's.
        const fw::TDateTime picked = FCalendar->CalendarDate();
        // Editing reads the record again, which puts the field's date back on the calendar.
        if (!CanChange()) {
            fw::MessageBeep(0);
            DataLink()->Reset();
            return;
        }
        // Shown again under the flag, so that the nested change does not ask for editing a second
        // time.
        if (FCalendar->CalendarDate() != picked) ShowDate(picked);
    }
    if (OnChange) OnChange(this);
    FDateEdit->SetText(fw::DateToStr(FCalendar->CalendarDate()));
    // A date merely shown from a record must not mark that record as modified; code that sets the
    // flag updates the title when it is done.
    if (!FShowingField) {
        DataLink()->SetModified();
        UpdateCaption();
    }
}

void TxkDBCalendar::MoveDate(TSpinMove Move) {
    const bool down = Move == smMonthDown || Move == smYearDown;
    const int step = down ? -1 : 1;
    if (Move == smMonthDown || Move == smMonthUp) {
        const int edge = down ? 1 : 12;
        // December and January both have 31 days, so crossing the year keeps any day and needs no
        // detour. December going up becomes January of the same year first, then of the next.
        if (FCalendar->Month() == edge) {
            FCalendar->SetMonth(down ? 12 : 1);
            FCalendar->SetYear(FCalendar->Year() + step);
            return;
        }
    }
    auto apply = [&] {
        if (Move == smMonthDown || Move == smMonthUp)
            FCalendar->SetMonth(FCalendar->Month() + step);
        else
            FCalendar->SetYear(FCalendar->Year() + step);
    };
    // Days up to the 28th exist in every month, so one step is enough.
    if (FCalendar->Day() <= 28) {
        apply();
        return;
    }
    // A day the target month lacks is ignored, so the move lands on the 1st.
    const int day = FCalendar->Day();
    // The 1st exists in every month, so no impossible date arises on the way. 31 May going up
    // passes 1 May and 1 June, and SetDay(31) is then ignored; TxkCalendar::NextMonth would give
    // 30 June instead.
    FCalendar->SetDay(1);
    apply();
    FCalendar->SetDay(day);
}

void TxkDBCalendar::Spin(TSpinMove Move) {
    if (DataLink()->DataSet()) {
        // Editing has to start before the move, because reading the record again would undo a move
        // already made.
        if (!CanChange()) {
            fw::MessageBeep(0);
            return;
        }
        DataLink()->SetModified();
    }
    // A move can take several steps, each raising OnChange through CalendarChange. The flag keeps
    // those steps from asking for editing or updating the title; that follows once, below.
    FShowingField = true;
    try {
        MoveDate(Move);
    } catch (...) {
        FShowingField = false;
        throw;
    }
    FShowingField = false;
    // Indexed by the move, so the order here must match the values of TSpinMove.
    const fw::TNotifyEvent* events[] = {&OnSpinMonthDownClick, &OnSpinMonthUpClick, &OnSpinYearDownClick,
                                        &OnSpinYearUpClick};
    if (*events[Move]) (*events[Move])(this);
    UpdateCaption();
    FCalendar->Invalidate();
    DataLink()->SetModified();
}

void TxkDBCalendar::TitleClick() {
    // Unlike CanChange, a missing data set is not enough here: the entry opens only when editing
    // is on or can be started, as DateEditKeyDown acts only while the link is editing.
    if (DataLink()->Editing() || DataLink()->Edit()) EnableDateEdit();
}

void TxkDBCalendar::EnableDateEdit() {
    FDateEdit->SetText(fw::DateToStr(FCalendar->CalendarDate()));
    FDateEdit->SetAlign(fw::alClient);
    FDateEdit->SetEnabled(true);
    FDateEdit->SetVisible(true);
    // Focus comes last, since a hidden or disabled control cannot take it.
    if (FDateEdit->CanFocus()) FDateEdit->SetFocus();
}

void TxkDBCalendar::DisableDateEdit() {
    // Asked first, because hiding the entry takes its focus away. The alignment goes before the
    // size, as an entry still aligned to the client area would be stretched over the title again.
    const bool hadFocus = FDateEdit->Focused();
    FDateEdit->SetAlign(fw::alNone);
    FDateEdit->SetBounds(FDateEdit->Left(), FDateEdit->Top(), 0, 0);
    FDateEdit->SetVisible(false);
    FDateEdit->SetEnabled(false);
    // Keeps the focus inside the control after Enter or Escape; if the user has already gone
    // elsewhere, it is left there.
    if (hadFocus && FCalendar->CanFocus()) FCalendar->SetFocus();
}

void TxkDBCalendar::DateEditKeyDown(fw::Word& Key) {
    if (!DataLink()->Editing()) return;
    if (Key == fw::VK_RETURN) {
        // Clearing the key keeps it from being handled further. Text that is no date leaves the
        // entry open for correction.
        Key = 0;
        fw::TDateTime typed = 0;
        if (!fw::TryStrToDate(FDateEdit->Text(), typed)) {
            fw::MessageBeep(0);
            return;
        }
        SetDate(typed);
        DisableDateEdit();
    } else if (Key == fw::VK_ESCAPE) {
        // The typed text is dropped without being read; EnableDateEdit fills the entry afresh next
        // time.
        Key = 0;
        if (fw::Is<fw::TTable>(DataLink()->DataSet())) DataLink()->Reset();
        DisableDateEdit();
    }
}

void TxkDBCalendar::DataChange(fw::TObject*) {
    fw::TDataSet* dataSet = DataLink()->DataSet();
    fw::TField* field = Field();
    if (!dataSet || !dataSet->Active() || !field) return;
    const fw::TDataSetState state = dataSet->State();
    // A date-time of 0 counts as empty, just like null.
    const bool empty = field->IsNull() || field->AsDateTime() == 0;
    const bool useCalendar = FUseCurrentDate && (state == fw::dsBrowse || state == fw::dsInsert) && empty;
    // An empty field in a browsed or new record leaves the calendar on its present date. In other
    // states, or with UseCurrentDate off, the field's own value is shown even when empty.
    ShowDate(useCalendar ? FCalendar->CalendarDate() : field->AsDateTime());
    UpdateCaption();
    FCalendar->Invalidate();
    // Only a new record takes the calendar's date as its value; other records keep an empty date.
    // It is written at once: the link clears its modified mark as this notice ends.
    if (useCalendar && state == fw::dsInsert && DataLink()->CanModify()) field->SetAsDateTime(FDate);
}

void TxkDBCalendar::UpdateData(fw::TObject*) {
    // Read again from the calendar, so the field gets a date without a time of day, even a
    // date-time field.
    FDate =
        fw::EncodeDate(fw::Word(FCalendar->Year()), fw::Word(FCalendar->Month()), fw::Word(FCalendar->Day()));
    Field()->SetAsDateTime(FDate);
    DisableDateEdit();
}

void TxkDBCalendar::EditingChange(fw::TObject*) {
    FTitle->Font()->SetColor(DataLink()->Editing() ? fw::clGrayText : FTitleColor);
}

void TxkDBCalendar::Published(fw::TPublisher<TxkDBCalendar>& P) {
    using C = TxkDBCalendar;
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    P.Enum("BorderStyle", &fw::TCustomPanel::BorderStyle, &fw::TCustomPanel::SetBorderStyle, fw::bsNone);
    P.Int("BorderWidth", &fw::TCustomPanel::BorderWidth, &fw::TCustomPanel::SetBorderWidth, 0);
    // Stored only when the control does not take the setting from its parent.
    P.Bool("Ctl3D", &fw::TWinControl::Ctl3D, &fw::TWinControl::SetCtl3D, true).StoredIf([](const C& c) {
        return !c.ParentCtl3D();
    });
    P.Bool("Enabled", &fw::TControl::Enabled, &fw::TControl::SetEnabled, true);
    P.Bool("Locked", &fw::TCustomPanel::Locked, &fw::TCustomPanel::SetLocked, false);
    P.Bool("ParentShowHint", &fw::TControl::ParentShowHint, &fw::TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &fw::TControl::PopupMenu, &fw::TControl::SetPopupMenu);
    P.Bool("ShowHint", &fw::TControl::ShowHint, &fw::TControl::SetShowHint, false);
    P.Int("TabOrder", &fw::TWinControl::TabOrder, &fw::TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &fw::TWinControl::TabStop, &fw::TWinControl::SetTabStop, false);
    P.Bool("Visible", &fw::TControl::Visible, &fw::TControl::SetVisible, true);
    P.Component("DataSource", &C::DataSource, &C::SetDataSource);
    P.String("DataField", &C::DataField, &C::SetDataField, "");
    // Day has to stay after Year and Month: while loading, setting either of those puts the day
    // back to the 1st.
    P.Int("Year", fw::Indexed(1, &C::GetDateElement, &C::SetDateElement), 0).AlwaysStored();
    P.Int("Month", fw::Indexed(2, &C::GetDateElement, &C::SetDateElement), 0).AlwaysStored();
    P.Int("Day", fw::Indexed(3, &C::GetDateElement, &C::SetDateElement), 0).AlwaysStored();
    P.Int("StartOfWeek", &C::StartOfWeek, &C::SetStartOfWeek, 0).AlwaysStored();
    P.Bool("UseCurrentDate", &C::UseCurrentDate, &C::SetUseCurrentDate, true);
    // There is no setter, so the title text can be read but not assigned; in the designer it reads
    // as empty.
    P.String("Caption", &C::GetCaption, nullptr, "").NoDefault();
    P.Color("CalendarColor", &C::CalendarColor, &C::SetCalendarColor, fw::clWindow);
    P.Object("CalendarFont", &C::CalendarFont, &C::SetCalendarFont);
    P.Int("CalendarGridLineWidth", &C::CalendarGridLineWidth, &C::SetCalendarGridLineWidth, 1);
    P.Int("MonthYearHeight", &C::MonthYearHeight, &C::SetMonthYearHeight, 25);
    P.Color("MonthYearColor", &C::MonthYearColor, &C::SetMonthYearColor, fw::clBtnFace);
    P.Object("MonthYearFont", &C::MonthYearFont, &C::SetMonthYearFont);
    P.Enum("MonthYearBevelInner", &C::MonthYearBevelInner, &C::SetMonthYearBevelInner, fw::bvLowered);
    P.Enum("MonthYearBevelOuter", &C::MonthYearBevelOuter, &C::SetMonthYearBevelOuter, fw::bvRaised);
    P.Int("MonthYearBevelWidth", &C::MonthYearBevelWidth, &C::SetMonthYearBevelWidth, 1);
    P.Color("MonthYearHighlightColor", &C::MonthYearHighlightColor, &C::SetMonthYearHighlightColor,
            fw::clBtnHighlight);
    P.Color("MonthYearShadowColor", &C::MonthYearShadowColor, &C::SetMonthYearShadowColor, fw::clBtnShadow);
    P.Int("MonthYearOffset", &C::MonthYearOffset, &C::SetMonthYearOffset, 1);
    P.Enum("MonthYearTextStyle", &C::MonthYearTextStyle, &C::SetMonthYearTextStyle, tsRaised);
    P.Event("OnChange", &C::OnChange);
    P.Event("OnClick", &fw::TControl::OnClick);
    P.Event("OnDblClick", &fw::TControl::OnDblClick);
    P.Event("OnSpinMonthDownClick", &C::OnSpinMonthDownClick);
    P.Event("OnSpinMonthUpClick", &C::OnSpinMonthUpClick);
    P.Event("OnSpinYearDownClick", &C::OnSpinYearDownClick);
    P.Event("OnSpinYearUpClick", &C::OnSpinYearUpClick);
    PublishWindowedLayout(P);
}

} // namespace vantic

// TxkDBCalendar: a month calendar on a date field. A title bar (a month spin button, the month
// and year, a year spin button) stands over the month grid. Spinning or picking a day asks the
// dataset to edit first and leaves the date alone when it cannot; clicking the title while the
// record can be edited shows a box where a date can be typed (Enter applies a valid one, Esc
// discards it).
#pragma once

#include "framework/stdctrls/edit.h"
#include "vantic/base/field_binding.h"
#include "vantic/base/panel.h"
#include "vantic/controls/calendar.h"
#include "vantic/controls/spin_button.h"

namespace vantic {

class TxkDBCalendar : public TxkCustomPanel, public TxkFieldBinding {
    FW_CLASS(TxkDBCalendar, TxkCustomPanel)

public:
    // Created in the form designer on a form, it binds to the form's first data source and its
    // first date field.
    explicit TxkDBCalendar(fw::TComponent* AOwner);
    void Destroy() override;

    fw::TDateTime GetDate() const { return FCalendar->CalendarDate(); }
    void SetDate(fw::TDateTime Value);
    bool IsLeapYear(int AYear) { return FCalendar->IsLeapYear(AYear); }
    // The days of the month, February at 29 in leap years.
    int xkLastDay(int AYear, int AMonth) { return FCalendar->DaysPerMonth(AYear, AMonth); }

    // Year (1), month (2) or day (3) of the calendar.
    int GetDateElement(int Index) const { return FCalendar->GetDateElement(Index); }
    void SetDateElement(int Index, int Value);
    int Year() const { return GetDateElement(1); }
    int Month() const { return GetDateElement(2); }
    int Day() const { return GetDateElement(3); }
    TDayOfWeek StartOfWeek() const { return FCalendar->StartOfWeek(); }
    void SetStartOfWeek(TDayOfWeek Value) { FCalendar->SetStartOfWeek(Value); }
    bool UseCurrentDate() const { return FUseCurrentDate; }
    void SetUseCurrentDate(bool Value) { FUseCurrentDate = Value; }
    // The title at run time; empty while designing.
    std::string GetCaption() const;

    fw::TColor CalendarColor() const { return FCalendar->Color(); }
    void SetCalendarColor(fw::TColor Value) { FCalendar->SetColor(Value); }
    fw::TFont* CalendarFont() const { return FCalendar->Font(); }
    void SetCalendarFont(fw::TFont* Value) { FCalendar->SetFont(Value); }
    int CalendarGridLineWidth() const { return FCalendar->GridLineWidth(); }
    void SetCalendarGridLineWidth(int Value) { FCalendar->SetGridLineWidth(Value); }
    int MonthYearHeight() const { return FTitle->Height(); }
    void SetMonthYearHeight(int Value);
    fw::TColor MonthYearColor() const { return FTitle->Color(); }
    void SetMonthYearColor(fw::TColor Value) { FTitle->SetColor(Value); }
    fw::TFont* MonthYearFont() const { return FTitle->Font(); }
    void SetMonthYearFont(fw::TFont* Value) { FTitle->SetFont(Value); }
    fw::TPanelBevel MonthYearBevelInner() const { return FTitle->BevelInner(); }
    void SetMonthYearBevelInner(fw::TPanelBevel Value) { FTitle->SetBevelInner(Value); }
    fw::TPanelBevel MonthYearBevelOuter() const { return FTitle->BevelOuter(); }
    void SetMonthYearBevelOuter(fw::TPanelBevel Value) { FTitle->SetBevelOuter(Value); }
    int MonthYearBevelWidth() const { return FTitle->BevelWidth(); }
    void SetMonthYearBevelWidth(int Value) { FTitle->SetBevelWidth(Value); }
    fw::TColor MonthYearHighlightColor() const { return FTitle->HighlightColor(); }
    void SetMonthYearHighlightColor(fw::TColor Value) { FTitle->SetHighlightColor(Value); }
    fw::TColor MonthYearShadowColor() const { return FTitle->ShadowColor(); }
    void SetMonthYearShadowColor(fw::TColor Value) { FTitle->SetShadowColor(Value); }
    int MonthYearOffset() const { return FTitle->TextOffset(); }
    void SetMonthYearOffset(int Value) { FTitle->SetTextOffset(Value); }
    TTextStyle MonthYearTextStyle() const { return FTitle->TextStyle(); }
    void SetMonthYearTextStyle(TTextStyle Value) { FTitle->SetTextStyle(Value); }

    // Shows the date box over the title, with the date as text, and gives it the focus.
    void EnableDateEdit();
    void DisableDateEdit();

    TxkCalendar* Calendar() const { return FCalendar; }
    TxkSpinButton* MonthSpin() const { return FMonthSpin; }
    TxkSpinButton* YearSpin() const { return FYearSpin; }
    TxkPanel* Title() const { return FTitle; }
    fw::TEdit* DateEdit() const { return FDateEdit; }

    fw::TNotifyEvent OnChange;
    fw::TNotifyEvent OnSpinMonthDownClick;
    fw::TNotifyEvent OnSpinMonthUpClick;
    fw::TNotifyEvent OnSpinYearDownClick;
    fw::TNotifyEvent OnSpinYearUpClick;

    static void Published(fw::TPublisher<TxkDBCalendar>& P);

protected:
    ~TxkDBCalendar() override = default;
    void Loaded() override;
    void CreateWindowHandle(const fw::TCreateParams& Params) override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
    void CMExit(fw::TMessage& Message) override;
    void CMFontChanged(fw::TMessage& Message) override;
    void DataChange(fw::TObject* Sender) override;
    void UpdateData(fw::TObject* Sender) override;
    void EditingChange(fw::TObject* Sender) override;

private:
    enum TSpinMove {
        smMonthDown,
        smMonthUp,
        smYearDown,
        smYearUp
    };

    // The title from the calendar's date.
    void UpdateCaption();
    void CalendarChange();
    void Spin(TSpinMove Move);
    void MoveDate(TSpinMove Move);
    void TitleClick();
    void DateEditKeyDown(fw::Word& Key);
    // Whether the record takes a change now: unbound, or the dataset edits.
    bool CanChange();
    bool EditState() const;
    // Shows Value on the calendar without it counting as the user's change.
    void ShowDate(fw::TDateTime Value);
    void RouteMouse(fw::TControl* Child);

    TxkCalendar* FCalendar;
    TxkPanel* FTopPanel;
    TxkSpinButton* FMonthSpin;
    TxkSpinButton* FYearSpin;
    TxkPanel* FTitle;
    fw::TEdit* FDateEdit;
    fw::TDateTime FDate = 0;
    fw::TColor FTitleColor = fw::clNavy;
    bool FUseCurrentDate = true;
    bool FShowingField = false;
};

} // namespace vantic

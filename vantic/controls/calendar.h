// TxkCalendar: a month drawn as a 7 x 7 grid, a header row of short day names and six week rows
// holding the days of the date's month only. The first column's weekday is StartOfWeek; day 1
// always lies in the first week row. Empty cells and the header never become current, so the
// selection is always a day of the month.
#pragma once

#include "framework/core/datetime.h"
#include "framework/grids/custom_grid.h"

namespace vantic {

// A weekday in the locale's day-name order, 0 being the first short day name (Sunday).
using TDayOfWeek = int;

class TxkCalendar : public fw::TCustomGrid {
    FW_CLASS(TxkCalendar, fw::TCustomGrid)

public:
    explicit TxkCalendar(fw::TComponent* AOwner);

    virtual int DaysPerMonth(int AYear, int AMonth);
    virtual int DaysThisMonth();
    virtual bool IsLeapYear(int AYear);
    // Puts the current cell on the date's day.
    virtual void UpdateCalendar();

    // Each move keeps the day, or takes the month's last one when the day is past its end.
    void PrevMonth();
    void NextMonth();
    // 29 February becomes the 28th first.
    void PrevYear();
    void NextYear();

    fw::TDateTime CalendarDate() const { return FDate; }
    void SetCalendarDate(fw::TDateTime Value);
    // Year (1), month (2) or day (3) of the date; -1 for any other element.
    int GetDateElement(int Index) const;
    // Ignores values below 1, a month above 12, a day past the month's end and the current value.
    void SetDateElement(int Index, int Value);
    int Year() const { return GetDateElement(1); }
    void SetYear(int Value) { SetDateElement(1, Value); }
    int Month() const { return GetDateElement(2); }
    void SetMonth(int Value) { SetDateElement(2, Value); }
    int Day() const { return GetDateElement(3); }
    void SetDay(int Value) { SetDateElement(3, Value); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TDayOfWeek StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeek Value);
    bool UseCurrentDate() const { return FUseCurrentDate; }
    void SetUseCurrentDate(bool Value);
    using fw::TCustomGrid::CellRect;
    // A day name in the header row, a day number in a week row, or empty.
    std::string GetCellText(int ACol, int ARow);
    // The day shown in a week row's cell is MonthOffset + column + (row - 1) x 7.
    int MonthOffset() const { return FMonthOffset; }

    fw::TNotifyEvent OnChange;

    static void Published(fw::TPublisher<TxkCalendar>& P);

protected:
    ~TxkCalendar() override = default;
    void DrawCell(int ACol, int ARow, const fw::TRect& ARect, fw::TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    virtual void Change();
    void Click() override;
    void WMSize(fw::TMessage& Message) override;

private:
    // The date with the day put on the given month, or that month's last day.
    static fw::TDateTime OnMonth(fw::TDateTime MonthDay, fw::Word Day);

    fw::TDateTime FDate = 0;
    int FMonthOffset = 0;
    bool FUpdating = false;
    bool FReadOnly = false;
    TDayOfWeek FStartOfWeek = 0;
    bool FUseCurrentDate = true;
};

} // namespace vantic

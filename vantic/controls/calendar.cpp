/*
 * Turns one date into the cells of a month grid, and a click on a cell back into a date. FDate is
 * the source of it all: whatever changes it then runs UpdateCalendar, which works out FMonthOffset
 * and moves the current cell. Drawing, selection and clicks read the cells through GetCellText,
 * which needs an offset that matches FDate. Changes by element, by month or year moves and by
 * SetCalendarDate end in OnChange; a new StartOfWeek or a switch to the current date redraws
 * without it.
 */
#include "vantic/controls/calendar.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/grids/draw_grid.h"

#include <algorithm>
#include <string>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCalendar)

namespace {
// The comma expression registers the class while the program's statics are initialised; the bool
// only gives the call a place to run.
const bool Registered = (fw::RegisterClasses({TxkCalendar::StaticClass()}), true);

constexpr int DaysPerWeek = 7;
} // namespace

TxkCalendar::TxkCalendar(fw::TComponent* AOwner) : fw::TCustomGrid(AOwner) {
    FUseCurrentDate = true;
    SetFixedCols(0);
    SetFixedRows(1);
    SetColCount(DaysPerWeek);
    // One header row and six week rows: a 31-day month starting in the last column shows 1 day in
    // the first week row, 28 in the next four and 2 in the sixth.
    SetRowCount(DaysPerWeek);
    SetScrollBars(fw::ssNone);
    fw::TGridOptions options = Options();
    options.Exclude(fw::goRangeSelect);
    options.Include(fw::goDrawFocusSelected);
    SetOptions(options);
    FDate = fw::Date();
    UpdateCalendar();
}

bool TxkCalendar::IsLeapYear(int AYear) {
    return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

int TxkCalendar::DaysPerMonth(int AYear, int AMonth) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // AMonth has to be 1 to 12, since it indexes the table directly.
    return AMonth == 2 && IsLeapYear(AYear) ? 29 : Days[AMonth - 1];
}

int TxkCalendar::DaysThisMonth() {
    return DaysPerMonth(Year(), Month());
}

int TxkCalendar::GetDateElement(int Index) const {
    fw::Word year = 0, month = 0, day = 0;
    fw::DecodeDate(FDate, year, month, day);
    switch (Index) {
    case 1:
        return year;
    case 2:
        return month;
    case 3:
        return day;
    default:
        return -1;
    }
}

void TxkCalendar::SetDateElement(int Index, int Value) {
    if (Value < 1 || (Index == 2 && Value > 12) || (Index == 3 && Value > DaysThisMonth())) return;
    if (Value == GetDateElement(Index)) return;
    int parts[] = {Year(), Month(), Day()};
    parts[Index - 1] = Value;
    // Encoding from the three parts drops a time of day that FDate may have held.
    FDate = fw::EncodeDate(fw::Word(parts[0]), fw::Word(parts[1]), fw::Word(parts[2]));
    FUseCurrentDate = false;
    UpdateCalendar();
    Change();
}

// Unlike SetDateElement, this keeps a time of day, leaves FUseCurrentDate as it is and raises
// OnChange even when the date is the same.
void TxkCalendar::SetCalendarDate(fw::TDateTime Value) {
    FDate = Value;
    UpdateCalendar();
    Change();
}

void TxkCalendar::SetStartOfWeek(TDayOfWeek Value) {
    if (Value == FStartOfWeek) return;
    FStartOfWeek = Value;
    UpdateCalendar();
}

void TxkCalendar::SetUseCurrentDate(bool Value) {
    if (Value == FUseCurrentDate) return;
    FUseCurrentDate = Value;
    if (!Value) return;
    FDate = fw::Date();
    UpdateCalendar();
}

void TxkCalendar::UpdateCalendar() {
    // While this is set SelectCell lets a read-only calendar move its current cell. It must be
    // cleared on an exception too, or read-only would stop working.
    FUpdating = true;
    try {
        fw::Word year = 0, month = 0, day = 0;
        fw::DecodeDate(FDate, year, month, day);
        const int firstDay = fw::DayOfWeek(fw::EncodeDate(year, month, 1));
        // DayOfWeek counts from 1, so this is one more than the real column, with 0 standing for
        // the last. With weeks from Sunday, a month starting on Wednesday gives 4 and offset -2,
        // and column 3 of the first week shows -2 + 3 = 1.
        const int column = (firstDay - FStartOfWeek + DaysPerWeek) % DaysPerWeek;
        FMonthOffset = column == 0 ? -5 : 2 - column;
        // The inverse of GetCellText's formula: with offset -2, day 15 is cell 17, so column 3 and
        // row 3.
        const int cell = day - FMonthOffset;
        MoveColRow(cell % DaysPerWeek, cell / DaysPerWeek + 1, false, false);
        Invalidate();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

std::string TxkCalendar::GetCellText(int ACol, int ARow) {
    if (ARow == 0) return fw::FormatSettings().ShortDayNames[(ACol + FStartOfWeek) % DaysPerWeek];
    const int day = FMonthOffset + ACol + (ARow - 1) * DaysPerWeek;
    if (day < 1 || day > DaysThisMonth()) return {};
    return std::to_string(day);
}

void TxkCalendar::DrawCell(int ACol, int ARow, const fw::TRect& ARect, fw::TGridDrawState) {
    const std::string text = GetCellText(ACol, ARow);
    fw::TCanvas* canvas = Canvas();
    const int x = ARect.Left + (ARect.Width() - canvas->TextWidth(text)) / 2;
    const int y = ARect.Top + (ARect.Height() - canvas->TextHeight(text)) / 2;
    canvas->TextRect(ARect, x, y, text);
}

bool TxkCalendar::SelectCell(int ACol, int ARow) {
    if ((!FUpdating && FReadOnly) || GetCellText(ACol, ARow).empty()) return false;
    return inherited::SelectCell(ACol, ARow);
}

void TxkCalendar::Change() {
    if (OnChange) OnChange(this);
}

void TxkCalendar::Click() {
    inherited::Click();
    // In a read-only calendar the click cannot move the current cell, so this reads the day
    // already set and SetDay ignores it.
    const std::string text = GetCellText(Col(), Row());
    if (!text.empty()) SetDay(std::stoi(text));
}

void TxkCalendar::WMSize(fw::TMessage& Message) {
    inherited::WMSize(Message);
    // Seven cells have six lines between them. A client width of 229 with lines of 1 gives (229 -
    // 6) / 7 = 31, and the 6 pixels left over stay unused.
    const int lines = 6 * GridLineWidth();
    SetDefaultColWidth((ClientWidth() - lines) / DaysPerWeek);
    SetDefaultRowHeight((ClientHeight() - lines) / DaysPerWeek);
}

fw::TDateTime TxkCalendar::OnMonth(fw::TDateTime MonthDay, fw::Word Day) {
    fw::Word year = 0, month = 0, day = 0;
    fw::DecodeDate(MonthDay, year, month, day);
    return fw::EncodeDate(year, month, std::min(Day, fw::DaysInAMonth(year, month)));
}

void TxkCalendar::NextMonth() {
    const int year = Year(), month = Month();
    const fw::TDateTime lastDay =
        fw::EncodeDate(fw::Word(year), fw::Word(month), fw::Word(DaysPerMonth(year, month)));
    // The day after the month's last is the 1st of the next, across a year's end too; OnMonth then
    // turns 31 January into 28 or 29 February.
    SetCalendarDate(OnMonth(lastDay + 1, fw::Word(Day())));
}

void TxkCalendar::PrevMonth() {
    const fw::TDateTime firstDay = fw::EncodeDate(fw::Word(Year()), fw::Word(Month()), 1);
    SetCalendarDate(OnMonth(firstDay - 1, fw::Word(Day())));
}

void TxkCalendar::NextYear() {
    // The years on both sides of a leap year are never leap years, so the 29th cannot be kept.
    const int day = Month() == 2 && Day() == 29 ? 28 : Day();
    SetCalendarDate(fw::EncodeDate(fw::Word(Year() + 1), fw::Word(Month()), fw::Word(day)));
}

void TxkCalendar::PrevYear() {
    const int day = Month() == 2 && Day() == 29 ? 28 : Day();
    SetCalendarDate(fw::EncodeDate(fw::Word(Year() - 1), fw::Word(Month()), fw::Word(day)));
}

void TxkCalendar::Published(fw::TPublisher<TxkCalendar>& P) {
    using C = TxkCalendar;
    fw::PublishWinControl(P, fw::clWindow, true);
    P.Enum("BorderStyle", &fw::TCustomGrid::BorderStyle, &fw::TCustomGrid::SetBorderStyle, fw::bsSingle);
    P.Int("GridLineWidth", &fw::TCustomGrid::GridLineWidth, &fw::TCustomGrid::SetGridLineWidth, 1);
    P.Int("Year", fw::Indexed(1, &C::GetDateElement, &C::SetDateElement), 0).NeverStored();
    P.Int("Month", fw::Indexed(2, &C::GetDateElement, &C::SetDateElement), 0).NeverStored();
    P.Int("Day", fw::Indexed(3, &C::GetDateElement, &C::SetDateElement), 0).NeverStored();
    P.Bool("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
    P.Int("StartOfWeek", &C::StartOfWeek, &C::SetStartOfWeek, 0).AlwaysStored();
    P.Bool("UseCurrentDate", &C::UseCurrentDate, &C::SetUseCurrentDate, true);
    P.Event("OnChange", &C::OnChange);
}

} // namespace vantic

// The month grid: where the days fall by first weekday and month length, the moves by month and
// year at month ends and leap days, the date elements' rules and what the user may select.
#include "vantic/controls/calendar.h"

#include "framework/core/clock.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

class Calendar : public LayoutTest {
protected:
    Calendar() { Grid = Place<TxkCalendar>("Grid", fw::Rect(10, 10, 240, 150)); }
    void Show(int Year, int Month, int Day) {
        Grid->SetCalendarDate(fw::EncodeDate(fw::Word(Year), fw::Word(Month), fw::Word(Day)));
    }
    std::string Date() const { return fw::FormatDateTime("yyyy-mm-dd", Grid->CalendarDate()); }
    void ClickCell(int Col, int Row) {
        const fw::TRect r = Grid->CellRect(Col, Row);
        const fw::TPoint p = Grid->ClientToTopLevel({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        Driver.MouseDown(Form, p.X, p.Y);
        Driver.MouseUp(Form, p.X, p.Y);
    }

    TxkCalendar* Grid;
};

TEST_F(Calendar, LayoutsByFirstWeekdayAndMonthLength) {
    const struct {
        TDayOfWeek StartOfWeek;
        int Year, Month;
        int Offset;
        fw::TPoint First, Last; // the cells of day 1 and of the month's last day
    } cases[] = {
        {0, 2023, 1, 1, {0, 1}, {2, 5}},   // begins on a Sunday
        {0, 2022, 10, -5, {6, 1}, {1, 6}}, // a Saturday: 31 days reach row 6
        {1, 2023, 1, -5, {6, 1}, {1, 6}},  // a Sunday in a week from Monday
        {0, 2015, 2, 1, {0, 1}, {6, 4}},   // 28 days from a Sunday fill four rows
        {0, 2020, 2, -5, {6, 1}, {6, 5}},  // a leap February from a Saturday
        {6, 2023, 4, 1, {0, 1}, {1, 5}},   // a Saturday in a week from Saturday
        {3, 2021, 8, -3, {4, 1}, {6, 5}},  // a Sunday in a week from Wednesday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + " from " +
                     std::to_string(c.StartOfWeek));
        Grid->SetStartOfWeek(c.StartOfWeek);
        Show(c.Year, c.Month, 1);
        EXPECT_EQ(Grid->MonthOffset(), c.Offset);
        EXPECT_EQ(Grid->GetCellText(c.First.X, c.First.Y), "1");
        EXPECT_EQ(Grid->Col(), c.First.X);
        EXPECT_EQ(Grid->Row(), 1);
        const int days = Grid->DaysThisMonth();
        EXPECT_EQ(Grid->GetCellText(c.Last.X, c.Last.Y), std::to_string(days));
        Grid->SetDay(days);
        EXPECT_EQ(Grid->Col(), c.Last.X);
        EXPECT_EQ(Grid->Row(), c.Last.Y);
        // Neither the previous month's days nor the next's are shown.
        int shown = 0;
        for (int row = 1; row < 7; ++row)
            for (int col = 0; col < 7; ++col) shown += !Grid->GetCellText(col, row).empty();
        EXPECT_EQ(shown, days);
    }
}

TEST_F(Calendar, TheHeaderFollowsTheFirstWeekday) {
    EXPECT_EQ(Grid->GetCellText(0, 0), "Sun");
    EXPECT_EQ(Grid->GetCellText(6, 0), "Sat");
    Grid->SetStartOfWeek(1);
    EXPECT_EQ(Grid->GetCellText(0, 0), "Mon");
    EXPECT_EQ(Grid->GetCellText(6, 0), "Sun");
}

TEST_F(Calendar, MonthAndYearMovesAtMonthEndsAndLeapDays) {
    const struct {
        int Year, Month, Day;
        void (*Move)(TxkCalendar*);
        const char* Expected;
    } cases[] = {
        {2023, 1, 31, [](TxkCalendar* C) { C->NextMonth(); }, "2023-02-28"},
        {2024, 1, 31, [](TxkCalendar* C) { C->NextMonth(); }, "2024-02-29"},
        {2023, 3, 31, [](TxkCalendar* C) { C->PrevMonth(); }, "2023-02-28"},
        {2023, 3, 31, [](TxkCalendar* C) { C->NextMonth(); }, "2023-04-30"},
        {2023, 12, 15, [](TxkCalendar* C) { C->NextMonth(); }, "2024-01-15"},
        {2023, 1, 10, [](TxkCalendar* C) { C->PrevMonth(); }, "2022-12-10"},
        {2000, 2, 29, [](TxkCalendar* C) { C->NextYear(); }, "2001-02-28"},
        {2004, 2, 29, [](TxkCalendar* C) { C->PrevYear(); }, "2003-02-28"},
        {2023, 2, 28, [](TxkCalendar* C) { C->NextYear(); }, "2024-02-28"},
        {1999, 12, 31, [](TxkCalendar* C) { C->NextYear(); }, "2000-12-31"},
    };
    int changes = 0;
    Grid->OnChange = [&](fw::TObject*) { ++changes; };
    for (const auto& c : cases) {
        Show(c.Year, c.Month, c.Day);
        c.Move(Grid);
        EXPECT_EQ(Date(), c.Expected) << c.Year << "-" << c.Month << "-" << c.Day;
        EXPECT_EQ(Grid->GetCellText(Grid->Col(), Grid->Row()), std::to_string(Grid->Day()));
    }
    EXPECT_EQ(changes, 2 * int(std::size(cases)));
}

TEST_F(Calendar, DateElementsIgnoreWhatDoesNotFit) {
    Show(2023, 4, 15);
    int changes = 0;
    Grid->OnChange = [&](fw::TObject*) { ++changes; };
    Grid->SetDay(31); // April has 30
    Grid->SetMonth(13);
    Grid->SetYear(0);
    Grid->SetDay(15);
    EXPECT_EQ(Date(), "2023-04-15");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Grid->UseCurrentDate());
    Grid->SetDay(30);
    EXPECT_EQ(Date(), "2023-04-30");
    EXPECT_FALSE(Grid->UseCurrentDate());
    EXPECT_EQ(changes, 1);
    // A month where the day does not exist is the date routine's error, and nothing changes.
    EXPECT_THROW(Grid->SetMonth(2), fw::EConvertError);
    EXPECT_EQ(Date(), "2023-04-30");
    EXPECT_EQ(Grid->GetDateElement(4), -1);
}

TEST_F(Calendar, UseCurrentDateTakesToday) {
    auto* clock = dynamic_cast<fw::TManualClock*>(&fw::Clock());
    ASSERT_NE(clock, nullptr);
    clock->SetNow(fw::EncodeDate(2026, 12, 18) + 0.5);
    Grid->SetUseCurrentDate(false);
    Show(2020, 1, 1);
    Grid->SetUseCurrentDate(true);
    EXPECT_EQ(Date(), "2026-12-18");
}

TEST_F(Calendar, OnlyDaysCanBeSelectedAndReadOnlyStopsTheUser) {
    Driver.ProcessMessages();
    Show(2022, 10, 12); // from Saturday 1 October: day 13 is in column 4 of row 3
    ClickCell(4, 3);
    EXPECT_EQ(Date(), "2022-10-13");
    ClickCell(0, 1); // before day 1
    ClickCell(2, 0); // the header
    EXPECT_EQ(Date(), "2022-10-13");
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Grid->Row(), 3);
    Grid->SetReadOnly(true);
    ClickCell(6, 1);
    EXPECT_EQ(Date(), "2022-10-13");
    Grid->SetDay(1);
    EXPECT_EQ(Grid->Col(), 6);
    EXPECT_EQ(Grid->Row(), 1);
}

TEST_F(Calendar, CellsShareTheClientArea) {
    Grid->SetBoundsRect(fw::Rect(10, 10, 300, 200));
    const int lines = 6 * Grid->GridLineWidth();
    EXPECT_EQ(Grid->DefaultColWidth(), (Grid->ClientWidth() - lines) / 7);
    EXPECT_EQ(Grid->DefaultRowHeight(), (Grid->ClientHeight() - lines) / 7);
}

} // namespace
} // namespace vantic::test

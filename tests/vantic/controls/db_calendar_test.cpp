// The data-aware calendar: the spin moves at month ends and leap days, the date field shown and
// written, the change refused when the record cannot be edited, an empty date left empty, the
// title and the date typed into it.
#include "vantic/controls/db_calendar.h"

#include "framework/core/keys.h"
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

// Spins, clicks and types dates into a data-aware calendar, then checks the date it shows, the
// state of the table and the field after a post. Tests of the data link call Bind first; the
// others use the calendar unbound, where Show sets its own date. A user's change puts the record
// into edit state and appears at once, and the field is read back after Post. Dates are compared
// as ISO text, so a failure prints readable values.
std::string Iso(fw::TDateTime Value) {
    return fw::FormatDateTime("yyyy-mm-dd", Value);
}

class DBCalendar : public LayoutTest {
protected:
    DBCalendar() { Calendar = Place<TxkDBCalendar>("Calendar", fw::Rect(10, 10, 239, 140)); }
    // People stays null in tests that never call Bind. This body runs before the base fixture's
    // destructor, so the table goes first; the data source belongs to the form.
    ~DBCalendar() override {
        if (People) People->Free();
    }
    // Binds the calendar to BORN of the people table (1990-01-03, 1990-01-01, ...).
    void Bind() {
        const std::string dir = datatest::ScratchDirectory();
        People = datatest::TableOn(dir, datatest::MakePeople(dir, ".dbf"));
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(People);
        People->Open();
        Calendar->SetDataSource(Source);
        Calendar->SetDataField("BORN");
    }
    void Show(int Year, int Month, int Day) {
        Calendar->SetDate(fw::EncodeDate(fw::Word(Year), fw::Word(Month), fw::Word(Day)));
    }
    std::string Date() const { return Iso(Calendar->GetDate()); }
    // The number of beeps since the backend began recording, so tests compare it with a running
    // total.
    size_t Beeps() { return Driver.Backend().Beeps().size(); }

    TxkDBCalendar* Calendar;
    fw::TTable* People = nullptr;
    fw::TDataSource* Source = nullptr;
};

TEST_F(DBCalendar, SpinMovesAtMonthEndsAndLeapDays) {
    // The month moves must come before the year moves, because the choice of spin button below
    // tests Move <= MonthUp.
    enum Spin {
        MonthDown,
        MonthUp,
        YearDown,
        YearUp
    };
    // A day missing in the target month becomes the 1st, not the month's last day: 2004-02-29 a
    // year up gives 2005-02-01. A day that fits is kept, also across a year end: 2023-12-31 a
    // month up gives 2024-01-31.
    const struct {
        int Year, Month, Day;
        Spin Move;
        const char* Expected;
    } cases[] = {
        {2023, 1, 31, MonthUp, "2023-02-01"}, // the 31st does not exist in February: the 1st stays
        {2023, 1, 15, MonthUp, "2023-02-15"},   {2023, 3, 31, MonthDown, "2023-02-01"},
        {2023, 1, 31, MonthDown, "2022-12-31"}, {2023, 12, 31, MonthUp, "2024-01-31"},
        {2004, 2, 29, YearUp, "2005-02-01"},    {2004, 2, 29, YearDown, "2003-02-01"},
        {2004, 2, 28, YearUp, "2005-02-28"},    {2023, 7, 30, YearDown, "2022-07-30"},
    };
    std::vector<std::string> events;
    Calendar->OnSpinMonthDownClick = [&](fw::TObject*) { events.push_back("month down"); };
    Calendar->OnSpinMonthUpClick = [&](fw::TObject*) { events.push_back("month up"); };
    Calendar->OnSpinYearDownClick = [&](fw::TObject*) { events.push_back("year down"); };
    Calendar->OnSpinYearUpClick = [&](fw::TObject*) { events.push_back("year up"); };
    for (const auto& c : cases) {
        // Each case sets its own start date, so a wrong result in one does not carry into the
        // next.
        Show(c.Year, c.Month, c.Day);
        TxkSpinButton* spin = c.Move <= MonthUp ? Calendar->MonthSpin() : Calendar->YearSpin();
        Driver.Click(c.Move == MonthDown || c.Move == YearDown ? spin->DownButton() : spin->UpButton());
        EXPECT_EQ(Date(), c.Expected) << c.Year << "-" << c.Month << "-" << c.Day << " move " << c.Move;
        EXPECT_EQ(Calendar->GetCaption(), fw::FormatDateTime("mmmm yyyy", Calendar->GetDate()));
    }
    // Each click raises exactly one event. Of the order only the first is checked, which matches
    // the first case.
    EXPECT_EQ(events.size(), std::size(cases));
    EXPECT_EQ(events.front(), "month up");
}

TEST_F(DBCalendar, ShowsTheRecordsDateAndWritesTheChosenOne) {
    Bind();
    EXPECT_EQ(Date(), "1990-01-03");
    People->Last();
    EXPECT_EQ(Date(), "1990-01-04");
    People->Edit();
    People->FieldByName("BORN")->SetAsDateTime(fw::EncodeDate(1990, 4, 15));
    // The calendar follows the field as soon as it changes in edit state, before any post.
    EXPECT_EQ(Date(), "1990-04-15");
    EXPECT_EQ(Calendar->GetCaption(), "April 1990");
    // Brings back 1990-01-04, the date from which the following spin reaches 1990-02-04.
    People->Cancel();
    // A spin in browse state edits the record first; the post writes the new month.
    Driver.Click(Calendar->MonthSpin()->UpButton());
    EXPECT_EQ(People->State(), fw::dsEdit);
    EXPECT_EQ(Date(), "1990-02-04");
    People->Post();
    EXPECT_EQ(Iso(People->FieldByName("BORN")->AsDateTime()), "1990-02-04");
    // The Day property in browse state shows a day and writes nothing; in edit state the post
    // writes it.
    Calendar->SetDateElement(3, 20);
    EXPECT_EQ(People->State(), fw::dsBrowse);
    People->Edit();
    // Entering edit state loads the field's date again, so the 20th shown in browse state is gone
    // and must be set once more.
    EXPECT_EQ(Date(), "1990-02-04");
    Calendar->SetDateElement(3, 20);
    People->Post();
    EXPECT_EQ(Iso(People->FieldByName("BORN")->AsDateTime()), "1990-02-20");
}

TEST_F(DBCalendar, AChangeTheRecordCannotTakeIsRefused) {
    Bind();
    // Read-only makes the calendar refuse the change even though the table itself could be edited.
    Calendar->SetReadOnly(true);
    Driver.ProcessMessages();
    Driver.Click(Calendar->YearSpin()->UpButton());
    EXPECT_EQ(Date(), "1990-01-03");
    EXPECT_EQ(Beeps(), 1u);
    // A day clicked on the grid goes back to the record's.
    TxkCalendar* grid = Calendar->Calendar();
    // The cell to the right of the current day. 3 January 1990 was a Wednesday, column 3 in a week
    // from Sunday, so column 4 holds the 4th and is a selectable day.
    const fw::TRect cell = grid->CellRect(grid->Col() + 1, grid->Row());
    const fw::TPoint p = grid->ClientToTopLevel({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    Driver.MouseDown(Form, p.X, p.Y);
    Driver.MouseUp(Form, p.X, p.Y);
    EXPECT_EQ(Date(), "1990-01-03");
    EXPECT_EQ(People->State(), fw::dsBrowse);
    // Each refused change beeps once: one for the spin, one for the click.
    EXPECT_EQ(Beeps(), 2u);
}

TEST_F(DBCalendar, AnEmptyDateStaysEmptyUnlessANewRecordTakesTheDefault) {
    Bind();
    // While the calendar is detached, the field can be emptied and the calendar given another date
    // without either affecting the other.
    Calendar->SetDataSource(nullptr);
    People->Edit();
    People->FieldByName("BORN")->Clear();
    People->Post();
    Show(2001, 5, 6);
    Calendar->SetDataSource(Source);
    // With UseCurrentDate the calendar keeps its own date for the empty field...
    EXPECT_EQ(Date(), "2001-05-06");
    // ... and editing another field leaves the date empty.
    People->Edit();
    People->FieldByName("NAME")->SetAsString("Carla");
    People->Post();
    EXPECT_TRUE(People->FieldByName("BORN")->IsNull());
    // The same edit with the setting off: the empty date must survive a post in both cases.
    Calendar->SetUseCurrentDate(false);
    People->Edit();
    People->FieldByName("NAME")->SetAsString("Carol");
    People->Post();
    EXPECT_TRUE(People->FieldByName("BORN")->IsNull());
    // A new record takes the calendar's date.
    Calendar->SetUseCurrentDate(true);
    // Set again after the switch, so that the date expected in the new record is known whatever
    // turning the setting on did.
    Show(2001, 5, 6);
    People->Append();
    // Only ID is filled in here, so the date found after the post can only have come from the
    // calendar.
    People->FieldByName("ID")->SetAsInteger(9);
    People->Post();
    EXPECT_EQ(Iso(People->FieldByName("BORN")->AsDateTime()), "2001-05-06");
}

TEST_F(DBCalendar, TypedDatesInTheTitleBox) {
    Bind();
    Driver.ProcessMessages();
    Driver.Click(Calendar->Title());
    ASSERT_TRUE(Calendar->DateEdit()->Visible());
    // Opening the box already starts the edit, before anything is typed.
    EXPECT_EQ(People->State(), fw::dsEdit);
    EXPECT_EQ(Calendar->Title()->Font()->Color(), fw::clGrayText);
    EXPECT_TRUE(Calendar->DateEdit()->Focused());
    EXPECT_EQ(Calendar->DateEdit()->Text(), fw::DateToStr(fw::EncodeDate(1990, 1, 3)));
    // The cases run in order on one edit session. The two refused entries leave the box open for
    // the next text; Escape closes it, so the last case has to open it again. In 7/14 the 14
    // cannot be a month, so the texts rely on month-first date settings.
    const struct {
        const char* Typed;
        fw::Word Key;
        bool StaysOpen;
        const char* Date;
    } cases[] = {
        {"2/30/1995", fw::VK_RETURN, true, "1990-01-03"}, // no such day: a beep
        {"soon", fw::VK_RETURN, true, "1990-01-03"},
        {"7/14/1995", fw::VK_ESCAPE, false, "1990-01-03"}, // discarded
        {"7/14/1995", fw::VK_RETURN, false, "1995-07-14"},
    };
    size_t beeps = Beeps();
    for (const auto& c : cases) {
        if (!Calendar->DateEdit()->Visible()) {
            Driver.Advance(1000); // not a double click
            Driver.Click(Calendar->Title());
        }
        Calendar->DateEdit()->SetText(c.Typed);
        Driver.PressKey(Form, c.Key);
        EXPECT_EQ(Calendar->DateEdit()->Visible(), c.StaysOpen) << c.Typed;
        EXPECT_EQ(Date(), c.Date) << c.Typed;
        // A refused entry keeps the box open and beeps once, so true adds 1. Escape and an
        // accepted date add nothing.
        beeps += c.StaysOpen;
        EXPECT_EQ(Beeps(), beeps) << c.Typed;
    }
    People->Post();
    EXPECT_EQ(Iso(People->FieldByName("BORN")->AsDateTime()), "1995-07-14");
    EXPECT_EQ(Calendar->Title()->Font()->Color(), fw::clNavy);
}

TEST_F(DBCalendar, TheTitleIsCutAfterThirtyCharacters) {
    // The format settings are shared by the whole process. They are put back at the end, or later
    // tests would see the long month name; EXPECT rather than ASSERT lets the restore run after a
    // failure.
    fw::TFormatSettings saved = fw::FormatSettings();
    // The names count from 0, so index 2 is March. The first 30 characters end with the space
    // after "equinoxes", and the year is cut off as well.
    fw::FormatSettings().LongMonthNames[2] = "The month of spring equinoxes and thaw";
    Show(2024, 3, 1);
    EXPECT_EQ(Calendar->GetCaption(), "The month of spring equinoxes ");
    fw::FormatSettings() = saved;
}

TEST_F(DBCalendar, AStreamedCalendarLoadsItsSettings) {
    Calendar->SetMonthYearHeight(40);
    EXPECT_EQ(Calendar->MonthYearHeight(), 40);
    Calendar->SetStartOfWeek(1);
    Calendar->SetMonthYearTextStyle(tsShadow);
    Calendar->SetCalendarGridLineWidth(2);
    // A date in a short month, read where the current day would not fit it.
    Show(2023, 2, 10);
    // The text is taken before the original moves on to 31 January, so 10 February in the copy
    // must come from the text.
    std::string text = fw::WriteComponentToText(Form);
    EXPECT_NE(text.find("Month = 2"), std::string::npos) << text;
    // The inner grid must not be written as a component of its own; its settings travel as
    // properties of the outer calendar.
    EXPECT_EQ(text.find("TxkCalendar"), std::string::npos) << text;
    Show(2023, 1, 31);
    fw::TComponent* copy = fw::ReadComponentFromText(text, nullptr);
    auto* read = static_cast<TxkDBCalendar*>(copy->FindComponent("Calendar"));
    EXPECT_EQ(Iso(read->GetDate()), "2023-02-10");
    EXPECT_EQ(read->MonthYearHeight(), 40);
    EXPECT_EQ(read->StartOfWeek(), 1);
    EXPECT_EQ(read->MonthYearTextStyle(), tsShadow);
    EXPECT_EQ(read->CalendarGridLineWidth(), 2);
    // Read without an owner, so the test has to free the copy, and the calendar in it goes too.
    copy->Free();
}

TEST(DBCalendarDesign, TakesTheFirstSourceAndItsFirstDateField) {
    const std::string dir = datatest::ScratchDirectory();
    fw::TTable* people = datatest::TableOn(dir, datatest::MakePeople(dir, ".dbf"));
    people->Open();
    auto* form = new fw::TForm(nullptr);
    auto* source = new fw::TDataSource(form);
    source->SetDataSet(people);
    // The source and the design state must be in place before the calendar is created, because
    // nothing afterwards tells it to look for a source.
    form->SetDesigning(true);
    auto* calendar = new TxkDBCalendar(form);
    EXPECT_EQ(calendar->DataSource(), source);
    EXPECT_EQ(calendar->DataField(), "BORN");
    EXPECT_EQ(calendar->GetCaption(), "");
    // The form owns the source and the calendar, so both go before the table they refer to.
    form->Free();
    people->Free();
}

} // namespace
} // namespace vantic::test

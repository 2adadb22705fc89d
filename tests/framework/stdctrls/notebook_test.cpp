/*
 * Checks a notebook, which shows one page at a time and makes its pages from a list of lines. The
 * fixture loads three lines and only then sets the handler that logs the active page's name. The
 * tests change the page by name, by number or by deleting the one shown, and see which page is
 * visible. The last one writes the form to text and reads it into a new form.
 */
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "framework/stdctrls/notebook.h"

#include "../controls/ui_fixture.h"

namespace fw::test {
namespace {

class NotebookTest : public UiTest {
protected:
    NotebookTest() {
        Book = Add<TNotebook>("Book", Form, Bounds(10, 10, 200, 150));
        Book->Pages()->SetText("TSession\nTDatabase\nTTable\n");
        Book->OnPageChanged = [this](TObject*) { Log("page " + Book->ActivePage()); };
        Form->Show();
        Driver.ProcessMessages();
    }
    TNotebook* Book;
};

TEST_F(NotebookTest, PagesFollowTheLinesAndOneIsShown) {
    ASSERT_EQ(3, Book->PageCount());
    EXPECT_EQ(0, Book->PageIndex());
    EXPECT_EQ("TSession", Book->ActivePage());
    EXPECT_TRUE(Book->Page(0)->Visible());
    EXPECT_FALSE(Book->Page(1)->Visible());
    EXPECT_EQ(Book->ClientRect(), Book->Page(0)->BoundsRect());
}

TEST_F(NotebookTest, ByNameOrNumberWithTheEvent) {
    Book->SetActivePage("ttable");
    Book->SetActivePage("no such page");
    Book->SetPageIndex(1);
    Book->SetPageIndex(1);
    // Two events for four calls: names match whatever their case, an unknown name changes nothing,
    // and setting the current index again is no change.
    EXPECT_EQ((Strings{"page TTable", "page TDatabase"}), Events);
    EXPECT_TRUE(Book->Page(1)->Visible());
    EXPECT_FALSE(Book->Page(2)->Visible());
}

TEST_F(NotebookTest, DeletingTheShownPageShowsAnother) {
    Book->SetPageIndex(2);
    Book->Pages()->Delete(2);
    EXPECT_EQ(2, Book->PageCount());
    // The deleted page was the last, so the one before it takes its place.
    EXPECT_EQ(1, Book->PageIndex());
    EXPECT_TRUE(Book->Page(1)->Visible());
}

TEST_F(NotebookTest, PagesStreamWithTheControlsOnThem) {
    auto* label = Add<TButton>("OnTable", Book->Page(2), Bounds(5, 5, 60, 20));
    (void)label;
    // Leaves the first page, so that the check after reading proves the active page was stored.
    Book->SetPageIndex(2);
    const std::string text = WriteComponentToText(Form);
    Form->Free();
    auto* read = new TForm(Application());
    ReadComponentFromText(text, read);
    auto* book = THeadlessDriver::Find<TNotebook>(read, "Book");
    ASSERT_EQ(3, book->PageCount()) << text;
    EXPECT_EQ("TTable", book->ActivePage());
    EXPECT_TRUE(book->Page(2)->Visible());
    // The button has to come back on its page, not on the notebook or the form.
    EXPECT_EQ(book->Page(2), THeadlessDriver::Find(read, "OnTable")->Parent());
}

} // namespace
} // namespace fw::test

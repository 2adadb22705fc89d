/*
 * Exercises the string lists through two implementations: the ready-made TStringList and a small
 * vector-backed subclass that leaves the rest of the work to TStrings. Tests fill a list, act on
 * it, and compare a snapshot of its lines with the expected ones, mostly from tables that start a
 * fresh list per case. A counting wrapper hooks the two change events to show how updates nest and
 * how they end on an exception. The closing tests carry lists through files, streams and the text
 * form of a component, whose class must be registered before it can be read back.
 */
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/core/reader.h"
#include "framework/core/streams.h"
#include "framework/core/strings.h"
#include "framework/core/writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Copies the lines out through the public Count and Strings, so it serves both implementations and
// lets a failed comparison print whole lists.
Lines LinesOf(const fw::TStrings& S) {
    Lines out;
    for (int i = 0; i < S.Count(); ++i) out.push_back(S.Strings(i));
    return out;
}

// Adds line by line, without an update bracket, so on a list that has change handlers each Add is
// a change of its own. On a sorted list the lines land in sorted order, not in the order of
// Values.
void Fill(fw::TStrings& S, const Lines& Values) {
    S.Clear();
    for (const auto& v : Values) S.Add(v);
}

// The least a TStrings subclass provides, as a control presenting its lines does; everything else
// comes from TStrings itself.
class TVectorStrings : public fw::TStrings {
    FW_CLASS(TVectorStrings, fw::TStrings)
public:
    Lines Data;
    // Index must lie in 0..Data.size(); the size itself appends. Nothing checks this here, and an
    // iterator outside the vector is undefined behaviour.
    void Insert(int Index, const fw::String& S) override { Data.insert(Data.begin() + Index, S); }
    // Index must name an existing line, since erasing at end() is undefined. That is why the
    // bad-index cases for Delete and Insert run on TStringList alone.
    void Delete(int Index) override { Data.erase(Data.begin() + Index); }
    void Clear() override { Data.clear(); }

protected:
    // Error has to throw, because the next statement indexes the vector unchecked. The inherited
    // operations rely on this check to reject a bad index on this class.
    fw::String Get(int Index) const override {
        if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
        return Data[Index];
    }
    // The cast to a signed count keeps the comparison with a negative Index in Get meaningful;
    // against an unsigned size, -1 would become a huge number.
    int GetCount() const override { return static_cast<int>(Data.size()); }
};
FW_IMPLEMENT_CLASS(TVectorStrings)

TEST(Strings, TextSplitsAtEveryKindOfLineBreak) {
    struct Case {
        std::string Text;
        Lines Expected;
    };
    // A break ends a line rather than separating two, so "a\n" is one line and "\n" is one empty
    // line. CR LF counts as one break but LF CR as two: in "a\n\r b" the LF ends "a", the CR ends
    // an empty line, and " b" keeps its blank. The last case passes its length, as a plain literal
    // would stop at the embedded NUL.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r b", {"a", "", " b"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        fw::TStringList list;
        list.SetText(c.Text);
        // PrintToString escapes control characters, so a failing case can be told from its
        // neighbours in the output.
        EXPECT_EQ(LinesOf(list), c.Expected) << testing::PrintToString(c.Text);
    }
    fw::TStringList list;
    Fill(list, {"a", "", "b"});
    // The last line gets its break too. Without it a trailing empty line would be lost when the
    // text is set again.
    EXPECT_EQ(list.Text(), "a\n\nb\n");
    list.Clear();
    // An empty list must not give "\n", which reads back as one empty line.
    EXPECT_EQ(list.Text(), "");
}

TEST(Strings, CommaTextReading) {
    struct Case {
        std::string Text;
        Lines Expected;
    };
    // Blanks separate items just as commas do, yet blanks around a comma add no empty item. A
    // comma at either end does add one: "a," gives "a" and "". A closing quote ends its item, so
    // in "\"ab\"cd,e" the text cd starts a new item with no separator between. A quote left open
    // runs to the end of the text, and a NUL counts as a blank.
    const Case cases[] = {
        {"", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"a b", {"a", "b"}},
        {"  a , b  ", {"a", "b"}},
        {"\"a b\",c", {"a b", "c"}},
        {R"("say ""hi""",x)", {"say \"hi\"", "x"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"\"", {""}},
        {"\"unterminated", {"unterminated"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {std::string("a\0b", 3), {"a", "b"}},
    };
    for (const Case& c : cases) {
        fw::TStringList list;
        list.SetCommaText(c.Text);
        EXPECT_EQ(LinesOf(list), c.Expected) << c.Text;
    }
}

TEST(Strings, CommaTextWritingQuotesWhatWouldNotReadBack) {
    struct Case {
        Lines Values;
        std::string Expected;
    };
    // A lone empty line is written as a quoted pair, because empty text reads back as no lines.
    // With two lines the comma is enough: "a" and "" become "a,". Tabs and NULs force quotes since
    // the reader splits at them, while bytes such as \xE9 stay bare. The expected length 5 covers
    // two quotes, a, NUL and b.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"q\"t"}, "\"q\"\"t\""},
        {{"a", ""}, "a,"},
        {{"", ""}, ","},
        {{"tab\there", "\xE9t\xE9"}, "\"tab\there\",\xE9t\xE9"},
        {{std::string("a\0b", 3)}, std::string("\"a\0b\"", 5)},
    };
    for (const Case& c : cases) {
        fw::TStringList list;
        Fill(list, c.Values);
        EXPECT_EQ(list.CommaText(), c.Expected);
        // Reading the text into a second list proves the quoting is sufficient, not merely that it
        // matches the expected spelling.
        fw::TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(LinesOf(back), c.Values) << c.Expected;
    }
}

TEST(Strings, DelimitedTextFollowsDelimiterAndQuoteChar) {
    fw::TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    Fill(list, {"a;b", "c d", "e,f", "it's"});
    // With ';' and the single quote in force, "a;b" is quoted for its delimiter and "c d" for its
    // blank, "e,f" needs nothing, and the quote inside "it's" is doubled.
    EXPECT_EQ(list.DelimitedText(), "'a;b';'c d';e,f;'it''s'");
    EXPECT_EQ(list.CommaText(), "a;b,\"c d\",\"e,f\",it's") << "CommaText keeps its own pair";
    fw::TStringList back;
    // The text does not carry its delimiter or quote character, so the reading list must be given
    // the same pair first.
    back.SetDelimiter(';');
    back.SetQuoteChar('\'');
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_EQ(LinesOf(back), LinesOf(list));
}

TEST(Strings, NamesAndValues) {
    fw::TStringList list;
    Fill(list, {"Name=Fred", "AGE=42", "plain", "=empty", "Path=a=b"});
    // The name is what stands before the first separator, so "Path=a=b" has the value "a=b". A
    // line without a separator and a line that starts with one both report an empty name.
    EXPECT_EQ(list.Names(0), "Name");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Names(3), "");
    EXPECT_EQ(list.Values("name"), "Fred");
    EXPECT_EQ(list.Values("Path"), "a=b");
    // "plain" and an absent name both give an empty value, so an empty result does not tell
    // whether a line was found.
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.IndexOfName("age"), 1);
    // Names match without regard to case, and the line is rewritten with the spelling passed in:
    // "AGE=42" becomes "Age=43". An unknown name is appended. An empty value removes the line,
    // here "Name=Fred", and does nothing for a name that is not there.
    list.SetValue("Age", "43");
    list.SetValue("New", "v");
    list.SetValue("Name", "");
    list.SetValue("Nobody", "");
    EXPECT_EQ(LinesOf(list), (Lines{"Age=43", "plain", "=empty", "Path=a=b", "New=v"}));

    // The separator is applied when a line is looked at, so "a=b:c" now splits at the colon and
    // '=' is an ordinary part of the name.
    list.SetNameValueSeparator(':');
    Fill(list, {"a=b:c"});
    EXPECT_EQ(list.Names(0), "a=b");
    EXPECT_EQ(list.Values("A=B"), "c");
}

TEST(Strings, SortedListsAndDuplicates) {
    struct Case {
        fw::TDuplicates Duplicates;
        Lines Expected;
        bool Raises;
    };
    // Adding "B" to a, b, c meets an equal line, as case is ignored by default. dupIgnore keeps
    // the list and returns index 1 of the present "b"; dupAccept inserts at 1, ahead of "b";
    // dupError throws.
    const Case cases[] = {
        {fw::dupIgnore, {"a", "b", "c"}, false},
        {fw::dupAccept, {"a", "B", "b", "c"}, false},
        {fw::dupError, {"a", "b", "c"}, true},
    };
    for (const Case& c : cases) {
        fw::TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.Duplicates);
        for (const char* s : {"b", "a", "c"}) list.Add(s);
        try {
            const int index = list.Add("B");
            // Reached only when Add returned, so a dupError list that fails to throw is caught
            // here.
            EXPECT_FALSE(c.Raises);
            EXPECT_EQ(index, 1);
        } catch (const fw::EStringListError& e) {
            EXPECT_TRUE(c.Raises);
            EXPECT_EQ(e.Message(), "String list does not allow duplicates");
        }
        EXPECT_EQ(LinesOf(list), c.Expected) << int(c.Duplicates);
        int at = -1;
        EXPECT_FALSE(list.Find("bb", at));
        // On a miss, Find still sets the position where the text would go. "bb" belongs just
        // before "c", the last line: index 2 of three lines, or 3 of four.
        EXPECT_EQ(at, static_cast<int>(c.Expected.size()) - 1);
        EXPECT_EQ(list.IndexOf("C"), static_cast<int>(c.Expected.size()) - 1);
        EXPECT_EQ(list.IndexOf("d"), -1);
    }
}

TEST(Strings, SortingFollowsCaseSensitivity) {
    fw::TStringList list;
    Fill(list, {"b", "A", "c", "a", "B"});
    EXPECT_EQ(list.IndexOf("C"), 2) << "searches ignore case by default";
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("C"), -1);
    list.SetDuplicates(fw::dupAccept);
    list.SetSorted(true);
    // With case counted, capitals sort before small letters, as their byte values do.
    EXPECT_EQ(LinesOf(list), (Lines{"A", "B", "a", "b", "c"}));
    // A sorted list has to be put in order again when its comparison changes. A, B, a, b, c is not
    // in order once case is ignored, and a search relying on order could miss lines.
    list.SetCaseSensitive(false);
    Lines folded;
    // "A" and "a" are now equal and may stand either way round, so both are folded before
    // comparing. Setting bit 0x20 turns an ASCII capital into its small letter: 'A' is 0x41 and
    // becomes 0x61.
    for (const auto& s : LinesOf(list)) folded.push_back(std::string(1, static_cast<char>(s[0] | 0x20)));
    EXPECT_EQ(folded, (Lines{"a", "a", "b", "b", "c"})) << "re-sorted without case";
    EXPECT_NE(list.IndexOf("C"), -1);

    fw::TStringList byLength;
    Fill(byLength, {"ccc", "a", "bb"});
    // The callback gets two indexes, not strings, and answers with a negative, zero or positive
    // number. The sizes are cast first because an unsigned difference such as 1 - 3 would wrap
    // instead of going negative.
    byLength.CustomSort([](fw::TStringList* L, int A, int B) {
        return static_cast<int>(L->Strings(A).size()) - static_cast<int>(L->Strings(B).size());
    });
    EXPECT_EQ(LinesOf(byLength), (Lines{"a", "bb", "ccc"}));
    byLength.SetSorted(true);
    EXPECT_EQ(LinesOf(byLength), (Lines{"a", "bb", "ccc"}));
    // The comparison gives the same answer for any pair, so it defines no usable order. The
    // unchanged lines show that CustomSort leaves a sorted list alone.
    byLength.CustomSort([](fw::TStringList*, int, int) { return 1; });
    EXPECT_EQ(LinesOf(byLength), (Lines{"a", "bb", "ccc"})) << "a sorted list stays as it is";
}

TEST(Strings, SortedListsRefuseOperationsThatBreakTheOrder) {
    fw::TStringList list;
    Fill(list, {"b", "a"});
    list.SetSorted(true);
    // The indexes used here are valid for a two-line list, so the sorted state is the sole reason
    // for these calls to be refused.
    const std::vector<std::function<void()>> actions = {
        [&] { list.Insert(0, "z"); },     [&] { list.InsertObject(0, "z", nullptr); },
        [&] { list.SetStrings(0, "z"); }, [&] { list.Move(0, 1); },
        [&] { list.Exchange(0, 1); },
    };
    for (const auto& action : actions) {
        try {
            action();
            // Records a call that returned normally, and lets the loop go on to the remaining
            // actions.
            ADD_FAILURE();
        } catch (const fw::EStringListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
        }
    }
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
}

TEST(Strings, BadIndexesRaiseTheListIndexError) {
    fw::TStringList list;
    Fill(list, {"a", "b", "c"});
    TVectorStrings plain;
    Fill(plain, {"a", "b", "c"});
    struct Case {
        // Taking the base class lets the same action run on either implementation.
        std::function<void(fw::TStrings&)> Action;
        int Index;
    };
    // Index is the number the message must show. For Move and Exchange it is whichever of the two
    // arguments is out of range: with three lines, Move(0, 3) reports 3.
    const Case cases[] = {
        {[](fw::TStrings& s) { s.Strings(3); }, 3}, {[](fw::TStrings& s) { s.Strings(-1); }, -1},
        {[](fw::TStrings& s) { s.Names(3); }, 3},   {[](fw::TStrings& s) { s.Move(0, 3); }, 3},
        {[](fw::TStrings& s) { s.Move(4, 0); }, 4}, {[](fw::TStrings& s) { s.Exchange(0, 5); }, 5},
    };
    const Case listOnly[] = {
        {[](fw::TStrings& s) { s.Objects(3); }, 3},
        {[](fw::TStrings& s) { s.SetObjects(3, nullptr); }, 3},
        {[](fw::TStrings& s) { s.SetStrings(3, "x"); }, 3},
        {[](fw::TStrings& s) { s.Delete(3); }, 3},
        {[](fw::TStrings& s) { s.Insert(4, "x"); }, 4},
        {[](fw::TStrings& s) { s.Insert(-1, "x"); }, -1},
    };
    auto check = [](fw::TStrings& s, const Case& c) {
        try {
            c.Action(s);
            ADD_FAILURE() << c.Index;
        } catch (const fw::EStringListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.Index) + ")");
        }
        EXPECT_EQ(LinesOf(s), (Lines{"a", "b", "c"})) << "a failed call loses no line";
    };
    for (const Case& c : cases) {
        check(list, c);
        check(plain, c);
    }
    for (const Case& c : listOnly) check(list, c);
}

TEST(Strings, GenericOperationsOfAnyTStrings) {
    TVectorStrings plain;
    Fill(plain, {"a", "b", "c", "d"});
    // The second index is where the line ends up after its removal: taking "a" out leaves b, c, d,
    // and putting it in at 2 gives b, c, a, d. The subclass does not override Move or Exchange, so
    // this is the inherited code working through its overrides.
    plain.Move(0, 2);
    EXPECT_EQ(plain.Data, (Lines{"b", "c", "a", "d"}));
    plain.Exchange(0, 3);
    EXPECT_EQ(plain.Data, (Lines{"d", "c", "a", "b"}));
    plain.SetStrings(1, "x");
    EXPECT_EQ(plain.Data, (Lines{"d", "x", "a", "b"}));
    EXPECT_EQ(plain.IndexOf("A"), 2);
    plain.SetValue("k", "v");
    EXPECT_EQ(plain.Values("K"), "v");

    fw::TStringList list;
    // The object lives on the stack and goes before the list does, so the list may hold its
    // address but must not own or free it.
    fw::TObject marker;
    list.AddObject("first", &marker);
    list.Add("second");
    list.Move(0, 1);
    EXPECT_EQ(list.Objects(1), &marker) << "moving a line takes its object along";
    list.Exchange(0, 1);
    EXPECT_EQ(list.Objects(0), &marker);
    EXPECT_EQ(list.IndexOfObject(&marker), 0);
}

// A persistent class that is not a string list, to reach the refusal in Assign. The error text
// names the classes of both objects.
class TNotAList : public fw::TPersistent {
    FW_CLASS(TNotAList, fw::TPersistent)
};
FW_IMPLEMENT_CLASS(TNotAList)

TEST(Strings, AssignCopiesLinesObjectsAndSettingsFromAnyTStrings) {
    fw::TObject a, b;
    fw::TStringList source;
    source.AddObject("one", &a);
    source.AddObject("two", &b);
    source.SetDelimiter(';');
    source.SetNameValueSeparator(':');

    TVectorStrings plain;
    plain.Add("old");
    // Assign replaces "old" rather than adding to it. This class keeps no objects, so only the
    // lines and settings can arrive.
    plain.Assign(&source);
    EXPECT_EQ(plain.Data, (Lines{"one", "two"}));
    EXPECT_EQ(plain.Delimiter(), ';');

    fw::TStringList copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Objects(1), &b);
    EXPECT_EQ(copy.NameValueSeparator(), ':');
    EXPECT_TRUE(copy.Equals(&source));
    // An Assign that cleared the target first would also empty its source here.
    copy.Assign(&copy);
    EXPECT_TRUE(copy.Equals(&source)) << "assigning a list to itself keeps it";
    // The source grows while it is being read, so a loop that asked for its count again each time
    // would not end. The result must be two copies exactly.
    copy.AddStrings(&copy);
    EXPECT_EQ(LinesOf(copy), (Lines{"one", "two", "one", "two"}));
    EXPECT_FALSE(copy.Equals(&source));
    copy.SetStrings(2, "ONE");
    copy.Assign(&plain);
    // Lines from a source without objects must bring null, not leave the earlier pointers in
    // place.
    EXPECT_EQ(copy.Objects(0), nullptr);
    EXPECT_TRUE(copy.Equals(&plain));

    TNotAList stranger;
    try {
        copy.Assign(&stranger);
        FAIL();
    } catch (const fw::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TNotAList to a TStringList");
    }
}

// Counts OnChanging and OnChange, and the line count OnChange saw.
struct ChangeCounter {
    // The handlers below capture this, so the counter must stay where it was built; a copy would
    // still report to the first one.
    fw::TStringList List;
    int Changing = 0;
    int Changes = 0;
    // Stays at -1 until OnChange runs, which no real count can be mistaken for.
    int CountSeen = -1;
    ChangeCounter() {
        List.OnChanging = [this](fw::TObject*) { ++Changing; };
        List.OnChange = [this](fw::TObject*) {
            ++Changes;
            CountSeen = List.Count();
        };
    }
};

TEST(Strings, ChangeEventsFireOncePerOutermostUpdate) {
    struct Case {
        const char* Name;
        std::function<void(fw::TStringList&)> Action;
        int Changes;
    };
    const Case cases[] = {
        {"one add", [](fw::TStringList& l) { l.Add("x"); }, 1},
        {"two adds",
         [](fw::TStringList& l) {
             l.Add("x");
             l.Add("y");
         },
         2},
        {"adds in an update",
         [](fw::TStringList& l) {
             l.BeginUpdate();
             l.Add("x");
             l.Add("y");
             l.EndUpdate();
         },
         1},
        {"nested updates",
         [](fw::TStringList& l) {
             // The inner EndUpdate must stay silent, and the Delete after it still belongs to the
             // outer update. Firing there would report twice.
             l.BeginUpdate();
             l.BeginUpdate();
             l.Add("x");
             l.EndUpdate();
             l.Delete(0);
             l.EndUpdate();
         },
         1},
        {"an update without change",
         [](fw::TStringList& l) {
             l.BeginUpdate();
             l.EndUpdate();
         },
         0},
        {"set text", [](fw::TStringList& l) { l.SetText("a\nb\nc"); }, 1},
        {"comma text", [](fw::TStringList& l) { l.SetCommaText("a,b"); }, 1},
        {"fill and sort",
         [](fw::TStringList& l) {
             // Two separate changes without an update around them, the second being the
             // reordering, so both count.
             l.SetCommaText("b,a");
             l.SetSorted(true);
         },
         2},
        {"clear an empty list", [](fw::TStringList& l) { l.Clear(); }, 0},
        {"failed insert", [](fw::TStringList& l) { EXPECT_THROW(l.Insert(5, "x"), fw::EStringListError); },
         0},
        {"an unmatched end",
         [](fw::TStringList& l) {
             // The nesting depth must not drop below zero. Otherwise the Add that follows would
             // run at an unbalanced depth and its events could go missing.
             l.EndUpdate();
             l.Add("x");
         },
         1},
    };
    for (const Case& c : cases) {
        ChangeCounter counter;
        c.Action(counter.List);
        EXPECT_EQ(counter.Changes, c.Changes) << c.Name;
        // OnChanging pairs with OnChange, so one expected number serves both.
        EXPECT_EQ(counter.Changing, c.Changes) << c.Name;
        // Without a change CountSeen is still -1, while the list has a real count.
        if (c.Changes > 0) {
            EXPECT_EQ(counter.CountSeen, counter.List.Count()) << c.Name;
        }
    }

    ChangeCounter counter;
    fw::TStringList source;
    Fill(source, {"a", "b", "c"});
    counter.List.Assign(&source);
    EXPECT_EQ(counter.Changes, 1);
    EXPECT_EQ(counter.CountSeen, 3) << "OnChange runs after the last line is in";
}

TEST(Strings, AnUpdateEndsEvenWhenItsWorkRaises) {
    ChangeCounter counter;
    counter.List.SetSorted(true);
    counter.List.SetDuplicates(fw::dupError);
    fw::TStringList source;
    // The second "a" is refused after "a" and "b" have gone in, so the exception leaves AddStrings
    // halfway. The single change counted also shows that the two setters above fire nothing on an
    // empty list.
    Fill(source, {"a", "b", "a"});
    EXPECT_THROW(counter.List.AddStrings(&source), fw::EStringListError);
    EXPECT_EQ(counter.Changes, 1) << "the update ended and reported the lines that went in";
    // Had the update been left open by the exception, this Add would be held back and the counter
    // would stay at 1.
    counter.List.Add("c");
    EXPECT_EQ(counter.Changes, 2);
}

TEST(Strings, FilesAndStreams) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("strings_test_" + std::to_string(getpid()));
    fw::TStringList list;
    Fill(list, {"first", "", "l\xE4st"});
    list.SaveToFile(path.string());
    // Opened as binary so that the comparison sees the bytes as written, including the break after
    // the last line.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first\n\nl\xE4st\n");

    fw::TStringList back;
    back.LoadFromFile(path.string());
    EXPECT_TRUE(back.Equals(&list));
    std::filesystem::remove(path);
    // The file is gone by now, so opening must fail; for the same reason nothing can be created
    // beneath its path in the next check.
    EXPECT_THROW(back.LoadFromFile(path.string()), fw::EFOpenError);
    EXPECT_THROW(back.SaveToFile((path / "x").string()), fw::EFCreateError);

    fw::TStringStream stream("skip|one\r\ntwo");
    // Five characters, "skip|", lie before this position.
    stream.SetPosition(5);
    back.LoadFromStream(&stream);
    EXPECT_EQ(LinesOf(back), (Lines{"one", "two"})) << "reads from the stream's position";
    fw::TMemoryStream out;
    back.SaveToStream(&out);
    // The memory block carries no terminator, so the length has to come from Size.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.Memory()), out.Size()), "one\ntwo\n");
}

// A component that publishes a string list, as memo lines and list items are published.
class TNotes : public fw::TComponent {
    FW_CLASS(TNotes, fw::TComponent)
public:
    // The line added here makes a loaded component differ from a new one, which shows that loading
    // replaces the lines instead of adding to them.
    explicit TNotes(fw::TComponent* AOwner) : fw::TComponent(AOwner) { FLines.Add("from the constructor"); }
    // The component keeps ownership of the list. The cast is needed because this getter is const
    // while callers change the list through the pointer.
    fw::TStrings* Lines() const { return const_cast<fw::TStringList*>(&FLines); }
    // Copies from Value, which stays the caller's.
    void SetLines(fw::TStrings* Value) { FLines.Assign(Value); }
    static void Published(fw::TPublisher<TNotes>& P) { P.Object("Lines", &TNotes::Lines, &TNotes::SetLines); }

protected:
    // Being protected, it rules out stack objects and plain delete from outside, so instances are
    // made with new and released with Free.
    ~TNotes() override = default;

private:
    fw::TStringList FLines;
};
FW_IMPLEMENT_CLASS(TNotes)

TEST(Strings, StreamAsTheValueListOfTheirOwner) {
    // The reader creates the object from the class name in the text, so the class has to be known
    // before ReadComponentFromText runs.
    fw::RegisterClass(TNotes::StaticClass());
    auto* notes = new TNotes(nullptr);
    notes->SetName("Notes1");
    // Covers what text form finds hard: an empty line, both kinds of quote, a control character
    // and a byte above 0x7F.
    notes->Lines()->SetText("plain\n\nit's \"quoted\"\n\x01\xE9");
    const std::string text = fw::WriteComponentToText(notes);
    EXPECT_NE(text.find("Lines.Strings = ("), std::string::npos) << text;

    auto* back = static_cast<TNotes*>(fw::ReadComponentFromText(text, nullptr));
    EXPECT_TRUE(back->Lines()->Equals(notes->Lines())) << "the constructor's line is replaced";
    back->Lines()->Clear();
    const std::string empty = fw::WriteComponentToText(back);
    EXPECT_EQ(empty.find("Strings"), std::string::npos) << "an empty list writes nothing";
    // Both components were made without an owner, so nothing else will release them.
    back->Free();
    notes->Free();
}

} // namespace

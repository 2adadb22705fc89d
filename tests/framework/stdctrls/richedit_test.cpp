// The rich edit: attributes of the selection and of typed text, default attributes following the
// font, the rich-text round trip through the lines' streams, reading RTF from elsewhere, plain-text
// mode, and malformed RTF read without harm.
#include "framework/stdctrls/paint_control.h"
#include "framework/stdctrls/rich_edit.h"

#include "framework/core/streams.h"
#include "framework/graphics/bitmap.h"
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

class RichEdit : public UiTest {
protected:
    RichEdit() {
        R = Add<TRichEdit>("Rich1", Form, Rect(10, 10, 310, 150));
        R->SetText("");
        Form->Show();
        Driver.ProcessMessages();
        // Focus comes after the form is shown, so that text typed at the form reaches this edit.
        R->SetFocus();
    }
    // Sets the start first, so that the length counts from the new start. Both count characters
    // from 0, and a line break counts as two, \r and \n.
    void Select(int Start, int Length) {
        R->SetSelStart(Start);
        R->SetSelLength(Length);
    }
    // Goes through the stream of the lines, so the result is RTF or plain text depending on the
    // edit's PlainText setting.
    std::string Save(TRichEdit* Edit) {
        TStringStream stream("");
        Edit->Lines()->SaveToStream(&stream);
        return stream.DataString();
    }
    void Load(TRichEdit* Edit, const std::string& Data) {
        TStringStream stream(Data);
        Edit->Lines()->LoadFromStream(&stream);
    }
    // The attributes of each character, colours as RGB.
    static std::vector<TRichAttributes> CharAttributes(const TRichEdit* Edit) {
        // The rich text keeps one table of attribute sets and, for each character, an index into
        // it. This resolves the indexes, so that two edits can be compared even if their tables
        // are ordered differently.
        const TRichText rich = Edit->RichText();
        std::vector<TRichAttributes> result;
        for (std::uint16_t a : rich.CharAttributes) {
            TRichAttributes attributes = rich.Attributes[a];
            // A colour may be a system colour such as clWindowText, while RTF stores red, green
            // and blue values. Without the conversion a reloaded text could differ in value though
            // it looks the same.
            attributes.Color = ColorToRGB(attributes.Color);
            result.push_back(attributes);
        }
        return result;
    }
    // Turns each attribute set into one string, so that whole texts compare with a single check
    // and a mismatch prints readably. A bold italic character ends in "/bi", one without styles in
    // a bare "/".
    static Strings Described(const std::vector<TRichAttributes>& Attributes) {
        Strings result;
        for (const TRichAttributes& a : Attributes)
            result.push_back(a.Name + "/" + std::to_string(a.Color) + "/" + std::to_string(a.Size) + "/" +
                             std::to_string(a.Pitch) + "/" + (a.Style.Contains(fsBold) ? "b" : "") +
                             (a.Style.Contains(fsItalic) ? "i" : "") +
                             (a.Style.Contains(fsUnderline) ? "u" : "") +
                             (a.Style.Contains(fsStrikeOut) ? "s" : ""));
        return result;
    }

    TRichEdit* R;
};

TEST_F(RichEdit, SelAttributesChangeTheSelectionOnly) {
    R->SetText("plain bold red");
    // In "plain bold red" the word "bold" covers characters 6 to 9 and "red" covers 11 to 13.
    Select(6, 4);
    R->SelAttributes()->SetStyle({fsBold});
    Select(11, 3);
    R->SelAttributes()->SetColor(clRed);
    R->SelAttributes()->SetSize(14);
    // Reading goes through the selection as well: a single character picked inside a run reports
    // the attributes of that run.
    Select(6, 1);
    EXPECT_EQ(R->SelAttributes()->Style(), TFontStyles{fsBold});
    Select(12, 1);
    EXPECT_EQ(R->SelAttributes()->Color(), clRed);
    EXPECT_EQ(R->SelAttributes()->Size(), 14);
    // The bold given to the earlier selection must not have spread to this one.
    EXPECT_EQ(R->SelAttributes()->Style(), TFontStyles{});
    Select(0, 1);
    EXPECT_EQ(R->SelAttributes()->Name(), R->DefAttributes()->Name());
    EXPECT_EQ(R->SelAttributes()->Size(), R->Font()->Size());
}

TEST_F(RichEdit, AttributesChosenAtTheCaretApplyToWhatIsTypedThere) {
    Driver.TypeText(Form, "ab");
    // Nothing is selected here, so the style changes no existing character: "ab" stays plain and
    // the italic waits for the next typing.
    R->SelAttributes()->SetStyle({fsItalic});
    Driver.TypeText(Form, "cd");
    const auto chars = CharAttributes(R);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[1].Style, TFontStyles{});
    EXPECT_EQ(chars[2].Style, TFontStyles{fsItalic});
    EXPECT_EQ(chars[3].Style, TFontStyles{fsItalic}); // typing on keeps the attributes before it
}

TEST_F(RichEdit, DefAttributesFollowTheFontAndConvertHeightAndSize) {
    R->Font()->SetName("Courier New");
    EXPECT_EQ(R->DefAttributes()->Name(), "Courier New");
    // Height is in pixels and size in points, 72 to the inch: 32 * 72 / 96 = 24.
    R->DefAttributes()->SetHeight(32);
    EXPECT_EQ(R->DefAttributes()->Size(), 24); // at 96 pixels an inch
    EXPECT_EQ(R->DefAttributes()->Height(), 32);
    R->DefAttributes()->SetPitch(fpFixed);
    EXPECT_EQ(R->DefAttributes()->Pitch(), fpFixed);
}

TEST_F(RichEdit, RichTextRoundTripsThroughTheLinesStreams) {
    // The text holds what RTF has to escape or replace: braces, a backslash, a byte above 127,
    // line breaks and a tab. The first line has 16 characters and its break 2, so "Second" starts
    // at 18.
    R->SetText("Hello bold world\r\nSecond {line} \\ caf\xe9\r\n\tend");
    Select(6, 4);
    R->SelAttributes()->SetStyle({fsBold});
    Select(11, 5);
    R->SelAttributes()->SetColor(clRed);
    R->SelAttributes()->SetSize(14);
    R->SelAttributes()->SetName("Times New Roman");
    Select(18, 6);
    R->SelAttributes()->SetStyle({fsItalic, fsUnderline, fsStrikeOut});
    R->SelAttributes()->SetPitch(fpFixed);
    const std::string rtf = Save(R);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a starts-with test.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // RTF counts font sizes in half points, so size 14 is written as \fs28. The byte e9 becomes a
    // hex escape, and literal braces and backslashes get a backslash in front.
    for (const char* part : {"\\fonttbl", "\\colortbl", "\\red255\\green0\\blue0", "\\fs28", "\\b", "\\i",
                             "\\ul", "\\strike", "\\par", "\\{line\\}", "\\\\", "\\'e9", "\\tab"})
        EXPECT_NE(rtf.find(part), std::string::npos) << part;
    auto* copy = Add<TRichEdit>("Copy", Form, Rect(10, 160, 310, 290));
    Load(copy, rtf);
    EXPECT_EQ(copy->Text(), R->Text());
    // The tables of the two edits need not match; what has to match is the look of every
    // character.
    EXPECT_EQ(Described(CharAttributes(copy)), Described(CharAttributes(R)));
    EXPECT_EQ(copy->Lines()->Count(), 3);
}

TEST_F(RichEdit, ReadsRtfWrittenElsewhere) {
    // The \fs24 is 12 points, and \cf1 is blue because the empty entry before the first semicolon
    // is colour 0. The generator and info groups must add no text. A space straight after a
    // control word ends that word and is not text, so the first line reads "ABC".
    Load(R, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern\\fprq1 Courier New;}}"
            "{\\colortbl ;\\red0\\green0\\blue255;}{\\*\\generator Other 1.0;}{\\info{\\title T}}"
            "\\viewkind4\\pard\\f1\\fs24 A\\cf1 B\\b C\\b0\\par\\plain D\\'e9\\u8364?E}");
    // Character 8364 does not fit the single-byte text, so one question mark stands in its place.
    EXPECT_EQ(R->Text(), "ABC\r\nD\xe9?E");
    const auto chars = CharAttributes(R);
    // A, B, C, \r, \n, D, e9, ? and E make nine, which puts the D after \plain at index 5.
    ASSERT_EQ(chars.size(), 9u);
    EXPECT_EQ(chars[0].Name, "Courier New");
    EXPECT_EQ(chars[0].Size, 12);
    EXPECT_EQ(chars[0].Pitch, fpFixed);
    EXPECT_EQ(chars[1].Color, ColorToRGB(clBlue));
    EXPECT_EQ(chars[2].Style, TFontStyles{fsBold});
    EXPECT_EQ(chars[5].Name, R->DefAttributes()->Name()); // \plain goes back to the defaults
}

TEST_F(RichEdit, PlainTextModeAndPlainStreams) {
    // This data does not start with an RTF header, so it loads as plain text although PlainText is
    // still off.
    Load(R, "just text\r\nline two");
    EXPECT_EQ(R->Lines()->Count(), 2);
    R->SetPlainText(true);
    // With PlainText on, even a proper RTF header is kept as literal characters, and saving adds
    // no markup.
    Load(R, "{\\rtf1 \\b x}");
    EXPECT_EQ(R->Text(), "{\\rtf1 \\b x}");
    R->SetText("a\r\nb");
    EXPECT_EQ(Save(R), "a\r\nb");
}

TEST_F(RichEdit, MalformedRtfIsReadWithoutHarm) {
    // A reader that called itself for each open group could run out of stack at this depth.
    const std::string deep(100000, '{');
    // Covers unclosed and overclosed groups, broken hex escapes, numbers too large or negative,
    // table indexes with no entry, control bytes and an overlong control word. The string with a
    // zero byte is given its length, 10, because it would otherwise end at that byte.
    const std::string cases[] = {
        "{\\rtf1",
        "{\\rtf1}}}}}} text",
        "{\\rtf1" + deep + "x",
        "{\\rtf1 \\'zz \\' \\'4",
        "{\\rtf1 \\u-5? \\u99999999999 \\uc9999 \\u65",
        "{\\rtf1 \\fs99999999999999 \\fs-4 \\fs0 big}",
        "{\\rtf1{\\colortbl;\\red999;}\\cf999 \\cf-1 \\cf1 c}",
        "{\\rtf1{\\fonttbl{\\f-1 X;}{\\f1}}\\f1 \\f99 f}",
        std::string("{\\rtf1 \0\x01\xff", 10),
        "{\\rtf1 \\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1234567890123 z}",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c.substr(0, 40));
        Load(R, c);
        // Holds whatever the input was: one attribute index for each character, which code walking
        // the two side by side relies on.
        EXPECT_EQ(R->RichText().CharAttributes.size(), R->Text().size());
        Driver.ProcessMessages(); // paints what was read
    }
    Load(R, "{\\rtf1" + deep + "x");
    EXPECT_EQ(R->Text(), "x");
}

TEST_F(RichEdit, PaintsRunsInTheirOwnColours) {
    R->SetText("AAAA BBBB");
    Select(5, 4);
    R->SelAttributes()->SetColor(clRed);
    // Drops the selection, so that highlighting cannot change the colours counted below.
    Select(0, 0);
    Driver.ProcessMessages();
    const TSurface& shown = Driver.Shown(Form);
    // Counts exact colour matches in an area just inside the edit, which starts at 10, 10. Low
    // thresholds keep the test independent of the exact glyph shapes.
    int red = 0;
    int black = 0;
    for (int x = 12; x < 120; ++x)
        for (int y = 12; y < 30; ++y) {
            red += ARGBToColor(shown.Pixel(x, y)) == ColorToRGB(clRed);
            black += ARGBToColor(shown.Pixel(x, y)) == ColorToRGB(clWindowText);
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(black, 10);
}

TEST_F(RichEdit, APaintControlPaintsTextIntoAForeignCanvasWithTheOwnersSizeAndFont) {
    auto* paint = new TPaintControl(R, "EDIT");
    // Creating the paint control and setting its text make no window; the first PaintTo does.
    EXPECT_FALSE(paint->HandleAllocated());
    paint->SetText("Copy");
    TBitmap target;
    target.SetSize(R->Width(), R->Height());
    // Lime occurs nowhere in the control, so the window colour found later near the far corner
    // proves that the background was painted over it.
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect(Rect(0, 0, R->Width(), R->Height()));
    paint->PaintTo(target.Canvas(), 0, 0);
    EXPECT_TRUE(paint->HandleAllocated());
    EXPECT_EQ(paint->Control()->Width(), R->Width());
    int ink = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y) ink += target.Canvas()->Pixels(x, y) == ColorToRGB(clWindowText);
    EXPECT_GT(ink, 5);
    EXPECT_EQ(target.Canvas()->Pixels(R->Width() - 5, R->Height() - 5), ColorToRGB(clWindow)); // erased
    R->Font()->SetSize(20);
    // The font is taken from the owner when the inner control is made, so the new size shows after
    // the old one is destroyed. The text has to survive that.
    paint->DestroyHandle();
    EXPECT_EQ(paint->Control()->Font()->Size(), 20); // made afresh like the owner
    EXPECT_EQ(paint->Control()->Text(), "Copy");
}

} // namespace
} // namespace fw::test

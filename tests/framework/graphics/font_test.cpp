/*
 * Checks the font object: its attributes, its change event, the handles it gives out or takes
 * over, and the properties it publishes for streaming. A counter hooked to the event shows that a
 * real change is reported once and a repeated value not at all. The handle tests follow one rule:
 * a handle stands for the attributes as they are now, and the next change releases it. GetLogFont
 * returning false is how the tests see that a handle is gone.
 */
#include "framework/graphics/font.h"

#include "framework/core/properties.h"

#include <gtest/gtest.h>

namespace {

using namespace fw;

// Counts OnChange calls of a font.
struct TChangeCounter {
    int Count = 0;
    explicit TChangeCounter(TFont& Font) {
        // The callback holds this counter's address and takes the font's single OnChange slot. The
        // counter therefore must not be copied or moved, and has to live as long as the font can
        // still change.
        Font.OnChange = [this](TObject*) { ++Count; };
    }
};

TEST(Font, DefaultsAreTheFrameworkFont) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_TRUE(f.Style().Empty());
    EXPECT_EQ(f.Color(), clWindowText);
    // The default is a system colour: the high bit plus index 8.
    EXPECT_EQ(f.Color(), static_cast<TColor>(0x80000008u));
    EXPECT_EQ(f.Pitch(), fpDefault);
    EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(f.Orientation(), 0);
}

TEST(Font, SizeFollowsHeightAtNinetySixPixelsPerInchRoundingHalvesToEven) {
    struct TCase {
        int Height;
        int Size;
    };
    // -10 is 7.5 points and -14 is 10.5: both halves go to the even neighbour.
    for (const TCase c : {TCase{-11, 8},
                          {-12, 9},
                          {-13, 10},
                          {-15, 11},
                          {-16, 12},
                          {-10, 8},
                          {-14, 10},
                          {-21, 16},
                          {-25, 19},
                          {-2, 2},
                          {12, -9}}) {
        TFont f;
        // Size is -Height * 72 / 96, rounded: -11 gives 8.25 and so 8, -13 gives 9.75 and so 10. A
        // positive height gives a negative size, as 12 and -9 show.
        f.SetHeight(c.Height);
        EXPECT_EQ(f.Size(), c.Size) << "height " << c.Height;
    }
    for (const TCase c : {TCase{-11, 8}, {-12, 9}, {-15, 11}, {-16, 12}, {-4, 3}}) {
        TFont f;
        // The way back is -Size * 96 / 72: 8 points are 10.67 pixels, hence -11, and 3 points are
        // exactly 4. Some heights share a size, so a size does not always lead back to the height
        // it came from.
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height) << "size " << c.Size;
    }
}

TEST(Font, EveryChangeFiresOnceAndRewritingAValueFiresNothing) {
    TFont f;
    TChangeCounter changes(f);
    // Each write is a function so that the loop can run it twice. Its value has to differ from the
    // one in force: SetSize(12) means height -16, which is new after the -15 set just before.
    const std::function<void()> writes[] = {
        [&] { f.SetName("Arial"); },
        [&] { f.SetHeight(-15); },
        [&] { f.SetSize(12); },
        [&] {
            f.SetStyle({fsBold, fsUnderline});
        },
        [&] { f.SetColor(clRed); },
        [&] { f.SetPitch(fpFixed); },
        [&] { f.SetCharset(ANSI_CHARSET); },
        [&] { f.SetOrientation(900); },
    };
    for (const auto& write : writes) {
        const int before = changes.Count;
        write();
        EXPECT_EQ(changes.Count, before + 1);
        write();
        EXPECT_EQ(changes.Count, before + 1) << "the same value again";
    }
    f.SetSize(12); // Height is already -16
    // One event for each of the eight writes above, and none for the repeated size.
    EXPECT_EQ(changes.Count, 8);
}

TEST(Font, StyleKeepsAHeavierWeightWhileBold) {
    TFont f;
    // A weight of 900 has no matching style, so it comes in through a handle.
    f.SetHandle(CreateFont(-11, 0, 0, 0, 900, false, false, false, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial"));
    f.SetStyle({fsBold, fsItalic});
    // The font was bold already, so setting bold again keeps 900. Once bold is taken away the
    // heavy weight is forgotten, and the next bold gives FW_BOLD.
    EXPECT_EQ(f.LogFont().Weight, 900);
    f.SetStyle({fsItalic});
    EXPECT_EQ(f.LogFont().Weight, FW_NORMAL);
    f.SetStyle({fsBold});
    EXPECT_EQ(f.LogFont().Weight, FW_BOLD);
    EXPECT_EQ(f.Style(), TFontStyles{fsBold});
}

TEST(Font, AssignCopiesEveryAttributeWithOneChange) {
    TFont source;
    source.SetName("Courier New");
    source.SetHeight(-13);
    source.SetStyle({fsItalic, fsStrikeOut});
    source.SetColor(clNavy);
    source.SetPitch(fpVariable);
    source.SetOrientation(450);

    TFont f;
    TChangeCounter changes(f);
    f.Assign(&source);
    // Six attributes were set on the source, yet Assign reports them together as a single change.
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(f.LogFont(), source.LogFont());
    EXPECT_EQ(f.Color(), clNavy);
    EXPECT_EQ(f.Pitch(), fpVariable);
    f.Assign(&source);
    EXPECT_EQ(changes.Count, 1) << "nothing differs";

    TPersistent other;
    EXPECT_THROW(f.Assign(&other), EConvertError);
    EXPECT_THROW(f.Assign(nullptr), EConvertError);
}

TEST(Font, AssignedHandleGivesItsAttributesAndBelongsToTheFont) {
    // The third argument, 900, is the angle of the text line, and it comes back as Orientation
    // below.
    const HFONT h =
        CreateFont(-21, 0, 900, 0, FW_BOLD, true, false, true, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "Times New Roman");
    TFont f;
    TChangeCounter changes(f);
    f.SetHandle(h);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(f.Name(), "Times New Roman");
    EXPECT_EQ(f.Height(), -21);
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic, fsStrikeOut}));
    EXPECT_EQ(f.Pitch(), fpFixed);
    EXPECT_EQ(f.Orientation(), 900);
    EXPECT_EQ(f.Handle(), h);

    f.SetHeight(-12); // the font lets go of the handle it was given
    TLogFont lf;
    // The font owned the handle, so the change of height destroyed it. This is also why handing it
    // over again raises at the end.
    EXPECT_FALSE(GetLogFont(h, lf));
    EXPECT_NE(f.Handle(), h);
    EXPECT_THROW(f.SetHandle(h), EInvalidOperation);
}

TEST(Font, OwnHandleNamesTheCurrentAttributes) {
    TFont f;
    f.SetName("Arial");
    const HFONT first = f.Handle();
    // Asking twice must not create a second handle, or a caller holding the first would be left
    // with an old one.
    EXPECT_EQ(f.Handle(), first) << "stable while nothing changes";
    TLogFont lf;
    ASSERT_TRUE(GetLogFont(first, lf));
    EXPECT_EQ(lf, f.LogFont());

    f.SetStyle({fsUnderline});
    EXPECT_FALSE(GetLogFont(first, lf)) << "released on change";
    ASSERT_TRUE(GetLogFont(f.Handle(), lf));
    EXPECT_TRUE(lf.Underline);

    // A second font given the first one's handle takes the attributes, and still has a working
    // handle after the first font has let go of it.
    TFont g;
    g.SetHandle(f.Handle());
    EXPECT_EQ(g.LogFont(), f.LogFont());
    f.SetHeight(-20);
    ASSERT_TRUE(GetLogFont(g.Handle(), lf));
    EXPECT_EQ(lf, g.LogFont());
    // The second font keeps its own height while the first has gone to -20, so the two share no
    // state.
    EXPECT_EQ(lf.Height, -11);
    EXPECT_FALSE(DeleteObject(0));
}

TEST(Font, PublishesItsAttributesForStreaming) {
    std::vector<std::string> names;
    // The list is in alphabetical order, and Orientation is not among the published properties.
    for (const TPropInfo* p : GetPropList(TFont::StaticClass())) names.push_back(p->Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));

    TFont f;
    // Asks the property whether a streamer would write it for this font in its present state.
    auto written = [&](const char* name) { return GetPropInfo(TFont::StaticClass(), name)->ShouldWrite(&f); };
    for (const char* always : {"Charset", "Color", "Height", "Name", "Style"})
        EXPECT_TRUE(written(always)) << always;
    EXPECT_FALSE(written("Size")) << "Height carries it";
    EXPECT_FALSE(written("Pitch"));
    f.SetPitch(fpFixed);
    // Pitch is written once it differs from fpDefault.
    EXPECT_TRUE(written("Pitch"));

    TChangeCounter changes(f);
    SetPropText(&f, "Style", "[fsBold,fsStrikeOut]");
    SetPropText(&f, "Size", "12");
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsStrikeOut}));
    EXPECT_EQ(f.Height(), -16);
    // The whole style set arrives as one change and the size as another.
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(GetPropText(&f, "Pitch"), "fpFixed");
    EXPECT_EQ(GetPropText(&f, "Name"), "MS Sans Serif");
}

} // namespace

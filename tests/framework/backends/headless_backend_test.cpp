/*
 * Drives the in-memory back end directly, with no form or application above it, and checks the
 * code page conversions separately. Input tests queue synthetic keys or clicks for a window id and
 * then drain the queue to compare what comes out. The painting test presents a surface and reads
 * back the pixels the window shows. A fresh back end per test keeps queued events from carrying
 * over.
 */
#include "framework/backends/headless/headless_backend.h"
#include "framework/core/codepage.h"
#include "framework/core/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace fw;

std::vector<TBackendEvent> Drain(THeadlessBackend& B) {
    std::vector<TBackendEvent> events;
    TBackendEvent e;
    while (B.PollEvent(e)) events.push_back(e);
    return events;
}

// Shift, Ctrl and Alt produce down and up events of their own, which the key test strips so that
// one expected sequence fits all cases.
bool IsModifier(Word Key) {
    return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU;
}

TEST(HeadlessBackend, PressKeyQueuesDownCharUpAsAKeyboardWould) {
    struct Case {
        Word Key;
        TShiftState Shift;
        Char Expected; // 0: no character event
    };
    const Case cases[] = {
        {'A', {}, 'a'},        {'A', {ssShift}, 'A'},   {'C', {ssCtrl}, '\x03'}, {'1', {ssShift}, '!'},
        {VK_RETURN, {}, '\r'}, {VK_ESCAPE, {}, '\x1B'}, {VK_LEFT, {}, 0},        {'A', {ssAlt}, 0},
    };
    THeadlessBackend b;
    const TWindowId w = b.CreateWindow({"t", Bounds(0, 0, 10, 10)});
    for (const Case& c : cases) {
        b.PressKey(w, c.Key, c.Shift);
        auto events = Drain(b);
        // The modifiers are released last, leaving nothing held.
        EXPECT_TRUE(events.back().Shift.Empty()) << "key " << c.Key;
        // A Ctrl+C press shrinks to down, '\x03' and up, three events; Alt+A has no character, so
        // two remain.
        std::erase_if(events, [](const TBackendEvent& e) { return e.Kind != bekChar && IsModifier(e.Key); });
        ASSERT_EQ(events.size(), c.Expected ? 3u : 2u) << "key " << c.Key;
        EXPECT_EQ(events.front().Kind, bekKeyDown);
        EXPECT_EQ(events.back().Kind, bekKeyUp);
        if (c.Expected) {
            EXPECT_EQ(events[1].Kind, bekChar);
            EXPECT_EQ(events[1].Character, c.Expected) << "key " << c.Key;
        }
    }
}

TEST(HeadlessBackend, PresentCopiesOnlyTheDirtyRectangle) {
    THeadlessBackend b;
    const TWindowId w = b.CreateWindow({"t", Bounds(5, 5, 4, 4)});
    TSurface back(4, 4, 0xFF000000);
    // Right and bottom are exclusive: pixels 1 and 2 turn black on both axes, while 0 and 3 keep
    // the initial white.
    b.Present(w, back, Rect(1, 1, 3, 3));
    const TSurface& shown = b.Window(w)->Shown;
    EXPECT_EQ(shown.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(shown.Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(shown.Pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(shown.Pixel(3, 3), 0xFFFFFFFFu);
}

TEST(HeadlessBackend, DestroyingAWindowDropsItsPendingInput) {
    THeadlessBackend b;
    const TWindowId a = b.CreateWindow({"a", Bounds(0, 0, 10, 10)});
    const TWindowId c = b.CreateWindow({"c", Bounds(0, 0, 10, 10)});
    b.Click(a, 1, 1);
    b.Click(c, 2, 2);
    // Two clicks queued three events apiece; the three for the surviving window must remain.
    b.DestroyWindow(a);
    const auto events = Drain(b);
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) EXPECT_EQ(e.Window, c);
}

TEST(CodePage, Utf8AndWindows1252ConvertBothWays) {
    const std::string cp1252 = "A\xE9\x80\x9F"; // A, e acute, euro sign, Y diaeresis
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xC5\xB8";
    EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?"); // no byte for it
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a");        // truncated sequence dropped
    EXPECT_EQ(Utf8ToCp1252("\x80z"), "z");        // stray continuation byte dropped
}

} // namespace

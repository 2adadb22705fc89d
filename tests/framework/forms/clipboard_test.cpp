/*
 * Drives the clipboard through the headless driver's back end. Text set on either side is read on
 * the other, a bitmap goes on directly or inside a picture and is read back with Assign, and new
 * content displaces what was there. The clipboard is reached through a global function, so the
 * fixture clears it before each test to keep one test's content out of the next.
 */
#include "framework/core/strings.h"
#include "framework/forms/clipboard.h"
#include "framework/forms/headless_driver.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

class ClipboardTest : public ::testing::Test {
protected:
    // Driver is a member, so it is already built when this body runs and the clearing happens with
    // the headless driver in place.
    ClipboardTest() { Clipboard()->Clear(); }
    // The caller owns the result. Width and height differ, so swapped sizes show, and the one red
    // pixel at (1, 2) in the lime proves that the contents were carried over, not just the size.
    static TBitmap* Striped() {
        auto* bitmap = new TBitmap;
        bitmap->SetSize(4, 3);
        bitmap->Canvas()->Brush()->SetColor(clLime);
        bitmap->Canvas()->FillRect(Rect(0, 0, 4, 3));
        bitmap->Canvas()->SetPixels(1, 2, clRed);
        return bitmap;
    }
    THeadlessDriver Driver;
};

TEST_F(ClipboardTest, TextGoesThroughTheBackEnd) {
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    Clipboard()->SetAsText("hello");
    EXPECT_EQ("hello", Driver.Backend().ClipboardText());
    Driver.Backend().SetClipboardText("from elsewhere");
    EXPECT_EQ("from elsewhere", Clipboard()->AsText());
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
}

TEST_F(ClipboardTest, APictureGoesOnAsABitmapAndComesBack) {
    Clipboard()->SetAsText("old text");
    TPicture picture;
    std::unique_ptr<TBitmap> source(Striped());
    picture.SetBitmap(source.get());
    Clipboard()->Assign(&picture);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    TBitmap copy;
    copy.Assign(Clipboard());
    EXPECT_EQ(4, copy.Width());
    EXPECT_EQ(clRed, copy.Canvas()->Pixels(1, 2));
    TPicture back;
    back.Assign(Clipboard());
    EXPECT_EQ(3, back.Height());
}

TEST_F(ClipboardTest, OneThingAtATime) {
    std::unique_ptr<TBitmap> source(Striped());
    Clipboard()->Assign(source.get());
    ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->SetAsText("text");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->Assign(source.get());
    // Another program copying text replaces the bitmap.
    Driver.Backend().SetClipboardText("copied elsewhere");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->Assign(source.get());
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(ClipboardTest, AssigningSomethingElseIsRefused) {
    TStringList list;
    EXPECT_THROW(Clipboard()->Assign(&list), EConvertError);
}

} // namespace
} // namespace fw::test

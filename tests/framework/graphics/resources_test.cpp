/*
 * Checks that bitmaps built into the program load by name and that a missing name is reported.
 * Size, pixel format and a few pixels are compared with known values, which shows that the data
 * was decoded and not merely found.
 */
#include "framework/graphics/bitmap.h"
#include "framework/graphics/resources.h"
#include "tests/framework/graphics/probe.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(Resources, EmbeddedBitmapsLoadByNameInAnyCase) {
    TBitmap tick;
    tick.LoadFromResourceName(HInstance, "fw_sampletick");
    EXPECT_EQ(tick.Width(), 12);
    EXPECT_EQ(tick.Height(), 10);
    EXPECT_EQ(tick.PixelFormat(), pf4bit);
    EXPECT_EQ(tick.TransparentColor(), clFuchsia);
    EXPECT_EQ(test::At(tick.Surface(), 10, 1), clBlack);

    TBitmap rgb;
    rgb.LoadFromResourceName(HInstance, "FW_SAMPLERGB");
    EXPECT_EQ(rgb.PixelFormat(), pf24bit);
    EXPECT_EQ(test::At(rgb.Surface(), 0, 0), clRed);
    EXPECT_EQ(test::At(rgb.Surface(), 2, 1), clGray);
}

TEST(Resources, AMissingNameRaisesResNotFound) {
    TBitmap bitmap;
    // The error is caught by hand because its message, with the name in it, is checked too.
    try {
        bitmap.LoadFromResourceName(HInstance, "TXKTEXT");
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource TXKTEXT not found");
    }
    EXPECT_TRUE(FindResource(HInstance, "TXKTEXT").empty());
    EXPECT_FALSE(FindResource(HInstance, "FW_SAMPLERGB").empty());
    // The same name found above is not found under module 0, so the lookup depends on the module
    // handle.
    EXPECT_TRUE(FindResource(0, "FW_SAMPLERGB").empty());
}

} // namespace
} // namespace fw

// The binding in a process that has no engine loaded: every wrapper answers its neutral value and
// nothing is shown.
#include "framework/dialogs/dialogs.h"
#include "framework/forms/headless_driver.h"
#include "vantic/foundation/jnv_binding.h"

#include <gtest/gtest.h>

using namespace vantic;

TEST(BindingWithoutEngine, EveryWrapperAnswersItsNeutralValue) {
    fw::THeadlessDriver Driver;
    int Shown = 0;
    // The responder counts each modal form that would open, so one counter covers all the calls up
    // to its check. The previous responder goes back at the end, because the lambda refers to
    // locals of this test.
    fw::TModalResponder Previous = fw::SetModalResponder([&](fw::TCustomForm*) { ++Shown; });
    EXPECT_FALSE(isJNVLoaded());
    EXPECT_FALSE(isJNVLoaded()) << "probed again, still absent";
    EXPECT_EQ(xkSelect(3), -1);
    EXPECT_EQ(xkWorkArea(), 0);
    EXPECT_EQ(xkWorkArea("PEOPLE"), 0);
    EXPECT_EQ(xkSysProp(jnPropIsWorkArea, 1), 0);
    EXPECT_EQ(xkAlias(1), "");
    EXPECT_EQ(xkIndexKeyField(), "");
    // The neutral value is not zero everywhere: a flip answers 1 here, and xkSelect answers -1.
    EXPECT_EQ(xkIndexFlip(), 1);
    EXPECT_EQ(xkIndexOrd(), 0);
    EXPECT_EQ(xkOrderPosGet(), 0.0);
    // A wrapper without a result is tested by returning at all and by leaving Shown at 0.
    xkOrderPosSet(0.5);
    EXPECT_EQ(xkRecNo(), 0);
    EXPECT_EQ(xkRecCount(), 0);
    xkGo(2);
    EXPECT_EQ(xkSetOrder(1), 0);
    xkClose();
    EXPECT_EQ(xkCreateNew("x.dbf", "X", -1, 1), 0);
    xkCreateField("A", "C", 10, 0);
    EXPECT_FALSE(xkCreateExec());
    xkSetGaugeHook(0);
    EXPECT_FALSE(xkCopyStructureExtended("s.dbf"));
    EXPECT_FALSE(xkSetStringType());
    EXPECT_EQ(xkFindIndexForField(nullptr, "NAME"), 0);
    EXPECT_EQ(Shown, 0);
    fw::SetModalResponder(Previous);
}

TEST(BindingWithoutEngine, AHelperOnAnEngineCursorIsNoWorkArea) {
    TJNVWorkArea Area(nullptr);
    EXPECT_TRUE(Area.NotEngine());
    EXPECT_EQ(Area.WorkArea(), 0) << "asked for the current one, which is none";
    // Even without an engine the number's range decides the answer: 300 is refused and 3 accepted.
    EXPECT_FALSE(Area.SelectAgain(300));
    EXPECT_TRUE(Area.SelectAgain(3));
}

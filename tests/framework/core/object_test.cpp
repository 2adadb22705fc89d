/*
 * Checks class identity, checked casts and the error from the inherited Assign, using TShape and
 * its subclass TSquare.
 */
#include "framework/core/class_impl.h"
#include "framework/core/persistent.h"

#include <gtest/gtest.h>

namespace {

class TShape : public fw::TPersistent {
    FW_CLASS(TShape, fw::TPersistent)
public:
    int Sides = 0;
};
FW_IMPLEMENT_CLASS(TShape)

class TSquare : public TShape {
    FW_CLASS(TSquare, TShape)
};
FW_IMPLEMENT_CLASS(TSquare)

TEST(Object, ClassIdentityFollowsTheHierarchy) {
    TSquare s;
    EXPECT_EQ(s.ClassName(), "TSquare");
    EXPECT_EQ(s.ClassParent(), TShape::StaticClass());
    EXPECT_TRUE(s.InheritsFrom(fw::TPersistent::StaticClass()));
    EXPECT_FALSE(TShape().InheritsFrom(TSquare::StaticClass()));
    EXPECT_TRUE(fw::Is<TShape>(&s));
    // Null passes through As unchanged; an object of the wrong class raises.
    EXPECT_EQ(fw::As<TShape>(nullptr), nullptr);
    TShape plain;
    EXPECT_THROW(fw::As<TSquare>(&plain), fw::EInvalidCast);
}

TEST(Object, AssignBetweenStrangersRaisesTheCannotAssignError) {
    TShape a;
    TSquare b;
    try {
        // Neither class overrides Assign, so the call ends in the base version. The message names
        // the source first, then the target.
        a.Assign(&b);
        FAIL();
    } catch (const fw::EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TSquare to a TShape");
    }
}

} // namespace

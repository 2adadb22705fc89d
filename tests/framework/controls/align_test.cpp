// Align layout: top and bottom first, then left and right, then client; stacking by position;
// settable free dimensions; re-layout on change.
#include "tests/framework/controls/ui_fixture.h"

namespace fw::test {
namespace {

class Align : public UiTest {
protected:
    TCustomControl* Panel = Add<TCustomControl>("Panel", Form, Bounds(0, 0, 200, 100));

    TCustomControl* Aligned(const std::string& Name, TAlign Value, TRect Bounds) {
        auto* c = Add<TCustomControl>(Name, Panel, Bounds);
        c->SetAlign(Value);
        return c;
    }
};

TEST_F(Align, EachKindTakesItsSideOfWhatIsLeft) {
    struct Case {
        const char* Name;
        TAlign Align;
        TRect Initial;
        TRect Expected;
    };
    const Case cases[] = {
        {"Client", alClient, Bounds(5, 5, 10, 10), Rect(30, 20, 160, 90)},
        {"Left", alLeft, Bounds(0, 0, 30, 10), Rect(0, 20, 30, 90)},
        {"Right", alRight, Bounds(0, 0, 40, 10), Rect(160, 20, 200, 90)},
        {"Bottom", alBottom, Bounds(0, 0, 10, 10), Rect(0, 90, 200, 100)},
        {"Top", alTop, Bounds(0, 0, 10, 20), Rect(0, 0, 200, 20)},
    };
    std::vector<TControl*> controls;
    for (const Case& c : cases) controls.push_back(Aligned(c.Name, c.Align, c.Initial));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(controls[i]->BoundsRect(), cases[i].Expected) << cases[i].Name;
}

TEST_F(Align, TopControlsStackInTheirTopOrderAndKeepTheirHeights) {
    Panel->DisableAlign(); // as while a form is read: laid out once, from the designed places
    TCustomControl* second = Aligned("Second", alTop, Bounds(0, 50, 10, 15));
    TCustomControl* first = Aligned("First", alTop, Bounds(0, 10, 10, 25));
    Panel->EnableAlign();
    EXPECT_EQ(first->BoundsRect(), Rect(0, 0, 200, 25));
    EXPECT_EQ(second->BoundsRect(), Rect(0, 25, 200, 40));
    first->SetHeight(30); // the free dimension stays settable
    EXPECT_EQ(first->BoundsRect(), Rect(0, 0, 200, 30));
    EXPECT_EQ(second->Top(), 30);
    first->SetWidth(10); // the aligned one is not
    EXPECT_EQ(first->Width(), 200);
}

TEST_F(Align, ChangesReLayOutAtOnce) {
    TCustomControl* client = Aligned("Client", alClient, Bounds(0, 0, 10, 10));
    TCustomControl* side = Aligned("Side", alNone, Bounds(0, 0, 50, 10));
    side->SetAlign(alLeft);
    EXPECT_EQ(client->BoundsRect(), Rect(50, 0, 200, 100));
    side->SetVisible(false);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 200, 100));
    Panel->SetBounds(0, 0, 120, 60);
    EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 120, 60));
}

} // namespace
} // namespace fw::test

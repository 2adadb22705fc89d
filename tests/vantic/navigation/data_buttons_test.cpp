// The data buttons: the caption on a field, the pressed look, clicks, word wrap, rotation after
// loading and the image face.
#include "vantic/navigation/data_buttons.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "framework/graphics/resources.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

using DataButton = LayoutTest;

// Gives half the free space, rounded by fw::Round because an odd gap falls between two pixels: 75
// - 40 leaves 35, or 17.5 on each side. The result is negative when the inner part is the wider
// one.
int CentreOf(int Outer, int Inner) {
    return static_cast<int>(fw::Round((Outer - Inner) * 0.5));
}

TEST_F(DataButton, ShowsItsFieldCentredAndFollowsTheRecord) {
    const std::string dir = datatest::ScratchDirectory();
    fw::TTable* people = datatest::TableOn(dir, datatest::MakePeople(dir, ".dbf"));
    auto* source = new fw::TDataSource(Form);
    source->SetDataSet(people);
    people->Open();
    // The rectangle holds edges, not sizes: 85 - 10 makes the width 75 and 35 - 10 the height 25
    // used below.
    auto* button = Place<TxkDBButton>("Button", fw::Rect(10, 10, 85, 35));
    EXPECT_EQ(button->Width(), 75);
    EXPECT_EQ(button->BevelInner(), fw::bvRaised);
    EXPECT_EQ(button->BevelOuter(), fw::bvNone);
    button->SetDataSource(source);
    button->SetDataField("NAME");
    TxkDBText* text = button->ButtonText();
    EXPECT_EQ(button->GetCaption(), "Carol");
    const int carol = text->Width();
    EXPECT_EQ(text->Left(), CentreOf(75, carol));
    EXPECT_EQ(text->Top(), CentreOf(25, text->Height()));
    people->Last();
    EXPECT_EQ(button->GetCaption(), "Dave");
    // The new name may have another width, so the left edge has to be worked out again after the
    // record changes.
    EXPECT_EQ(text->Left(), CentreOf(75, text->Width()));
    // The button goes before the table, so it no longer shows a field of a dataset that is being
    // freed.
    button->Free();
    people->Free();
}

TEST_F(DataButton, APressLowersTheBevelAndShiftsTheCaption) {
    // Both kinds of button run through the same steps by way of their common base, and the trace
    // names the one that fails.
    for (TxkBaseButton* button :
         {static_cast<TxkBaseButton*>(Place<TxkDBButton>("Plain", fw::Rect(10, 10, 85, 35))),
          static_cast<TxkBaseButton*>(Place<TxkDBImageButton>("Image", fw::Rect(10, 50, 110, 75)))}) {
        SCOPED_TRACE(button->Name());
        button->SetCaption("Go");
        button->SetBevelInner(fw::bvRaised);
        Driver.ProcessMessages();
        TxkDBText* text = button->ButtonText();
        const fw::TRect before = text->BoundsRect();
        // The press lands on the caption, which hands it to the button.
        const fw::TPoint centre = button->ClientToTopLevel({button->Width() / 2, button->Height() / 2});
        Driver.MouseDown(Form, centre.X, centre.Y);
        EXPECT_EQ(button->BevelInner(), fw::bvLowered);
        // The caption moves one pixel right and down while its size stays the same. The release
        // has to restore the exact bounds, or repeated clicks would make the caption drift.
        EXPECT_EQ(text->BoundsRect(), fw::OffsetRect(before, 1, 1));
        EXPECT_TRUE(button->Focused());
        Driver.MouseUp(Form, centre.X, centre.Y);
        EXPECT_EQ(button->BevelInner(), fw::bvRaised);
        EXPECT_EQ(text->BoundsRect(), before);
        EXPECT_TRUE(button->FocusDrawn());
    }
    // The image button is looked up by name because the loop variable is out of scope.
    auto* image = static_cast<TxkDBImageButton*>(Form->FindComponent("Image"));
    image->BevelDown();
    // The raised face lies 2 pixels inside a button of 100 by 25. Pressing moves its left and top
    // edges to 3 but leaves the right and bottom at 98 and 23, so the face shrinks by a pixel
    // instead of shifting as the caption does.
    EXPECT_EQ(image->Face()->BoundsRect(), fw::Rect(3, 3, 98, 23));
    image->BevelUp();
    EXPECT_EQ(image->Face()->BoundsRect(), fw::Rect(2, 2, 98, 23));
}

TEST_F(DataButton, ADoubleClickIsTwoClicks) {
    auto* button = Place<TxkDBButton>("Button", fw::Rect(10, 10, 85, 35));
    button->SetCaption("Twice");
    int clicks = 0;
    button->OnClick = [&](fw::TObject*) { ++clicks; };
    Driver.DoubleClick(button);
    EXPECT_EQ(clicks, 2);
    Driver.DoubleClick(button->ButtonText());
    // The count runs on from the first double click, so the caption adds two clicks of its own.
    EXPECT_EQ(clicks, 4);
}

TEST_F(DataButton, WordWrapFillsTheButtonWithTheCaption) {
    auto* button = Place<TxkDBButton>("Button", fw::Rect(10, 10, 70, 60));
    button->SetCaption("A caption too long for one line");
    button->SetWordWrap(true);
    Driver.ProcessMessages();
    TxkDBText* text = button->ButtonText();
    // Inside the raised bevel.
    EXPECT_EQ(text->BoundsRect(), fw::InflateRect(button->ClientRect(), -1, -1));
    EXPECT_TRUE(text->WordWrap());
    button->SetWordWrap(false);
    // Without wrapping the caption takes the width of its single line, even where that exceeds the
    // button.
    EXPECT_GT(text->Width(), button->Width());
}

TEST_F(DataButton, TheImageFaceAndItsDefault) {
    auto* button = Place<TxkDBImageButton>("Button", fw::Rect(10, 10, 110, 35));
    fw::TBitmap* face = button->GetImage();
    EXPECT_EQ(face->Width(), 100);
    // One pixel of the 100 by 25 button stays free on each side.
    EXPECT_EQ(button->Face()->BoundsRect(), fw::Rect(1, 1, 99, 24));
    EXPECT_TRUE(button->GetImgStretch());
    auto* other = new fw::TBitmap;
    other->SetSize(8, 8);
    button->SetImage(other);
    EXPECT_EQ(button->GetImage()->Width(), 8);
    // The test deletes its own bitmap, so the button must not take ownership of the one passed in.
    delete other;
    button->SetImage(nullptr);
    // A null image brings back the default face, 100 pixels wide, and does not leave the button
    // empty.
    EXPECT_EQ(button->GetImage()->Width(), 100);
}

TEST_F(DataButton, ARotatedCaptionIsCentredAfterLoading) {
    auto* button = Place<TxkDBButton>("Button", fw::Rect(10, 10, 85, 85));
    button->SetCaption("Up");
    button->ButtonText()->Font()->SetName("Arial");
    button->SetRotation(90);
    button->SetTextStyle(tsShadow);
    const std::string text = fw::WriteComponentToText(Form);
    EXPECT_NE(text.find("Rotation = 90"), std::string::npos) << text;
    // The inner caption is part of the button and must not be written as a component of its own,
    // since the button being read already has one.
    EXPECT_EQ(text.find("TxkButtonCaption"), std::string::npos) << text;
    // The whole form is read back without an owner, so the copy has to be freed here.
    fw::TComponent* copy = fw::ReadComponentFromText(text, nullptr);
    auto* read = static_cast<TxkDBButton*>(copy->FindComponent("Button"));
    EXPECT_EQ(read->GetCaption(), "Up");
    EXPECT_EQ(read->GetRotation(), 90);
    EXPECT_EQ(read->GetTextStyle(), tsShadow);
    // Centring has to be in force on the button that was read, not just on the one that was set up
    // in code.
    EXPECT_TRUE(read->ButtonText()->CenterOnParent());
    copy->Free();
}

} // namespace
} // namespace vantic::test

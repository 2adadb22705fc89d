// The data-aware image: where the picture is drawn, the placeholder, each picture kept in its own
// format, the clipboard, the INI name rule and binding in the designer.
#include "vantic/controls/db_image.h"

#include "framework/core/keys.h"
#include "framework/forms/clipboard.h"
#include "framework/graphics/png_graphic.h"
#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

// Pictures (ID, DATA a blob, PHOTO a graphic) in a Paradox table; the first record holds a PNG.
class ImageTest : public LayoutTest {
protected:
    // Builds the table with its two records before the data source and the image. The image is
    // left unbound, so that a test can change its settings before it calls Bind.
    ImageTest() {
        const std::string dir = datatest::ScratchDirectory();
        Pictures = datatest::TableOn(dir, "pictures.db");
        Pictures->FieldDefs()->Add("ID", fw::ftInteger, 0, true);
        Pictures->FieldDefs()->Add("DATA", fw::ftBlob);
        Pictures->FieldDefs()->Add("PHOTO", fw::ftGraphic);
        Pictures->IndexDefs()->Add("", "ID", {fw::ixPrimary});
        Pictures->CreateTable();
        Pictures->Open();
        fw::TPortableNetworkGraphic png;
        // The expected rectangles in the drawing test are worked out from this size of 50 by 30.
        png.SetSize(50, 30);
        fw::TStringStream bytes;
        png.SaveToStream(&bytes);
        Png = bytes.DataString();
        for (int id : {1, 2}) {
            Pictures->Append();
            Pictures->FieldByName("ID")->SetAsInteger(id);
            // Record 2 gets no picture. The tests that paste or assign one move to it to start
            // from an empty image.
            if (id == 1) Pictures->FieldByName("PHOTO")->SetAsString(Png);
            Pictures->Post();
        }
        // The appends leave the cursor on record 2, and the tests expect to start on the one with
        // the PNG.
        Pictures->First();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(Pictures);
        Image = Place<TxkDBImage>("Image", fw::Bounds(10, 10, 105, 105));
    }
    ~ImageTest() override {
        // The forms go first, because the data source and the image on them still refer to the
        // table. Counting down keeps the index valid while freed forms leave the screen's list.
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        Pictures->Free();
    }
    void Bind() {
        Image->SetDataSource(Source);
        Image->SetDataField("PHOTO");
    }

    fw::TTable* Pictures;
    fw::TDataSource* Source;
    TxkDBImage* Image;
    // The exact bytes stored in record 1, kept to show later that posting another field does not
    // encode the picture again.
    std::string Png;
};

TEST_F(ImageTest, WhereThePictureIsDrawn) {
    Bind();
    // Centred without a border, the offsets are (105 - 50) / 2 = 27 and (105 - 30) / 2 = 37. With
    // the border the client area is 103 wide and high, giving 26 and 36, and the border's pixel
    // brings them back to 27 and 37. Stretch overrides Center, as the last case shows.
    const struct {
        fw::TBorderStyle Border;
        bool Center;
        bool Stretch;
        fw::TRect Drawn;
    } cases[] = {
        {fw::bsNone, true, false, fw::Bounds(27, 37, 50, 30)},
        {fw::bsNone, false, false, fw::Bounds(0, 0, 50, 30)},
        {fw::bsSingle, true, false, fw::Bounds(27, 37, 50, 30)}, // inside a one-pixel border
        {fw::bsSingle, false, false, fw::Bounds(1, 1, 50, 30)},
        {fw::bsSingle, false, true, fw::Rect(1, 1, 104, 104)},
        {fw::bsNone, true, true, fw::Rect(0, 0, 105, 105)},
    };
    for (const auto& c : cases) {
        Image->SetBorderStyle(c.Border);
        Image->SetCenter(c.Center);
        Image->SetStretch(c.Stretch);
        EXPECT_EQ(Image->DrawnRect(), c.Drawn) << c.Border << c.Center << c.Stretch;
    }
    // Uncentred, the rest of the client area has the control's colour.
    Image->SetBorderStyle(fw::bsNone);
    Image->SetCenter(false);
    Image->SetStretch(false);
    Image->SetColor(fw::clYellow);
    // The changed settings reach the screen only when the pending paint has run, so the messages
    // are processed before the screenshot.
    Driver.ProcessMessages();
    const fw::TSurface shot = Form->Screenshot();
    // The point (60, 60) of the image lies inside its 105 by 105 area but outside the 50 by 30
    // picture drawn at its corner.
    EXPECT_EQ(fw::ARGBToColor(shot.Pixel(10 + 60, 10 + 60)), fw::ColorToRGB(fw::clYellow));
}

TEST_F(ImageTest, APlaceholderShowsUntilThePictureIsLoaded) {
    EXPECT_EQ(Image->PlaceholderText(), "(Image)");
    // AutoDisplay goes off before Bind, otherwise binding would already load the picture and no
    // placeholder would be left to see.
    Image->SetAutoDisplay(false);
    Bind();
    Pictures->FieldByName("PHOTO")->SetDisplayLabel("Photo");
    EXPECT_EQ(Image->PlaceholderText(), "(Photo)");
    EXPECT_EQ(Image->Picture()->Graphic(), nullptr);
    Image->SetFocus();
    // Enter loads the picture on demand. That is a matter of display only, so the data set must
    // still be browsing afterwards.
    Driver.PressKey(Form, fw::VK_RETURN);
    EXPECT_EQ(Image->Picture()->Width(), 50);
    EXPECT_EQ(Pictures->State(), fw::dsBrowse);
}

TEST_F(ImageTest, LoadingMarksNothingAndAPictureIsWrittenInItsOwnFormat) {
    Bind();
    EXPECT_TRUE(fw::Is<fw::TPortableNetworkGraphic>(Image->Picture()->Graphic()));
    // If loading marked the link as modified, the next post would write the picture back although
    // the user had not touched it.
    EXPECT_FALSE(Image->DataLink()->Modified());
    // Another field of the record changes and is posted: the PNG stays as it was.
    Pictures->Edit();
    Pictures->FieldByName("DATA")->SetAsString("x");
    Pictures->Post();
    // The comparison is byte for byte, so it would also catch a picture that looks the same but
    // was encoded anew.
    EXPECT_EQ(Pictures->FieldByName("PHOTO")->AsString(), Png);
    // A PNG the user puts there is stored as a PNG.
    Pictures->Next();
    fw::TPortableNetworkGraphic wide;
    wide.SetSize(70, 10);
    Pictures->Edit();
    // Only the control's picture is replaced here, not the field. Post makes the control hand its
    // picture over to the record.
    Image->Picture()->SetGraphic(&wide);
    Pictures->Post();
    fw::TStringStream stored(Pictures->FieldByName("PHOTO")->AsString());
    fw::TPortableNetworkGraphic back;
    // Reading the stored bytes with the PNG class proves the format, and the width of 70 proves
    // that it is the new picture.
    back.LoadFromStream(&stored);
    EXPECT_EQ(back.Width(), 70);
}

TEST_F(ImageTest, PastesABitmapButNotTextAndCutsOnlyWhenItMayEdit) {
    Bind();
    // Record 2 has no picture, so a graphic that appears after a paste can only have come from the
    // clipboard.
    Pictures->Next();
    Image->SetFocus();
    fw::Clipboard()->SetAsText("words");
    // Shift+Insert pastes and Shift+Delete cuts. With text on the clipboard the paste must not
    // even start an edit.
    Driver.PressKey(Form, fw::VK_INSERT, {fw::ssShift});
    EXPECT_EQ(Image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(Pictures->State(), fw::dsBrowse);
    fw::TBitmap bitmap;
    bitmap.SetSize(12, 8);
    fw::Clipboard()->Assign(&bitmap);
    // The same key with a bitmap puts the record into edit state by itself; the test never calls
    // Edit.
    Driver.PressKey(Form, fw::VK_INSERT, {fw::ssShift});
    EXPECT_EQ(Pictures->State(), fw::dsEdit);
    EXPECT_EQ(Image->Picture()->Width(), 12);
    Pictures->Post();
    Image->SetReadOnly(true);
    // ReadOnly blocks the cut, so the picture of width 12 stays. The same key clears it once
    // ReadOnly is off again.
    Driver.PressKey(Form, fw::VK_DELETE, {fw::ssShift});
    EXPECT_EQ(Image->Picture()->Width(), 12);
    Image->SetReadOnly(false);
    Driver.PressKey(Form, fw::VK_DELETE, {fw::ssShift});
    EXPECT_EQ(Image->Picture()->Graphic(), nullptr);
    EXPECT_TRUE(fw::Clipboard()->HasFormat(fw::CF_BITMAP));
}

TEST_F(ImageTest, AFieldTheOpenDataSetLacksWaitsForTheNextDataSource) {
    Bind();
    Image->SetDataField("PORTRAIT");
    // The open data set has no PORTRAIT, so the link keeps the field that works, while the control
    // remembers the name it was given.
    EXPECT_EQ(Image->DataLink()->FieldName(), "PHOTO");
    Pictures->Close();
    auto* other = new fw::TDataSource(Form);
    // This source has no data set that could contradict the name, so the remembered PORTRAIT now
    // reaches the link.
    Image->SetDataSource(other);
    EXPECT_EQ(Image->DataLink()->FieldName(), "PORTRAIT");
}

TEST_F(ImageTest, IniNamesGetTheExtensionOnlyWhenTheFileNameHasNoDot) {
    const struct {
        const char* Given;
        const char* Stored;
    } cases[] = {
        {"layout", "layout.INI"},
        {"layout.cfg", "layout.cfg"},
        {"my.settings/layout", "my.settings/layout.INI"},
        {"archive.tar.gz", "archive.tar.gz"},
    };
    for (const auto& c : cases) {
        Image->SetIniFileName(c.Given);
        EXPECT_EQ(Image->IniFileName(), c.Stored);
    }
}

TEST_F(ImageTest, InTheDesignerTakesAFreeSourceAndTheGraphicFieldBeforeABlob) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    // The open table must be attached before the image is built, because the field is chosen from
    // it during construction. DATA comes before PHOTO in the table, yet the graphic field wins.
    first->SetDataSet(Pictures);
    auto* second = new fw::TDataSource(form);
    form->SetDesigning(true);
    auto* one = new TxkDBImage(form);
    EXPECT_EQ(one->DataSource(), first);
    EXPECT_EQ(one->DataField(), "PHOTO");
    // The first source is already used by the other image, so this one takes the second. That
    // source has no data set to choose a field from.
    auto* two = new TxkDBImage(form);
    EXPECT_EQ(two->DataSource(), second);
    form->Free();
}

} // namespace
} // namespace vantic::test

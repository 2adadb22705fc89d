// The data-aware image on a graphic field of either table kind: it shows the stored picture,
// pastes and deletes start editing, Esc puts the stored picture back, leaving writes the picture
// (read back from the file once posted), and a rejected write keeps the focus. Then loading on
// demand, and QuickDraw on a palette device.
#include "tests/framework/dbctrls/fixture.h"

#include "framework/forms/clipboard.h"

namespace fw::test {
namespace {

// Each test gets a fresh table with one record holding a 20 by 10 picture. Pictures are told apart
// by their size alone, so a test has to paste a size that differs from the stored one.
class DBImage : public DataControlTest {
protected:
    DBImage() {
        const std::string Dir = datatest::ScratchDirectory();
        Photos = datatest::TableOn(Dir, std::string("photos") + GetParam());
        Photos->FieldDefs()->Add("ID", ftInteger, 0, true);
        Photos->FieldDefs()->Add("PHOTO", ftGraphic);
        // Only the Paradox table is given a primary key, on ID.
        if (std::string(GetParam()) == ".db") Photos->IndexDefs()->Add("", "ID", {ixPrimary});
        Photos->CreateTable();
        Photos->Open();
        Photos->Append();
        Photos->FieldByName("ID")->SetAsInteger(1);
        SetPhoto(Bitmap(20, 10));
        Photos->Post();
        // The record is posted before the source is connected, so the image first meets a finished
        // record in browse state.
        Source->SetDataSet(Photos);
        Image = Bound<TDBImage>("Photo", "PHOTO", Rect(10, 10, 110, 110));
    }
    ~DBImage() override { Photos->Free(); }

    static std::unique_ptr<TBitmap> Bitmap(int Width, int Height) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(Width, Height);
        B->Canvas()->Brush()->SetColor(clRed);
        B->Canvas()->FillRect(Rect(0, 0, Width, Height));
        return B;
    }
    // Stores the picture in the field directly, going round the control. The dataset must already
    // be inserting or editing.
    void SetPhoto(const std::unique_ptr<TBitmap>& B) {
        TPicture P;
        P.SetBitmap(B.get());
        TMemoryStream Stream;
        P.SaveToStream(&Stream);
        // Saving leaves the stream at its end; it is rewound so that the field reads from the
        // first byte.
        Stream.SetPosition(0);
        static_cast<TBlobField*>(Photos->FieldByName("PHOTO"))->LoadFromStream(&Stream);
    }
    // The size of the picture the control holds, not of the control; 0 by 0 means no picture is
    // loaded.
    TPoint Shown() const { return {Image->Picture()->Width(), Image->Picture()->Height()}; }
    // Reads the picture back from the file by reopening the table, which lands on its single
    // record. Post first, as this checks only what was stored, and keep AutoDisplay on, or the
    // control will not load the picture by itself.
    TPoint Stored() {
        Photos->Close();
        Photos->Open();
        return Shown();
    }
    void Paste(int Width, int Height) {
        // The bitmap is a temporary that is gone after this line, before the key press that pastes
        // it.
        Clipboard()->Assign(Bitmap(Width, Height).get());
        Image->SetFocus();
        Press(VK_INSERT, {ssShift});
    }

    TTable* Photos;
    TDBImage* Image;
};

TEST_P(DBImage, ShowsPastesResetsAndWritesThePicture) {
    EXPECT_EQ(Shown(), TPoint(20, 10));
    // The message returns the link's address as its result, hence the cast.
    EXPECT_EQ(reinterpret_cast<TFieldDataLink*>(Image->Perform(CM_GETDATALINK)), Image->DataLink());
    Paste(30, 40);
    EXPECT_EQ(Shown(), TPoint(30, 40));
    EXPECT_EQ(Photos->State(), dsEdit);
    Press(VK_ESCAPE);
    EXPECT_EQ(Shown(), TPoint(20, 10));

    Paste(30, 40);
    // Leaving the control writes the picture into the field, and posting then takes the field to
    // the file.
    Other->SetFocus();
    Photos->Post();
    EXPECT_EQ(Stored(), TPoint(30, 40));

    Image->SetFocus();
    Press(VK_DELETE);
    Other->SetFocus();
    Photos->Post();
    EXPECT_EQ(Stored(), TPoint(0, 0));
    // Deleting leaves the field null, which is more than a picture of no size.
    EXPECT_TRUE(Photos->FieldByName("PHOTO")->IsNull());
    EXPECT_TRUE(Errors.empty());
}

TEST_P(DBImage, AReadOnlyImageRefusesThePasteAndARejectedWriteKeepsTheFocus) {
    Image->SetReadOnly(true);
    // A refused paste must change neither the picture shown nor the dataset's state.
    Paste(30, 40);
    EXPECT_EQ(Shown(), TPoint(20, 10));
    EXPECT_EQ(Photos->State(), dsBrowse);
    Image->SetReadOnly(false);

    // The paste itself succeeds; the exception comes when leaving writes the picture to the field.
    Photos->FieldByName("PHOTO")->OnChange = [](TField*) { throw EDatabaseError("no photos today"); };
    Paste(30, 40);
    Other->SetFocus();
    EXPECT_TRUE(Image->Focused());
    EXPECT_EQ(Errors.size(), 1u);
    Photos->FieldByName("PHOTO")->OnChange = nullptr;
    // The pasted picture is still waiting in the control, so leaving again retries the same write.
    // With the handler gone it goes through and adds no second error.
    Other->SetFocus();
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_P(DBImage, WithoutAutoDisplayThePictureWaitsAndAPasteIsWrittenLoadedOrNot) {
    // Stored would find nothing here, because with AutoDisplay off a reopened table shows no
    // picture until it is asked to load.
    auto StoredOnDemand = [this] {
        Photos->Close();
        Photos->Open();
        Image->LoadPicture();
        return Shown();
    };
    Image->SetAutoDisplay(false);
    // The picture was loaded while the fixture was built. Resetting the link makes the control
    // take the field anew, this time without loading it.
    Image->DataLink()->Reset();
    EXPECT_EQ(Shown(), TPoint(0, 0));
    Driver.DoubleClick(Image);
    EXPECT_EQ(Shown(), TPoint(20, 10));
    Image->DataLink()->Reset();
    EXPECT_EQ(Shown(), TPoint(0, 0));
    Image->SetFocus();
    Press(VK_RETURN);
    EXPECT_EQ(Shown(), TPoint(20, 10));
    // Loading on demand, by double click or Enter, only reads and must not start an edit.
    EXPECT_EQ(Photos->State(), dsBrowse);

    Paste(30, 40); // starting the edit keeps the loaded picture, and the paste counts
    EXPECT_EQ(Shown(), TPoint(30, 40));
    Other->SetFocus();
    Photos->Post();
    EXPECT_EQ(StoredOnDemand(), TPoint(30, 40));

    Photos->Close();
    Photos->Open();
    Paste(50, 60); // pasted over the label, never loaded
    Other->SetFocus();
    Photos->Post();
    EXPECT_EQ(StoredOnDemand(), TPoint(50, 60));
    EXPECT_TRUE(Errors.empty());
}

TEST_P(DBImage, QuickDrawLeavesAPaletteDeviceItsStaticColoursWhileOffThePaletteShows) {
    const TColor Slate = RGB(17, 34, 51); // of no static colour; black is the nearest
    const TPaletteEntries Colors{{Slate, clWhite}};
    auto Indexed = Bitmap(20, 10);
    Indexed->SetPixelFormat(pf8bit);
    Indexed->SetPalette(&Colors);
    Indexed->Canvas()->Brush()->SetColor(Slate);
    // The whole picture is one colour, so the pixel at its centre tells how it was drawn.
    Indexed->Canvas()->FillRect(Rect(0, 0, 20, 10));
    Photos->Edit();
    SetPhoto(Indexed);
    Photos->Post();

    // The colour depth is set outside this fixture, so the destructor puts the old value back
    // however the test ends.
    struct DepthScope {
        explicit DepthScope(int Depth) : Was(DeviceColorDepth()) { SetDeviceColorDepth(Depth); }
        ~DepthScope() { SetDeviceColorDepth(Was); }
        int Was;
    } PaletteDevice(8);
    // Reads the pixel from the form as painted. Both points go through screen coordinates, and
    // their difference is the image's centre within the form.
    auto Centre = [this] {
        Driver.ProcessMessages();
        const TPoint p = Image->ClientToScreen({Image->ClientWidth() / 2, Image->ClientHeight() / 2});
        const TPoint form = Form->ClientToScreen({0, 0});
        return ARGBToColor(Driver.Shown(Form).Pixel(p.X - form.X, p.Y - form.Y));
    };
    EXPECT_TRUE(Image->QuickDraw());
    EXPECT_EQ(Centre(), clBlack);
    Image->SetQuickDraw(false);
    EXPECT_EQ(Centre(), Slate);
    EXPECT_FALSE(Image->DataLink()->Modified()); // a way of drawing, not a change of the picture
    // Switching back gives black again, so the drawing mode alone decides the colour and the
    // picture keeps its own.
    Image->SetQuickDraw(true);
    EXPECT_EQ(Centre(), clBlack);
}

INSTANTIATE_TEST_SUITE_P(Tables, DBImage, ::testing::ValuesIn(TableKinds), KindName);

} // namespace
} // namespace fw::test

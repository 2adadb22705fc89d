// The data-aware image on a graphic field of either table kind: it shows the stored picture,
// pastes and deletes start editing, Esc puts the stored picture back, leaving writes the picture
// (read back from the file once posted), and a rejected write keeps the focus.
#include "tests/framework/dbctrls/fixture.h"

#include "framework/forms/clipboard.h"

namespace fw::test {
namespace {

class DBImage : public DataControlTest {
protected:
    DBImage() {
        const std::string Dir = datatest::ScratchDirectory();
        Photos = datatest::TableOn(Dir, std::string("photos") + GetParam());
        Photos->FieldDefs()->Add("ID", ftInteger, 0, true);
        Photos->FieldDefs()->Add("PHOTO", ftGraphic);
        if (std::string(GetParam()) == ".db") Photos->IndexDefs()->Add("", "ID", {ixPrimary});
        Photos->CreateTable();
        Photos->Open();
        Photos->Append();
        Photos->FieldByName("ID")->SetAsInteger(1);
        SetPhoto(Bitmap(20, 10));
        Photos->Post();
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
    void SetPhoto(const std::unique_ptr<TBitmap>& B) {
        TPicture P;
        P.SetBitmap(B.get());
        TMemoryStream Stream;
        P.SaveToStream(&Stream);
        Stream.SetPosition(0);
        static_cast<TBlobField*>(Photos->FieldByName("PHOTO"))->LoadFromStream(&Stream);
    }
    TPoint Shown() const { return {Image->Picture()->Width(), Image->Picture()->Height()}; }
    TPoint Stored() {
        Photos->Close();
        Photos->Open();
        return Shown();
    }
    void Paste(int Width, int Height) {
        Clipboard()->Assign(Bitmap(Width, Height).get());
        Image->SetFocus();
        Press(VK_INSERT, {ssShift});
    }

    TTable* Photos;
    TDBImage* Image;
};

TEST_P(DBImage, ShowsPastesResetsAndWritesThePicture) {
    EXPECT_EQ(Shown(), TPoint(20, 10));
    EXPECT_EQ(reinterpret_cast<TFieldDataLink*>(Image->Perform(CM_GETDATALINK)), Image->DataLink());
    Paste(30, 40);
    EXPECT_EQ(Shown(), TPoint(30, 40));
    EXPECT_EQ(Photos->State(), dsEdit);
    Press(VK_ESCAPE);
    EXPECT_EQ(Shown(), TPoint(20, 10));

    Paste(30, 40);
    Other->SetFocus();
    Photos->Post();
    EXPECT_EQ(Stored(), TPoint(30, 40));

    Image->SetFocus();
    Press(VK_DELETE);
    Other->SetFocus();
    Photos->Post();
    EXPECT_EQ(Stored(), TPoint(0, 0));
    EXPECT_TRUE(Photos->FieldByName("PHOTO")->IsNull());
    EXPECT_TRUE(Errors.empty());
}

TEST_P(DBImage, AReadOnlyImageRefusesThePasteAndARejectedWriteKeepsTheFocus) {
    Image->SetReadOnly(true);
    Paste(30, 40);
    EXPECT_EQ(Shown(), TPoint(20, 10));
    EXPECT_EQ(Photos->State(), dsBrowse);
    Image->SetReadOnly(false);

    Photos->FieldByName("PHOTO")->OnChange = [](TField*) { throw EDatabaseError("no photos today"); };
    Paste(30, 40);
    Other->SetFocus();
    EXPECT_TRUE(Image->Focused());
    EXPECT_EQ(Errors.size(), 1u);
    Photos->FieldByName("PHOTO")->OnChange = nullptr;
    Other->SetFocus();
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tables, DBImage, ::testing::ValuesIn(TableKinds), KindName);

} // namespace
} // namespace fw::test

/*
 * Runs the save and font dialogs headless against real files in a temporary directory and checks
 * what they list, ask and return. Execute() does not return until its form closes, so a test lays
 * down its steps first and a modal responder carries them out as each form opens. In the fixture
 * that responder sends the file form to the test's OnFileForm and answers message boxes from
 * Answers, in order. Clicks meant to close a form or raise a box are posted; a direct click is
 * used where the test reads its effect straight away.
 */
#include "framework/dialogs/common_dialogs.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/list_box.h"

#include "../controls/ui_fixture.h"
#include "../core/temp_dir.h"
#include "../graphics/probe.h"

#include <fstream>

namespace fw::test {
namespace {

class CommonDialogsTest : public UiTest {
protected:
    // The file names mix upper and lower case, and the filter and default extension are in
    // capitals, so listing and matching have to ignore case. Each stream is a temporary that
    // closes at the end of its statement, so the files are complete before a dialog opens.
    CommonDialogsTest() {
        for (const char* name : {"A.TXT", "b.txt", "c.dat"}) std::ofstream(Dir / name) << "x";
        std::filesystem::create_directory(Dir / "Sub");
        Dialog = new TSaveDialog(Form);
        Dialog->SetInitialDir(Dir.Path());
        Dialog->SetDefaultExt("TXT");
        Dialog->SetFilter("Text files (*.TXT)|*.TXT|All files (*.*)|*.*");
        Previous = SetModalResponder([this](TCustomForm* F) { Respond(F); });
    }
    // The responder captures this fixture, so it must not stay installed once the fixture is gone.
    ~CommonDialogsTest() override { SetModalResponder(Previous); }

    // The responder: the file form's step given by the test; message boxes answered in order,
    // each answer but the last followed by another OK on the file form, the last by FinalClick.
    void Respond(TCustomForm* F) {
        // Only the file form has this edit; a form without it is taken for a message box.
        if (F->FindComponent("FileNameEdit")) {
            FileForm = F;
            OnFileForm(F);
            return;
        }
        Log("box: " + THeadlessDriver::Find(F, "Message")->Caption());
        // With the answers "No" and "Yes", the first box gets "No" and the count becomes 1, so OK
        // is posted to the file form and raises the box again. The second gets "Yes", the count
        // reaches 2, and FinalClick is posted if there is one. A box beyond the last answer makes
        // at() throw.
        Driver.PostClick(THeadlessDriver::Find(F, Answers.at(AnswerCount++)));
        if (AnswerCount < Answers.size())
            Driver.PostClick(THeadlessDriver::Find(FileForm, "OK"));
        else if (!FinalClick.empty())
            Driver.PostClick(THeadlessDriver::Find(FileForm, FinalClick));
    }
    static Strings Lines(TControl* List) { return Split(As<TCustomListBox>(List)->Items()); }
    static Strings Split(TStrings* S) {
        Strings out;
        for (int i = 0; i < S->Count(); ++i) out.push_back(S->Strings(i));
        return out;
    }
    void TypeAndOk(TCustomForm* F, const std::string& Name) {
        THeadlessDriver::Find(F, "FileNameEdit")->SetText(Name);
        Driver.PostClick(THeadlessDriver::Find(F, "OK"));
    }

    TTempDir Dir;
    TSaveDialog* Dialog;
    TModalResponder Previous;
    std::function<void(TCustomForm*)> OnFileForm;
    Strings Answers;
    std::size_t AnswerCount = 0;
    // Set each time the file form opens, and used by Respond while a message box stands over that
    // form.
    TCustomForm* FileForm = nullptr;
    // For tests whose last answer leaves the file form open; without a closing click Execute()
    // would not return.
    std::string FinalClick;
};

TEST_F(CommonDialogsTest, MasksMatchWithoutCase) {
    // "*.*" also takes a name without a dot, and "?" stands for exactly one character, so "a?.db"
    // takes "ab.db" but not "abc.db".
    const struct {
        const char* Name;
        const char* Mask;
        bool Match;
    } cases[] = {{"a.txt", "*.TXT", true}, {"A.TXT", "*.txt", true}, {"a.txt.bak", "*.txt", false},
                 {"readme", "*.*", true},  {"ab.db", "a?.db", true}, {"abc.db", "a?.db", false}};
    for (const auto& c : cases) EXPECT_EQ(c.Match, MatchesMask(c.Name, c.Mask)) << c.Name << " " << c.Mask;
}

TEST_F(CommonDialogsTest, ListsFilteredFilesAndDirectoriesAndAddsTheDefaultExtension) {
    Strings files;
    Strings dirs;
    OnFileForm = [&](TCustomForm* F) {
        files = Lines(THeadlessDriver::Find(F, "FileList"));
        dirs = Lines(THeadlessDriver::Find(F, "DirectoryList"));
        Keep(F->Screenshot(), "save_dialog");
        TypeAndOk(F, "report");
    };
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ((Strings{"A.TXT", "b.txt"}), files);
    EXPECT_EQ((Strings{"..", "Sub"}), dirs);
    // "report" was typed without an extension and gets the default one, in the case in which it
    // was set. An extension that was added is not a different one, so the option checked below
    // stays off.
    EXPECT_EQ(Dir / "report.TXT", Dialog->FileName());
    EXPECT_EQ(1, Dialog->FilterIndex());
    EXPECT_FALSE(Dialog->Options().Contains(ofExtensionDifferent));
}

TEST_F(CommonDialogsTest, ATypedMaskFiltersAndTheSecondFilterShowsAll) {
    Strings typed;
    Strings all;
    OnFileForm = [&](TCustomForm* F) {
        THeadlessDriver::Find(F, "FileNameEdit")->SetText("*.dat");
        // Clicked directly and not posted: OK on a mask only filters the list and leaves the form
        // open, and the next line reads the new list.
        Driver.Click(THeadlessDriver::Find(F, "OK"));
        typed = Lines(THeadlessDriver::Find(F, "FileList"));
        Driver.PostClick(THeadlessDriver::Find(F, "Cancel"));
    };
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ((Strings{"c.dat"}), typed);
    // Filters are counted from 1, so 2 is "All files" and shows c.dat as well.
    Dialog->SetFilterIndex(2);
    OnFileForm = [&](TCustomForm* F) {
        all = Lines(THeadlessDriver::Find(F, "FileList"));
        Driver.PostClick(THeadlessDriver::Find(F, "Cancel"));
    };
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ((Strings{"A.TXT", "b.txt", "c.dat"}), all);
    // Both runs were cancelled, so neither the typed mask nor a listed file became the name.
    EXPECT_EQ("", Dialog->FileName());
}

TEST_F(CommonDialogsTest, OverwritePromptAsksAndNoKeepsTheDialogOpen) {
    Dialog->SetOptions({ofOverwritePrompt, ofHideReadOnly});
    Answers = {"No", "Yes"};
    OnFileForm = [&](TCustomForm* F) { TypeAndOk(F, "A.TXT"); };
    ASSERT_TRUE(Dialog->Execute());
    // Two boxes were answered: "No" led back to the file form, where OK asked again, and "Yes" let
    // the dialog finish.
    EXPECT_EQ(2u, AnswerCount);
    EXPECT_EQ(Dir / "A.TXT", Dialog->FileName());
    EXPECT_NE(std::string::npos, Events.at(0).find("already exists"));
}

TEST_F(CommonDialogsTest, PathMustExistWarnsAndTheDirectoryListOpensDirectories) {
    Dialog->SetOptions({ofPathMustExist, ofHideReadOnly});
    Answers = {"OK"};
    std::string shown;
    OnFileForm = [&](TCustomForm* F) {
        // Into "Sub" by the directory list and Enter, then a name in a directory that is not there.
        auto* dirs = As<TCustomListBox>(THeadlessDriver::Find(F, "DirectoryList"));
        // A click near the corner of the line only highlights "Sub"; the Enter key that follows
        // opens it. The directory shown is read before the bad name is typed.
        const TRect r = dirs->ItemRect(dirs->Items()->IndexOf("Sub"));
        Driver.MouseDown(dirs, r.Left + 3, r.Top + 2);
        Driver.MouseUp(dirs, r.Left + 3, r.Top + 2);
        Driver.PressKey(F, VK_RETURN);
        shown = THeadlessDriver::Find(F, "DirectoryEdit")->Text();
        TypeAndOk(F, "missing/x.txt");
    };
    // The warning leaves the file form open after its OK, so the dialog has to be cancelled to
    // end.
    FinalClick = "Cancel";
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(Dir / "Sub", shown);
    ASSERT_EQ(1u, Events.size());
    EXPECT_NE(std::string::npos, Events[0].find("does not exist"));
}

TEST_F(CommonDialogsTest, TheFontDialogGivesTheChosenFont) {
    auto* dialog = new TFontDialog(Form);
    dialog->Font()->SetName("Arial");
    dialog->Font()->SetSize(10);
    OnFileForm = nullptr;
    // Takes the place of the fixture's responder, which would mistake the font form for a message
    // box. The old one is kept and put back after Execute(), as this one refers to locals of the
    // test.
    const TModalResponder fileResponder = SetModalResponder([&](TCustomForm* F) {
        auto clickLine = [&](const char* ListName, const std::string& Line) {
            auto* list = As<TCustomListBox>(THeadlessDriver::Find(F, ListName));
            const TRect r = list->ItemRect(list->Items()->IndexOf(Line));
            Driver.MouseDown(list, r.Left + 3, r.Top + 2);
            Driver.MouseUp(list, r.Left + 3, r.Top + 2);
        };
        clickLine("FaceList", "Courier New");
        clickLine("StyleList", "Bold");
        clickLine("SizeList", "12");
        Driver.Click(THeadlessDriver::Find(F, "Underline"));
        Keep(F->Screenshot(), "font_dialog");
        Driver.PostClick(THeadlessDriver::Find(F, "OK"));
    });
    ASSERT_TRUE(dialog->Execute());
    SetModalResponder(fileResponder);
    EXPECT_EQ("Courier New", dialog->Font()->Name());
    EXPECT_EQ(12, dialog->Font()->Size());
    // Bold came from the style list and underline from its check box; the chosen font has to
    // combine both.
    EXPECT_EQ((TFontStyles{fsBold, fsUnderline}), dialog->Font()->Style());
}

} // namespace
} // namespace fw::test

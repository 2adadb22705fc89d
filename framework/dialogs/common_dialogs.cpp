/*
 * Lets the user pick a file or a font in modal forms built in code from framework controls. Each
 * Execute creates a form without an owner, shows it and frees it through a local guard, also when
 * the modal loop throws. The file form copies the dialog's settings into its controls once; after
 * that a change of directory, filter or typed mask ends in Fill, which rebuilds the lists. Accept
 * alone writes back to the dialog, after its checks have passed, so a cancelled dialog keeps its
 * former values. The font form edits its own copy of the font, which Execute copies back after OK.
 */
#include "framework/dialogs/common_dialogs.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/strings.h"
#include "framework/core/sysutils.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/form.h"
#include "framework/stdctrls/button.h"
#include "framework/stdctrls/check_box.h"
#include "framework/stdctrls/combo_box.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/list_box.h"
#include "framework/stdctrls/paint_box.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fw {

FW_IMPLEMENT_CLASS(TCommonDialog)
FW_IMPLEMENT_CLASS(TOpenDialog)
FW_IMPLEMENT_CLASS(TSaveDialog)
FW_IMPLEMENT_CLASS(TFontDialog)

namespace {

// The comma operator runs the registration while statics are initialized; the constant exists just
// to hold that expression. TCommonDialog is left out because it is abstract and cannot be created.
const bool Registered =
    (RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TFontDialog::StaticClass()}),
     true);

// Matches the name from N against the mask from M. A '*' tries each possible end of its run by
// recursion, from the empty run (k = N) to the whole rest (k = Name.size()). With "a.txt" and
// "*.txt", k = 0 fails on 'a' against '.', and k = 1 leaves ".txt" on both sides.
bool MatchFrom(const std::string& Name, std::size_t N, const std::string& Mask, std::size_t M) {
    while (M < Mask.size()) {
        if (Mask[M] == '*') {
            for (std::size_t k = N; k <= Name.size(); ++k)
                if (MatchFrom(Name, k, Mask, M + 1)) return true;
            return false;
        }
        if (N >= Name.size()) return false;
        // The casts matter: toupper is undefined for a negative char, which a byte above 127 can
        // be. The comparison goes byte by byte, so '?' takes one byte of a multi-byte character.
        if (Mask[M] != '?' && std::toupper(static_cast<unsigned char>(Mask[M])) !=
                                  std::toupper(static_cast<unsigned char>(Name[N])))
            return false;
        ++N;
        ++M;
    }
    // With the mask used up the name must be too, so "*.txt" refuses "a.txt~".
    return N == Name.size();
}

// Returns one more part than there are separators, so never an empty vector: "" gives one empty
// part, and "*.h;*.cpp" split at ';' gives two. For the last part end is npos and the count
// becomes huge, which substr cuts to the rest of the text.
std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = Text.find(Separator, start);
        parts.push_back(Trim(Text.substr(start, end - start)));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool HasWildcards(const std::string& Name) {
    return Name.find_first_of("*?") != std::string::npos;
}

// The form becomes both owner and parent of the control, so callers keep the pointer without
// deleting it.
template <class T> T* Place(TCustomForm* Form, const std::string& Name, TRect Bounds) {
    T* c = new T(Form);
    c->SetName(Name);
    c->SetParent(Form);
    c->SetBoundsRect(Bounds);
    return c;
}

// The name serves as the caption too, so renaming a button also changes what the user reads.
TButton* PlaceButton(TCustomForm* Form, const std::string& Name, TRect Bounds, int Result) {
    auto* b = Place<TButton>(Form, Name, Bounds);
    b->SetCaption(Name);
    b->SetModalResult(Result);
    return b;
}

} // namespace

bool MatchesMask(const std::string& FileName, const std::string& Mask) {
    // "*.*" means every file, those without a dot too.
    if (Mask == "*.*") return true;
    return MatchFrom(FileName, 0, Mask, 0);
}

// ---- the file dialog's form ---------------------------------------------------------------------

class TOpenDialog::TFileForm : public TForm {
public:
    TFileForm(TOpenDialog* Dialog) : TForm(nullptr), FDialog(Dialog) {
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetCaption(Dialog->FTitle.empty() ? Dialog->DefaultTitle() : Dialog->FTitle);
        SetClientWidth(420);
        SetClientHeight(300);
        FName = Place<TEdit>(this, "FileNameEdit", Bounds(8, 8, 200, 21));
        FFiles = Place<TListBox>(this, "FileList", Bounds(8, 36, 200, 180));
        FDirectory = Place<TEdit>(this, "DirectoryEdit", Bounds(216, 8, 196, 21));
        FDirectory->SetReadOnly(true);
        FDirectory->SetTabStop(false);
        FDirectories = Place<TListBox>(this, "DirectoryList", Bounds(216, 36, 196, 180));
        FFilter = Place<TComboBox>(this, "FilterCombo", Bounds(8, 228, 200, 21));
        FFilter->SetStyle(csDropDownList);
        FReadOnly = Place<TCheckBox>(this, "ReadOnlyCheck", Bounds(216, 228, 120, 17));
        FReadOnly->SetCaption("&Read only");
        FReadOnly->SetVisible(!Dialog->FOptions.Contains(ofHideReadOnly));
        FReadOnly->SetChecked(Dialog->FOptions.Contains(ofReadOnly));
        // OK carries mrNone because its click must not end the dialog by itself: Accept may reject
        // the name, and sets mrOk only when all checks pass.
        auto* ok = PlaceButton(this, "OK", Bounds(256, 266, 75, 25), mrNone);
        ok->SetDefault(true);
        ok->OnClick = [this](TObject*) { Accept(); };
        PlaceButton(this, "Cancel", Bounds(337, 266, 75, 25), mrCancel)->SetCancel(true);

        // Even parts are descriptions and odd parts their masks: "Text|*.txt|All|*.*" gives two
        // combo lines and two masks. A last description without masks is dropped, and an empty
        // filter yields no pair at all.
        const std::vector<std::string> parts = Split(Dialog->FFilter, '|');
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            FFilter->Items()->Add(parts[i]);
            FMasks.push_back(parts[i + 1]);
        }
        // FilterIndex counts from 1 and the combo from 0. With two pairs, an index of 5 is clamped
        // to 2 and selects item 1. The inner max keeps the upper bound at 1 when there are no
        // pairs, as clamp needs a range that is not reversed.
        FFilter->SetItemIndex(
            std::clamp(Dialog->FFilterIndex, 1, std::max<int>(1, static_cast<int>(FMasks.size()))) - 1);
        // The typed mask has to go first, since CurrentMasks prefers it and the newly chosen
        // filter line would have no effect.
        FFilter->OnChange = [this](TObject*) {
            FTypedMask.clear();
            Fill();
        };
        FFiles->OnClick = [this](TObject*) {
            if (FFiles->ItemIndex() >= 0) FName->SetText(FFiles->Items()->Strings(FFiles->ItemIndex()));
        };
        FFiles->OnDblClick = [this](TObject*) { Accept(); };
        FDirectories->OnDblClick = [this](TObject*) { EnterSelectedDirectory(); };

        // The directory of FileName wins if it exists, then InitialDir, then the current directory
        // of the process.
        std::string start = Dialog->FInitialDir;
        const std::string path = ExtractFilePath(Dialog->FFileName);
        if (!path.empty() && DirectoryExists(path)) start = path;
        if (start.empty() || !DirectoryExists(start)) start = std::filesystem::current_path().string();
        FName->SetText(ExtractFileName(Dialog->FFileName));
        SetActiveControl(FName);
        // Comes last because it runs Fill, which needs the lists, the masks and the chosen filter
        // line in place.
        ChangeDirectory(start);
    }

    // Opens the directory chosen in the directory list.
    void EnterSelectedDirectory() {
        // Shared by a double click in the list and by Accept. The index is -1 when nothing is
        // chosen, and then the directory stays.
        const int i = FDirectories->ItemIndex();
        if (i < 0) return;
        const std::string name = FDirectories->Items()->Strings(i);
        // The ".." entry is resolved here by cutting the last component, so "/home/a" leads to
        // "/home"; other entries are joined to FDir.
        ChangeDirectory(name == ".." ? std::filesystem::path(FDir).parent_path().string()
                                     : (std::filesystem::path(FDir) / name).string());
    }

private:
    // A typed mask goes before the chosen filter line, and "*.*" stands in when the filter has no
    // pairs. The result may hold several masks joined by ';', which Fill splits.
    std::string CurrentMasks() const {
        if (!FTypedMask.empty()) return FTypedMask;
        const int i = FFilter->ItemIndex();
        return i >= 0 && i < static_cast<int>(FMasks.size()) ? FMasks[static_cast<std::size_t>(i)] : "*.*";
    }

    void ChangeDirectory(const std::string& Directory) {
        std::error_code error;
        // Resolves links and dot components without throwing; on an error the text is used as
        // given. FDir is the base for listing and for relative names in Accept, so it is set
        // before Fill runs.
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(Directory, error);
        FDir = error ? Directory : canonical.string();
        FDirectory->SetText(FDir);
        Fill();
    }

    // Lists the sub-directories and the files that match the filter, sorted without case.
    void Fill() {
        std::vector<std::string> dirs;
        std::vector<std::string> files;
        std::error_code error;
        const std::vector<std::string> masks = Split(CurrentMasks(), ';');
        // With the error argument, a directory that cannot be opened gives an empty range instead
        // of an exception, and the lists show no entries from it.
        for (const auto& entry : std::filesystem::directory_iterator(FDir, error)) {
            const std::string name = entry.path().filename().string();
            std::error_code typeError;
            // Directories are listed whatever the masks are, so the user can still navigate under
            // "*.txt". An entry whose type cannot be read counts as a file.
            if (entry.is_directory(typeError)) {
                dirs.push_back(name);
            } else if (std::any_of(masks.begin(), masks.end(),
                                   [&](const std::string& m) { return MatchesMask(name, m); })) {
                files.push_back(name);
            }
        }
        const auto noCase = [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; };
        std::sort(dirs.begin(), dirs.end(), noCase);
        std::sort(files.begin(), files.end(), noCase);
        // Added after sorting so that ".." stays on top. The comparison with root_path is needed
        // because the parent of "/" is "/" itself, so has_parent_path is true there as well.
        if (std::filesystem::path(FDir).has_parent_path() &&
            std::filesystem::path(FDir) != std::filesystem::path(FDir).root_path())
            dirs.insert(dirs.begin(), "..");
        FDirectories->Items()->BeginUpdate();
        FDirectories->Items()->Clear();
        for (const std::string& d : dirs) FDirectories->Items()->Add(d);
        FDirectories->Items()->EndUpdate();
        FFiles->Items()->BeginUpdate();
        FFiles->Items()->Clear();
        for (const std::string& f : files) FFiles->Items()->Add(f);
        FFiles->Items()->EndUpdate();
    }

    // OK: a mask filters, a directory is entered, a file name is checked against the options.
    void Accept() {
        // OK (or Enter) in the directory list opens the chosen directory.
        if (ActiveControl() == FDirectories) {
            EnterSelectedDirectory();
            return;
        }
        // An empty name leaves the form open without a message.
        std::string name = Trim(FName->Text());
        if (name.empty()) return;
        // Tested before the name is treated as a path. The mask may be a list such as "*.h;*.cpp",
        // and it stays in force across directory changes until a filter line is chosen.
        if (HasWildcards(name)) {
            FTypedMask = name;
            Fill();
            return;
        }
        std::filesystem::path path(name);
        // A relative name belongs to the directory shown, not to the current directory of the
        // process.
        if (path.is_relative()) path = std::filesystem::path(FDir) / path;
        if (DirectoryExists(path.string())) {
            ChangeDirectory(path.string());
            // Without this, a second OK after entering "src" would look for "src" inside "src".
            FName->SetText("");
            return;
        }
        std::string full = path.string();
        const TOpenOptions options = FDialog->FOptions;
        // DefaultExt is held without its dot: "notes" with "txt" becomes "notes.txt". This follows
        // the directory test, so a directory name gets no extension, and precedes the file checks,
        // so they test the name that will be returned.
        if (ExtractFileExt(full).empty() && !FDialog->FDefaultExt.empty()) full += "." + FDialog->FDefaultExt;
        const std::string dir = ExtractFileDir(full);
        // Each failed check returns without a modal result, which keeps the form open with the
        // typed name for correction.
        if (options.Contains(ofPathMustExist) && !DirectoryExists(dir)) {
            MessageDlg(dir + "\nThe path does not exist.", mtWarning, {mbOK}, 0);
            return;
        }
        if (options.Contains(ofFileMustExist) && !FileExists(full)) {
            MessageDlg(full + "\nFile not found. Check the file name and try again.", mtWarning, {mbOK}, 0);
            return;
        }
        // The order of the conditions matters: the question is part of the test and appears only
        // for a save, with the option set, over an existing file. An answer other than Yes goes
        // back to the form.
        if (FDialog->Saving() && options.Contains(ofOverwritePrompt) && FileExists(full) &&
            MessageDlg(full + " already exists.\nReplace it?", mtWarning, {mbYes, mbNo}, 0) != mrYes)
            return;
        // From here on the name is accepted and the dialog's fields change. The index goes back to
        // counting from 1.
        FDialog->FFileName = full;
        FDialog->FFilterIndex = FFilter->ItemIndex() + 1;
        TOpenOptions result = options;
        // Cleared first, because the options may still carry it from an earlier Execute. It is set
        // again for "data.csv" when DefaultExt is "txt", and stays clear when DefaultExt is empty.
        result.Exclude(ofExtensionDifferent);
        if (!FDialog->FDefaultExt.empty() && !SameText(ExtractFileExt(full), "." + FDialog->FDefaultExt))
            result.Include(ofExtensionDifferent);
        // With the box hidden the user had no say, so ofReadOnly stays as the caller set it.
        if (FReadOnly->Visible()) {
            if (FReadOnly->Checked())
                result.Include(ofReadOnly);
            else
                result.Exclude(ofReadOnly);
        }
        FDialog->FOptions = result;
        SetModalResult(mrOk);
    }

    TOpenDialog* FDialog;
    TEdit* FName;
    TListBox* FFiles;
    TEdit* FDirectory;
    TListBox* FDirectories;
    TComboBox* FFilter;
    TCheckBox* FReadOnly;
    // Entry i holds the masks of combo item i, still joined by ';'; both are filled in the same
    // loop.
    std::vector<std::string> FMasks;
    // Empty while the filter line decides; set by Accept when the name holds a wildcard.
    std::string FTypedMask;
    std::string FDir;
};

// True only for mrOk, which Accept sets after storing the result; any other end leaves the
// dialog's fields untouched.
bool TOpenDialog::Execute() {
    auto* form = new TFileForm(this);
    struct TFree {
        TCustomForm* Form;
        ~TFree() { Form->Free(); }
    } guard{form};
    return form->ShowModal() == mrOk;
}

// The defaults given here repeat the initial values of the fields in the class, such as 1 for
// FilterIndex and ofHideReadOnly for Options, so change both together.
void TOpenDialog::Published(TPublisher<TOpenDialog>& P) {
    P.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt, "");
    P.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName, "");
    P.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter, "");
    P.Int("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1);
    P.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir, "");
    P.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, TOpenOptions{ofHideReadOnly});
    P.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle, "");
}

// ---- the font dialog ----------------------------------------------------------------------------

namespace {

const char* const Faces[] = {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"};
// The order is a bit pattern that TFontForm relies on: 1 in the index means italic and 2 means
// bold, so "Bold Italic" is 3.
const char* const Styles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

class TFontForm : public TForm {
public:
    // Works on a copy, so the caller's font does not change while the user tries things out.
    explicit TFontForm(TFont* Initial) : TForm(nullptr), FChoice(new TFont) {
        FChoice->Assign(Initial);
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetCaption("Font");
        SetClientWidth(400);
        SetClientHeight(260);
        FFaces = Place<TListBox>(this, "FaceList", Bounds(8, 8, 160, 150));
        FStyles = Place<TListBox>(this, "StyleList", Bounds(176, 8, 110, 150));
        FSizes = Place<TListBox>(this, "SizeList", Bounds(294, 8, 98, 150));
        FUnderline = Place<TCheckBox>(this, "Underline", Bounds(8, 166, 100, 17));
        FUnderline->SetCaption("&Underline");
        FStrikeOut = Place<TCheckBox>(this, "Strikeout", Bounds(8, 186, 100, 17));
        FStrikeOut->SetCaption("Stri&keout");
        FSample = Place<TPaintBox>(this, "Sample", Bounds(176, 166, 216, 50));
        FSample->OnPaint = [this](TObject*) { PaintSample(); };
        PlaceButton(this, "OK", Bounds(236, 228, 75, 25), mrOk)->SetDefault(true);
        PlaceButton(this, "Cancel", Bounds(317, 228, 75, 25), mrCancel)->SetCancel(true);

        for (const char* face : Faces) FFaces->Items()->Add(face);
        // A face or size outside the fixed lists is appended, so that the IndexOf calls below find
        // it: a font of size 13 gets its own line after 72.
        if (FFaces->Items()->IndexOf(FChoice->Name()) < 0) FFaces->Items()->Add(FChoice->Name());
        for (const char* style : Styles) FStyles->Items()->Add(style);
        for (int size : Sizes) FSizes->Items()->Add(std::to_string(size));
        if (FSizes->Items()->IndexOf(std::to_string(FChoice->Size())) < 0)
            FSizes->Items()->Add(std::to_string(FChoice->Size()));
        const TFontStyles style = FChoice->Style();
        FFaces->SetItemIndex(FFaces->Items()->IndexOf(FChoice->Name()));
        FStyles->SetItemIndex((style.Contains(fsItalic) ? 1 : 0) + (style.Contains(fsBold) ? 2 : 0));
        FSizes->SetItemIndex(FSizes->Items()->IndexOf(std::to_string(FChoice->Size())));
        FUnderline->SetChecked(style.Contains(fsUnderline));
        FStrikeOut->SetChecked(style.Contains(fsStrikeOut));
        // Connected after the initial selections, so setting those cannot run Update while the
        // controls are only partly set. The casts give the braced list one element type.
        for (TControl* c :
             {static_cast<TControl*>(FFaces), static_cast<TControl*>(FStyles), static_cast<TControl*>(FSizes),
              static_cast<TControl*>(FUnderline), static_cast<TControl*>(FStrikeOut)})
            c->OnClick = [this](TObject*) { Update(); };
        SetActiveControl(FFaces);
    }
    ~TFontForm() override { delete FChoice; }

    // Still owned by the form, so copy it before the form is freed.
    TFont* Choice() const { return FChoice; }

private:
    // The choice follows the lists and boxes.
    void Update() {
        // A list without a selection leaves its part of the choice alone. stoi gets only texts
        // that to_string wrote in the constructor.
        if (FFaces->ItemIndex() >= 0) FChoice->SetName(FFaces->Items()->Strings(FFaces->ItemIndex()));
        if (FSizes->ItemIndex() >= 0)
            FChoice->SetSize(std::stoi(FSizes->Items()->Strings(FSizes->ItemIndex())));
        TFontStyles style;
        const int s = std::max(0, FStyles->ItemIndex());
        if (s & 1) style.Include(fsItalic);
        if (s & 2) style.Include(fsBold);
        if (FUnderline->Checked()) style.Include(fsUnderline);
        if (FStrikeOut->Checked()) style.Include(fsStrikeOut);
        FChoice->SetStyle(style);
        FSample->Invalidate();
    }

    void PaintSample() {
        TCanvas* c = FSample->Canvas();
        TRect r = FSample->ClientRect();
        c->Brush()->SetColor(clWindow);
        c->FillRect(r);
        c->Font()->Assign(FChoice);
        // The clear brush comes after the fill, which needs a solid one, and lets the text draw
        // without a background of its own. DT_VCENTER takes effect only together with
        // DT_SINGLELINE.
        c->Brush()->SetStyle(bsClear);
        c->DrawText("AaBbYyZz", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    TFont* FChoice;
    TListBox* FFaces;
    TListBox* FStyles;
    TListBox* FSizes;
    TCheckBox* FUnderline;
    TCheckBox* FStrikeOut;
    TPaintBox* FSample;
};

} // namespace

// FFont lives as long as the dialog. SetFont and Execute copy into it with Assign, so a pointer
// from Font() stays valid across both.
TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(new TFont) {}

TFontDialog::~TFontDialog() {
    delete FFont;
}

bool TFontDialog::Execute() {
    auto* form = new TFontForm(FFont);
    struct TFree {
        TCustomForm* Form;
        ~TFree() { Form->Free(); }
    } guard{form};
    if (form->ShowModal() != mrOk) return false;
    // The copy is made while the guard still keeps the form, and with it the choice, alive.
    FFont->Assign(form->Choice());
    return true;
}

void TFontDialog::Published(TPublisher<TFontDialog>& P) {
    P.Object("Font", &TFontDialog::Font, &TFontDialog::SetFont);
}

} // namespace fw

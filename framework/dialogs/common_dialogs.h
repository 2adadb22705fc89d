// The common dialogs, built as framework forms and shown modally (tests answer them through the
// modal responder of dialogs.h; their controls have the names below).
//
// TOpenDialog and TSaveDialog: a directory list ("DirectoryList": ".." and the sub-directories of
// the directory shown in "DirectoryEdit"), a file list ("FileList") filtered by the chosen line of
// the filter ("FilterCombo"; masks are compared without case), the file-name edit
// ("FileNameEdit") and the buttons "OK" and "Cancel". Typing a mask as the name filters by it;
// a name without an extension gets DefaultExt. The options check that the path or the file exists
// and ask before a save replaces a file ("... already exists. Replace it?").
//
// TFontDialog: face, style and size lists ("FaceList", "StyleList", "SizeList"), "Underline" and
// "Strikeout" check boxes and a sample ("Sample"); OK gives Font the choice.
#pragma once

#include "framework/core/component.h"
#include "framework/core/set.h"
#include "framework/graphics/font.h"

#include <string>

namespace fw {

class TCustomForm;

class TCommonDialog : public TComponent {
    FW_CLASS(TCommonDialog, TComponent)

public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // Shows the dialog; true when the user accepted it.
    virtual bool Execute() = 0;
};

FW_ENUM(TOpenOption, Byte,
        {
            ofReadOnly,
            ofOverwritePrompt, // a save asks before it replaces a file
            ofHideReadOnly,    // no read-only check box
            ofNoChangeDir,
            ofShowHelp,
            ofNoValidate,
            ofAllowMultiSelect,
            ofExtensionDifferent, // set by Execute: the name's extension is not DefaultExt
            ofPathMustExist,
            ofFileMustExist,
            ofCreatePrompt,
            ofShareAware,
            ofNoReadOnlyReturn,
            ofNoTestFileCreate,
        })
using TOpenOptions = TSet<TOpenOption>;

// Whether FileName matches Mask ('*' any run, '?' one character), compared without case.
bool MatchesMask(const std::string& FileName, const std::string& Mask);

class TOpenDialog : public TCommonDialog {
    FW_CLASS(TOpenDialog, TCommonDialog)

public:
    explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    bool Execute() override;

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    // Pairs of "description|masks" joined by '|'; masks are separated by ';'.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    // The chosen pair, from 1.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    static void Published(TPublisher<TOpenDialog>& P);

protected:
    // Whether the dialog saves (and may ask before replacing a file).
    virtual bool Saving() const { return false; }
    virtual std::string DefaultTitle() const { return "Open"; }

private:
    class TFileForm;
    friend class TFileForm;

    std::string FTitle;
    std::string FDefaultExt;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FFileName;
    std::string FInitialDir;
    TOpenOptions FOptions{ofHideReadOnly};
};

class TSaveDialog : public TOpenDialog {
    FW_CLASS(TSaveDialog, TOpenDialog)

public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
    bool Saving() const override { return true; }
    std::string DefaultTitle() const override { return "Save As"; }
};

class TFontDialog : public TCommonDialog {
    FW_CLASS(TFontDialog, TCommonDialog)

public:
    explicit TFontDialog(TComponent* AOwner);
    bool Execute() override;

    TFont* Font() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }

    static void Published(TPublisher<TFontDialog>& P);

protected:
    ~TFontDialog() override;

private:
    TFont* FFont;
};

} // namespace fw

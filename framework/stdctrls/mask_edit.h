// TCustomMaskEdit/TMaskEdit: an edit whose text follows an edit mask, "mask;save;blank". The mask
// holds required (L letter, A letter or digit, C any, 0 digit) and optional (l, a, c, 9, and #
// for a digit or sign) places, case switches (> upper, < lower, <> as typed), '!' (accepted, has
// no effect here) and literals ('\' makes the next character one). Save "0" keeps the literals out
// of Text; blank is the character shown in empty places ('_' when omitted).
//
// EditText is what the edit shows: literals in place, blanks where nothing was typed. Typed
// characters overwrite the next place that accepts them and skip the literals; a character the
// place does not accept beeps. Leaving the edit after a change validates it: an empty required
// place raises EDBEditError and the focus stays; Esc puts back the text from before the user's
// changes (as entered, or as code last set it).
// Without a mask it is a plain edit.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/stdctrls/edit.h"

namespace fw {

FW_DECLARE_EXCEPTION(EDBEditError, Exception);

class TCustomMaskEdit : public TCustomEdit {
    FW_CLASS(TCustomMaskEdit, TCustomEdit)

public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    const std::string& EditMask() const { return FEditMask; }
    virtual void SetEditMask(const std::string& Value);
    // What the edit shows, literals and blanks included.
    const std::string& EditText() const { return FText; }
    void SetEditText(const std::string& Value);
    bool IsMasked() const { return !FPlaces.empty(); }
    // Without the mask's blanks (spaces instead); without the literals when the mask says so.
    const TCaption& GetText() const override;
    void SetText(const TCaption& Value) override;
    // Raises EDBEditError when a required place is empty.
    virtual void ValidateEdit();
    // Puts back the text from before the user's changes.
    void Reset();

    static void Published(TPublisher<TCustomMaskEdit>& P);

protected:
    // Whether the text may change now (a data-aware edit asks its field).
    virtual bool EditCanModify() { return true; }
    void EditChar(Char Key) override;
    void EditKeyDown(Word Key, TShiftState Shift) override;
    void DoPaste() override;
    void DoClear() override;
    void KeyPress(Char& Key) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    struct TPlace {
        char Kind;    // 0 for a literal, else the mask character
        char Literal; // the literal shown
        TEditCharCase Case;
    };

    bool Accepts(const TPlace& Place, char C) const;
    char Cased(const TPlace& Place, char C) const;
    // The first editable place at or after Position (forward), before it (backward); -1 for none.
    int EditablePlace(int Position, bool Forward) const;
    // The first required place that is empty; -1 for none.
    int FirstMissingPlace() const;
    std::string Formatted(const std::string& Value) const;
    void BlankRange(int Start, int End);
    // Types a character at the caret; answers whether it was taken.
    bool TypeChar(char C);

    std::string FEditMask;
    std::vector<TPlace> FPlaces;
    bool FSaveLiterals = true;
    char FBlank = '_';
    std::string FOldValue;
    mutable std::string FTextValue;
};

class TMaskEdit : public TCustomMaskEdit {
    FW_CLASS(TMaskEdit, TCustomMaskEdit)

public:
    using TCustomMaskEdit::TCustomMaskEdit;
    static void Published(TPublisher<TMaskEdit>& P);
};

} // namespace fw

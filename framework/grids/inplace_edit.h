// TInplaceEdit: the masked single-line edit a grid shows over its current cell. It has no border
// of its own, keeps its text two pixels inside the cell, and passes the keys that move between
// cells to the grid; its text is the cell's edit text, written back as it changes. The grid
// creates it (CreateEditor) and decides when it is shown, moved and hidden.
#pragma once

#include "framework/stdctrls/mask_edit.h"

namespace fw {

class TCustomGrid;

class TInplaceEdit : public TCustomMaskEdit {
    FW_CLASS(TInplaceEdit, TCustomMaskEdit)

public:
    explicit TInplaceEdit(TComponent* AOwner);

    TCustomGrid* Grid() const { return FGrid; }
    // The placing calls are virtual so that an editor can hand them to another control it shows
    // in its place; the grid reaches its editor only through them.
    virtual void Deselect();
    // Hides the editor, giving the focus back to the grid when it had it.
    virtual void Hide();
    void Invalidate() override;
    // Shows the editor over Loc (grid coordinates).
    virtual void Move(const TRect& Loc);
    virtual bool PosEqual(const TRect& Rect) const { return Rect == BoundsRect(); }
    void SetFocus() override;
    virtual void UpdateLoc(const TRect& Loc) { Move(Loc); }

protected:
    void CreateParams(TCreateParams& Params) override;
    // Keeps the formatting rectangle inside the cell after a move or resize.
    virtual void BoundsChanged();
    // Loads the mask, the text and the limit of the grid's current cell.
    virtual void UpdateContents();
    bool EditCanModify() override;
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;

private:
    friend class TCustomGrid;

    void SetGrid(TCustomGrid* Value) { FGrid = Value; }
    // Puts back the text the cell had when the editor was loaded.
    void RestoreText();

    TCustomGrid* FGrid = nullptr;
    std::string FOriginalText;
    bool FLoading = false;
};

} // namespace fw

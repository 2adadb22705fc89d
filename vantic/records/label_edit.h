// TxkDBLabelEdit: a data-aware edit with a sticky caption, a three-dimensional label kept left
// of the edit or above it on the edit's parent, following the edit on every move. Choosing a field
// gives the label the field's display label (unless KeepCaption). The edit frees its label with
// it, so rebuilding a parent's edits leaves no orphan labels behind.
#pragma once

#include "vantic/base/text.h"
#include "vantic/records/db_edit.h"

namespace vantic {

FW_ENUM(TLabelPosition, fw::Byte,
        {
            lpLeft, // right-aligned, left of the edit
            lpTop,  // left-aligned, on the edit's top edge
        })

class TxkDBLabelEdit : public TxkDBEdit {
    FW_CLASS(TxkDBLabelEdit, TxkDBEdit)

public:
    explicit TxkDBLabelEdit(fw::TComponent* AOwner);
    void Destroy() override;
    void SetParent(fw::TWinControl* AParent) override;

    virtual std::string GetStickyLabelCaption();
    virtual TLabelPosition GetStickyLabelPosition();
    // Places the label for an edit whose top-left corner is (X, Y) on the parent.
    virtual void AdjustStickyLabelPosition(int X, int Y);
    virtual void SetStickyLabelCaption(const std::string& Value);
    virtual void SetStickyLabelPosition(TLabelPosition Value);
    virtual void SetXAdjust(int Value);
    virtual void SetYAdjust(int Value);

    std::string LabelCaption() { return GetStickyLabelCaption(); }
    TLabelPosition LabelPosition() { return GetStickyLabelPosition(); }
    int LabelXAdjust() const { return FLabelXAdjust; }
    int LabelYAdjust() const { return FLabelYAdjust; }
    bool KeepCaption() const { return FKeepCaption; }
    void SetKeepCaption(bool Value) { FKeepCaption = Value; }
    // The label; nullptr once it is gone.
    TxkText* StickyLabel() const { return FLabel; }

    fw::TFont* LabelFont() const;
    void SetLabelFont(fw::TFont* Value);
    fw::TColor LabelHighlightColor() const;
    void SetLabelHighlightColor(fw::TColor Value);
    fw::TColor LabelShadowColor() const;
    void SetLabelShadowColor(fw::TColor Value);
    int LabelShadowOffset() const;
    void SetLabelShadowOffset(int Value);
    TTextStyle LabelTextStyle() const;
    void SetLabelTextStyle(TTextStyle Value);
    int Rotation() const;
    void SetRotation(int Value);

    // The caption follows the field's display label (open dataset) or its name (closed one).
    void SetDataField(const std::string& Value) override;
    // The label is enabled and disabled with the edit.
    void SetEnabled(bool Value) override;

    static void Published(fw::TPublisher<TxkDBLabelEdit>& P);

protected:
    ~TxkDBLabelEdit() override = default;
    void WMMove(fw::TMessage& Message) override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    void PlaceLabel() { AdjustStickyLabelPosition(Left(), Top()); }

    bool FKeepCaption = false;
    TLabelPosition FLabelPosition = lpLeft;
    TxkText* FLabel = nullptr;
    int FLabelXAdjust = 5;
    int FLabelYAdjust = -3;
};

} // namespace vantic

// TButtonControl: the shared body of check boxes and radio buttons: a mark beside a caption, the
// caption on the side Alignment names, a focus rectangle round the caption, toggled by a left click
// released over it, by Space and by its accelerator. Subclasses draw the mark and say what a
// toggle does.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

class TButtonControl : public TCustomControl {
    FW_CLASS(TButtonControl, TCustomControl)

public:
    explicit TButtonControl(TComponent* AOwner);

    // taRightJustify puts the caption right of the mark (the usual look); taLeftJustify left of it.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool Value) = 0;

protected:
    // What a click or Space does to the state.
    virtual void Toggle() = 0;
    // Draws the mark (13 x 13) into Rect.
    virtual void PaintMark(const TRect& Rect) = 0;
    void Paint() override;
    // Whether a pressed mark is drawn pushed in (the left button or Space is down on it).
    bool Pressed() const { return FPressed; }

    void WMLButtonDown(TMessage& Message) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void CMDialogChar(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

private:
    void SetPressed(bool Value);
    TRect MarkRect() const;

    TAlignment FAlignment = taRightJustify;
    bool FPressed = false;
    bool FSpaceDown = false;
};

// The entries check boxes and radio buttons publish alike.
template <class C> void PublishButtonControl(TPublisher<C>& P) {
    PublishWinControl(P, clBtnFace, true, true);
    P.Enum("Alignment", &TButtonControl::Alignment, &TButtonControl::SetAlignment, taRightJustify);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
}

// Draws a caption the classic way: with its accelerator underlined, embossed when disabled.
void DrawControlCaption(TCanvas* Canvas, const std::string& Caption, TRect& Rect, unsigned Format,
                        bool Enabled);

} // namespace fw

// TCustomLabel/TLabel: text on its parent, without a window. An auto-sized label takes the size
// of its text (GetLabelText) whenever the text or the font changes; a right-justified one keeps
// its right edge. With ShowAccelChar an '&' underlines the next character, and that accelerator
// focuses FocusControl. A transparent label leaves its background unpainted.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_ENUM(TTextLayout, Byte,
        {
            tlTop,
            tlCenter,
            tlBottom,
        })

class TCustomLabel : public TGraphicControl {
    FW_CLASS(TCustomLabel, TGraphicControl)

public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    static void Published(TPublisher<TCustomLabel>& P);

protected:
    // The text shown; the caption unless a descendant answers otherwise.
    virtual std::string GetLabelText();
    void Paint() override;
    // Draws (or, with DT_CALCRECT, measures) the label's text in Rect.
    virtual void DoDrawText(TRect& Rect, unsigned Flags);
    virtual void AdjustBounds();
    void Dispatch(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMDialogChar(TMessage& Message);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

private:
    unsigned TextFlags() const;

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TWinControl* FFocusControl = nullptr;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
};

// The published set labels share: the control's appearance (the parent's colour by default) and
// mouse events, the drag events and the label's own text settings.
template <class C> void PublishLabel(TPublisher<C>& P) {
    PublishControl(P, clWindow, true);
    PublishDragEvents(P);
    P.Enum("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, taLeftJustify);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Component("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
    P.Bool("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar, true);
    P.Bool("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent, false);
    P.Bool("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, false);
}

class TLabel : public TCustomLabel {
    FW_CLASS(TLabel, TCustomLabel)

public:
    using TCustomLabel::TCustomLabel;
    static void Published(TPublisher<TLabel>& P);
};

} // namespace fw

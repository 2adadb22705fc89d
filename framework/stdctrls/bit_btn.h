// TBitBtn: a push button with a glyph. A Kind other than bkCustom gives the button that kind's
// caption, glyph, modal result and Default or Cancel role; changing any of those makes it
// bkCustom again. bkClose closes its form when clicked.
#pragma once

#include "framework/stdctrls/button.h"
#include "framework/stdctrls/button_glyph.h"

namespace fw {

FW_ENUM(TBitBtnKind, Byte,
        {
            bkCustom,
            bkOK,
            bkCancel,
            bkHelp,
            bkYes,
            bkNo,
            bkClose,
            bkAbort,
            bkRetry,
            bkIgnore,
            bkAll,
        })

class TBitBtn : public TButton {
    FW_CLASS(TBitBtn, TButton)

public:
    explicit TBitBtn(TComponent* AOwner);

    TBitBtnKind Kind() const;
    void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* Value);
    TNumGlyphs NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

    void Click() override;

    static void Published(TPublisher<TBitBtn>& P);

protected:
    // The glyph and the caption, laid out by Layout, Margin and Spacing.
    void PaintContent(const TRect& Face) override;

private:
    void LoadKindGlyph();

    TButtonGlyph FGlyph;
    TBitBtnKind FKind = bkCustom;
    bool FGlyphChanged = false;
    bool FLoadingGlyph = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

// The glyph of a kind (two images: up and disabled); empty for bkCustom.
void LoadBitBtnGlyph(TBitBtnKind Kind, TBitmap* Bitmap);

} // namespace fw

/*
 * Holds the pixel arithmetic of the pen modes and those pen and brush updates that touch several
 * fields. Such updates compare first, write the fields directly and then call Changed once, so a
 * listener never sees a half-copied pen or brush. Going through the setters instead would notify
 * once per field.
 */
#include "framework/graphics/pen_brush.h"

#include "framework/core/class_impl.h"

namespace fw {

void TPen::Published(TPublisher<TPen>& P) {
    P.Color("Color", &TPen::Color, &TPen::SetColor, clBlack);
    P.Enum("Mode", &TPen::Mode, &TPen::SetMode, pmCopy);
    P.Enum("Style", &TPen::Style, &TPen::SetStyle, psSolid);
    P.Int("Width", &TPen::Width, &TPen::SetWidth, 1);
}

void TBrush::Published(TPublisher<TBrush>& P) {
    P.Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite);
    P.Enum("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
}

FW_IMPLEMENT_CLASS(TGraphicsObject)
FW_IMPLEMENT_CLASS(TPen)
FW_IMPLEMENT_CLASS(TBrush)

std::uint32_t ApplyPenMode(TPenMode Mode, std::uint32_t Pen, std::uint32_t Destination) {
    // Truth tables over (pen bit, destination bit), bit (P << 1 | D) of each entry.
    static constexpr Byte Tables[] = {0x0, 0xF, 0xA, 0x5, 0xC, 0x3, 0xD, 0x4,
                                      0xB, 0x2, 0xE, 0x1, 0x8, 0x7, 0x6, 0x9};
    // The table is indexed by Mode, so its order must follow TPenMode. For pmXor the entry is 0x6,
    // which selects the two middle terms: pen 0xFF0000 over 0xFFFF00 gives 0x00FF00.
    const Byte table = Tables[Mode];
    std::uint32_t result = 0;
    if (table & 1) result |= ~Pen & ~Destination;
    if (table & 2) result |= ~Pen & Destination;
    if (table & 4) result |= Pen & ~Destination;
    if (table & 8) result |= Pen & Destination;
    // The complements also set bits in the top byte, which is not colour.
    return result & 0xFFFFFF;
}

void TPen::Assign(TPersistent* Source) {
    if (auto* pen = dynamic_cast<TPen*>(Source)) {
        if (FColor == pen->FColor && FWidth == pen->FWidth && FStyle == pen->FStyle && FMode == pen->FMode)
            return;
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        FMode = pen->FMode;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
    // An equal colour is no reason to stop while the brush is clear, since it must still turn
    // solid.
    if (FColor == Value && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* brush = dynamic_cast<TBrush*>(Source)) {
        if (FColor == brush->FColor && FStyle == brush->FStyle) return;
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

} // namespace fw

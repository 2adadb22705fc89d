// TPen and TBrush: the drawing attributes a canvas uses for lines and fills. Each raises OnChange
// after every change of value, so that the canvas (and a control that owns one) can follow.
#pragma once

#include "framework/core/events.h"
#include "framework/core/persistent.h"
#include "framework/core/properties.h"
#include "framework/graphics/colors.h"

namespace fw {

FW_ENUM(TPenStyle, Byte,
        {
            psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear,
            psInsideFrame, // solid, and a wide outline stays inside the shape's rectangle
        })

// How a pen pixel P combines with the pixel D already there.
FW_ENUM(TPenMode, Byte,
        {
            pmBlack,
            pmWhite,
            pmNop,
            pmNot, // not D: inverts
            pmCopy,
            pmNotCopy,
            pmMergePenNot,
            pmMaskPenNot,
            pmMergeNotPen,
            pmMaskNotPen,
            pmMerge,
            pmNotMerge,
            pmMask,
            pmNotMask,
            pmXor,
            pmNotXor,
        })

FW_ENUM(TBrushStyle, Byte,
        {
            bsSolid,
            bsClear,
        })

// Applies a pen mode to the colour bits (0x00RRGGBB) of two pixels.
std::uint32_t ApplyPenMode(TPenMode Mode, std::uint32_t Pen, std::uint32_t Destination);

class TGraphicsObject : public TPersistent {
    FW_CLASS(TGraphicsObject, TPersistent)

public:
    TNotifyEvent OnChange;

protected:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    template <class T> void Update(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
};

class TPen : public TGraphicsObject {
    FW_CLASS(TPen, TGraphicsObject)

public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Update(FColor, Value); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { Update(FWidth, Value < 1 ? 1 : Value); }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value) { Update(FStyle, Value); }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode Value) { Update(FMode, Value); }

    void Assign(TPersistent* Source) override;

    static void Published(TPublisher<TPen>& P);

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
    FW_CLASS(TBrush, TGraphicsObject)

public:
    TColor Color() const { return FColor; }
    // A colour makes a clear brush solid again.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value) { Update(FStyle, Value); }

    void Assign(TPersistent* Source) override;

    static void Published(TPublisher<TBrush>& P);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

} // namespace fw

// TRichEdit: a memo whose characters carry their own font name, colour, size, pitch and style.
// SelAttributes reads the attributes at the selection (or caret) and applies changes to the
// selected characters, or to what is typed next at the caret; DefAttributes are those of text
// that sets none, and follow the control's font. Lines load and save RTF through their streams
// unless PlainText is set (a stream that is not RTF loads as plain text either way).
#pragma once

#include "framework/stdctrls/memo.h"
#include "framework/stdctrls/rich_text.h"

namespace fw {

class TRichEdit;

enum TAttributeType : Byte {
    atSelected,
    atDefaultText,
};

class TTextAttributes : public TPersistent {
    FW_CLASS(TTextAttributes, TPersistent)

public:
    TTextAttributes(TRichEdit* RichEdit, TAttributeType Type) : FRichEdit(RichEdit), FType(Type) {}

    std::string Name() const { return Get().Name; }
    void SetName(const std::string& Value);
    TColor Color() const { return Get().Color; }
    void SetColor(TColor Value);
    int Size() const { return Get().Size; }
    void SetSize(int Value);
    // The size in pixels of the screen.
    int Height() const;
    void SetHeight(int Value);
    TFontPitch Pitch() const { return Get().Pitch; }
    void SetPitch(TFontPitch Value);
    TFontStyles Style() const { return Get().Style; }
    void SetStyle(TFontStyles Value);
    // From a TFont or other text attributes.
    void Assign(TPersistent* Source) override;

private:
    TRichAttributes Get() const;
    void Set(const TRichAttributes& Value);
    template <class F> void Update(F Edit) {
        TRichAttributes a = Get();
        Edit(a);
        Set(a);
    }

    TRichEdit* FRichEdit;
    TAttributeType FType;
};

class TRichEdit : public TCustomMemo {
    FW_CLASS(TRichEdit, TCustomMemo)

public:
    explicit TRichEdit(TComponent* AOwner);
    void Destroy() override;

    TTextAttributes* SelAttributes() const { return FSelAttributes; }
    void SetSelAttributes(TTextAttributes* Value) { FSelAttributes->Assign(Value); }
    TTextAttributes* DefAttributes() const { return FDefAttributes; }
    void SetDefAttributes(TTextAttributes* Value) { FDefAttributes->Assign(Value); }
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }

    // The text with its attributes, and replacing both.
    TRichText RichText() const;
    void SetRichText(const TRichText& Value);
    TRichAttributes Attributes(TAttributeType Type) const;
    void SetAttributes(TAttributeType Type, const TRichAttributes& Value);

    static void Published(TPublisher<TRichEdit>& P);

protected:
    void TextReplaced(int Start, int Count, int NewCount) override;
    int RangeWidth(int Start, int Count) const override;
    int LineHeight() const override;
    void PaintLine(HDC DC, int Line, int Y, const TRect& Area) override;
    void CMFontChanged(TMessage& Message) override;

private:
    void ApplyFont(TFont* Font, std::uint16_t Attribute) const;
    // The end of the run of equal attributes that starts at Start, within End.
    int RunEnd(int Start, int End) const;
    void AttributesChanged();

    TTextAttributes* FSelAttributes;
    TTextAttributes* FDefAttributes;
    TRichText FRich; // its Text stays empty: the edit holds the characters
    bool FPlainText = false;
    // Attributes chosen at the caret for the next typed text.
    int FPendingAt = -1;
    std::uint16_t FPending = 0;
    mutable int FHeight = 0;
};

} // namespace fw

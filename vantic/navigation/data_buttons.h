// The data buttons: push buttons whose caption is a three-dimensional label that can show the
// current value of a field. TxkDBButton is a bevelled panel button, TxkDBImageButton one whose face
// is a stretched bitmap ("XK_FANCYBUTTON" unless another is given). A press lowers the bevel and
// shifts the caption a pixel; the buttons do nothing to the dataset, a click fires OnClick.
#pragma once

#include "framework/stdctrls/image.h"
#include "vantic/base/db_text.h"
#include "vantic/base/layout_publishing.h"
#include "vantic/base/panel.h"

namespace vantic {

class TxkBaseButton;

// The caption of a data button: its field's changes go to the button.
class TxkButtonCaption : public TxkDBText {
    FW_CLASS(TxkButtonCaption, TxkDBText)

public:
    explicit TxkButtonCaption(TxkBaseButton* Button);

protected:
    ~TxkButtonCaption() override = default;
    void DataChange(fw::TObject* Sender) override;

private:
    TxkBaseButton* FButton;
};

class TxkBaseButton : public TxkCustomPanel {
    FW_CLASS(TxkBaseButton, TxkCustomPanel)

public:
    explicit TxkBaseButton(fw::TComponent* AOwner);

    virtual void BevelDown();
    virtual void BevelUp();
    virtual fw::TCaption GetCaption();
    virtual fw::TColor GetColor();
    virtual std::string GetDataField();
    virtual fw::TDataSource* GetDataSource();
    virtual fw::TFont* GetFont();
    virtual fw::TColor GetHighlightColor();
    virtual int GetRotation();
    virtual fw::TColor GetShadowColor();
    virtual int GetTextOffset();
    virtual TTextStyle GetTextStyle();
    virtual bool GetTransParent();
    virtual bool GetWordWrap();
    // Makes the caption label; the descendants' constructors call it.
    virtual void initButtonText();
    virtual void ButtonMousedown(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                                 int Y);
    virtual void ButtonMouseMove(fw::TObject* Sender, fw::TShiftState Shift, int X, int Y);
    virtual void ButtonMouseUp(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift, int X,
                               int Y);
    virtual void ButtonOnClick(fw::TObject* Sender);
    // The caption shows the field's text, placed anew.
    virtual void DataChange(fw::TObject* Sender);
    virtual void SetCaption(const fw::TCaption& Value);
    virtual void SetColor(fw::TColor Value);
    virtual void SetDataField(const std::string& Value);
    virtual void SetDataSource(fw::TDataSource* Value);
    virtual void SetFont(fw::TFont* Value);
    void SetHighlightColor(fw::TColor Value) override;
    virtual void SetRotation(int Value);
    void SetShadowColor(fw::TColor Value) override;
    void SetTextOffset(int Value) override;
    void SetTextStyle(TTextStyle Value) override;
    virtual void setTransParent(bool Value);
    virtual void SetWordWrap(bool Value);
    virtual void DrawFocusRect(bool Show);

    fw::TField* GetField() const;
    // The caption's: the font shown is the label's.
    bool GetParentFont() const { return FLabel ? FLabel->ParentFont() : ParentFont(); }
    void SetParentFont(bool Value);
    // The caption label.
    TxkDBText* ButtonText() const { return FLabel; }
    bool FocusDrawn() const { return FFocusDrawn; }

    template <class C> static void PublishButton(fw::TPublisher<C>& P);

protected:
    ~TxkBaseButton() override = default;
    void Loaded() override;
    void Paint() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    // Centres the caption label on the button.
    void CenterCaption();

    bool FDestroying = false;
    TxkDBText* FLabel = nullptr;

private:
    bool FFocusDrawn = false;
    // A rotation read from a stream waits for the font the button takes from its parent, which
    // decides whether the caption's face can turn.
    int FLoadedRotation = 0;
};

class TxkDBButton : public TxkBaseButton {
    FW_CLASS(TxkDBButton, TxkBaseButton)

public:
    explicit TxkDBButton(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBButton>& P);

protected:
    ~TxkDBButton() override = default;
    void Resize() override;
};

class TxkDBImageButton : public TxkBaseButton {
    FW_CLASS(TxkDBImageButton, TxkBaseButton)

public:
    explicit TxkDBImageButton(fw::TComponent* AOwner);
    void Destroy() override;

    virtual fw::TBitmap* GetImage();
    virtual bool GetImgCenter();
    virtual bool GetImgStretch();
    // Places a rotated caption with its sides exchanged, once.
    virtual void DoInit();
    // No bitmap puts the default face back.
    virtual void SetImage(fw::TBitmap* Value);
    virtual void SetImgCenter(bool Value);
    virtual void SetImgStretch(bool Value);
    void BevelDown() override;
    void BevelUp() override;
    void SetCaption(const fw::TCaption& Value) override;
    // The face image.
    fw::TImage* Face() const { return FImage; }
    // Whether the face is the library's own, which a stream need not hold.
    bool DefaultFace() const;

    static void Published(fw::TPublisher<TxkDBImageButton>& P);

protected:
    ~TxkDBImageButton() override = default;
    void Loaded() override;
    void Resize() override;
    void CMTextChanged(fw::TMessage& Message) override;

private:
    void LoadDefaultFace();
    void CaptionChanged();

    fw::TImage* FImage = nullptr;
    bool FInitialized = false;
    bool FFirstCaption = true;
    bool FCreatingOrDestroying = true;
    fw::TRect FLabelBounds;
};

template <class C> void TxkBaseButton::PublishButton(fw::TPublisher<C>& P) {
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    P.Bool("Enabled", &fw::TControl::Enabled, &fw::TControl::SetEnabled, true);
    P.Bool("ParentShowHint", &fw::TControl::ParentShowHint, &fw::TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &fw::TControl::PopupMenu, &fw::TControl::SetPopupMenu);
    P.Bool("ShowHint", &fw::TControl::ShowHint, &fw::TControl::SetShowHint, false);
    P.Int("TabOrder", &fw::TWinControl::TabOrder, &fw::TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &fw::TWinControl::TabStop, &fw::TWinControl::SetTabStop, true);
    P.Bool("Visible", &fw::TControl::Visible, &fw::TControl::SetVisible, true);
    P.Event("OnClick", &fw::TControl::OnClick);
    P.Event("OnEnter", &fw::TWinControl::OnEnter);
    P.Event("OnExit", &fw::TWinControl::OnExit);
    P.String("Caption", &C::GetCaption, &C::SetCaption, "");
    P.String("DataField", &C::GetDataField, &C::SetDataField, "");
    P.Component("DataSource", &C::GetDataSource, &C::SetDataSource);
    P.Object("Font", &C::GetFont, &C::SetFont).StoredIf([](const C& c) { return !c.GetParentFont(); });
    P.Bool("ParentFont", &C::GetParentFont, &C::SetParentFont, true);
    P.Color("Color", &C::GetColor, &C::SetColor, fw::clBtnFace);
    P.Color("HighlightColor", &C::GetHighlightColor, &C::SetHighlightColor, fw::clBtnHighlight);
    P.Color("ShadowColor", &C::GetShadowColor, &C::SetShadowColor, fw::clBtnShadow);
    P.Int("TextOffset", &C::GetTextOffset, &C::SetTextOffset, 1);
    P.Enum("TextStyle", &C::GetTextStyle, &C::SetTextStyle, tsRaised);
    P.Int("Rotation", &C::GetRotation, &C::SetRotation, 0);
    P.Bool("Transparent", &C::GetTransParent, &C::setTransParent, true);
    P.Bool("WordWrap", &C::GetWordWrap, &C::SetWordWrap, false);
    P.Bool("Locked", &C::Locked, &C::SetLocked, false);
    PublishWindowedLayout(P);
}

} // namespace vantic

// TxkDBEditDialog: opens a window for editing the current record of a data source (a navigator,
// a record editor and a status bar), modal or beside the application, configured from its
// properties each time it is shown. A modeless window lives until the component goes; closing it
// only hides it. It is the dialog the navigator's edit-dialog button opens.
#pragma once

#include "framework/core/component.h"
#include "framework/core/strings.h"
#include "framework/data/data_link.h"
#include "framework/graphics/font.h"
#include "vantic/foundation/types.h"
#include "vantic/navigation/visible_buttons.h"

namespace vantic {

// Only pointers to the window are used here, so a forward declaration is enough. Code that calls
// members through Form() has to include the window's own header.
class TfrmRecordEdit;

// The plain value setters below only store what they are given. A window that is already open
// learns nothing from them; the values reach it through SetFormProperties.
class TxkDBEditDialog : public fw::TComponent {
    FW_CLASS(TxkDBEditDialog, fw::TComponent)

public:
    explicit TxkDBEditDialog(fw::TComponent* AOwner);
    void Destroy() override;

    // Opens the window; Sender is the control asking for it (a navigator button is released when
    // the window closes). Modal at design time whatever ShowModal says.
    void Execute(fw::TComponent* Sender);
    void Hide();
    // Copies the properties to the window.
    void SetFormProperties(TfrmRecordEdit* Form);
    // The window while one exists.
    TfrmRecordEdit* Form() const { return FForm; }

    // The data link holds the dialog's only reference to the source, so there is no second pointer
    // to keep in step with it.
    fw::TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    TxkButtons GetVisibleButtons() const { return FVisibleButtons->getButtons(); }
    // Writes into the same object that VisibleButtons() returns, so a change made by either route
    // shows in both.
    void SetVisibleButtons(TxkButtons Value) { FVisibleButtons->setButtons(Value); }
    TVisibleButtons* VisibleButtons() const { return FVisibleButtons; }
    // Value is passed to Assign and the dialog's own object stays in place, so a pointer obtained
    // earlier from VisibleButtons() still refers to the settings in use.
    void SetVisibleButtonsObject(TVisibleButtons* Value) { FVisibleButtons->Assign(Value); }
    fw::TStrings* NavButtonHints() const { return FHints; }
    // The hint list and the three fonts below follow one pattern: the setter assigns into the
    // dialog's object and does not take over the caller's pointer.
    void SetNavButtonHints(fw::TStrings* Value) { FHints->Assign(Value); }
    fw::TFont* StatusBarFont() const { return FStatusBarFont; }
    void SetStatusBarFont(fw::TFont* Value) { FStatusBarFont->Assign(Value); }
    fw::TFont* EditBoxFont() const { return FEditBoxFont; }
    void SetEditBoxFont(fw::TFont* Value) { FEditBoxFont->Assign(Value); }
    fw::TFont* EditLabelFont() const { return FEditLabelFont; }
    void SetEditLabelFont(fw::TFont* Value) { FEditLabelFont->Assign(Value); }

    const fw::TCaption& Caption() const { return FCaption; }
    void SetCaption(const fw::TCaption& Value) { FCaption = Value; }
    int DialogHeight() const { return FDialogHeight; }
    // Stored as given, like the other integer settings here; keeping the value in a usable range
    // is up to the caller.
    void SetDialogHeight(int Value) { FDialogHeight = Value; }
    int DialogWidth() const { return FDialogWidth; }
    void SetDialogWidth(int Value) { FDialogWidth = Value; }
    bool ShowModal() const { return FShowModal; }
    void SetShowModal(bool Value) { FShowModal = Value; }
    bool ShowNavigator() const { return FShowNavigator; }
    void SetShowNavigator(bool Value) { FShowNavigator = Value; }
    bool NavFlat() const { return FNavFlat; }
    void SetNavFlat(bool Value) { FNavFlat = Value; }
    bool ShowStatusBar() const { return FShowStatusBar; }
    void SetShowStatusBar(bool Value) { FShowStatusBar = Value; }
    bool ShowTableName() const { return FShowTableName; }
    void SetShowTableName(bool Value) { FShowTableName = Value; }
    bool ShowTablePath() const { return FShowTablePath; }
    void SetShowTablePath(bool Value) { FShowTablePath = Value; }
    bool ShowTableExt() const { return FShowTableExt; }
    void SetShowTableExt(bool Value) { FShowTableExt = Value; }
    int TextOffset() const { return FTextOffset; }
    void SetTextOffset(int Value) { FTextOffset = Value; }
    fw::TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(fw::TColor Value) { FHighlightColor = Value; }
    fw::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(fw::TColor Value) { FShadowColor = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    TTextStyle StateTextStyle() const { return FStateTextStyle; }
    void SetStateTextStyle(TTextStyle Value) { FStateTextStyle = Value; }
    TTextStyle RecPosTextStyle() const { return FRecPosTextStyle; }
    void SetRecPosTextStyle(TTextStyle Value) { FRecPosTextStyle = Value; }
    TTextStyle TableNameTextStyle() const { return FTableNameTextStyle; }
    void SetTableNameTextStyle(TTextStyle Value) { FTableNameTextStyle = Value; }
    TTextStyle EditLabelTextStyle() const { return FEditLabelTextStyle; }
    void SetEditLabelTextStyle(TTextStyle Value) { FEditLabelTextStyle = Value; }
    int CharWidth() const { return FCharWidth; }
    void SetCharWidth(int Value) { FCharWidth = Value; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    static void Published(fw::TPublisher<TxkDBEditDialog>& P);

protected:
    // Protected, so a dialog can't be a local variable or be deleted from outside the class. It
    // has to be created with new and released through the component's own destruction path.
    ~TxkDBEditDialog() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    // Null until a window exists. Form() returns it without a check, so callers have to allow for
    // null.
    TfrmRecordEdit* FForm = nullptr;
    // This pointer and the ones down to FVisibleButtons have no initial value, and the accessors
    // above dereference them unchecked. The constructor therefore has to set them all before any
    // property is read or written.
    fw::TDataLink* FDataLink;
    fw::TFont* FStatusBarFont;
    fw::TFont* FEditBoxFont;
    fw::TFont* FEditLabelFont;
    fw::TStringList* FHints;
    TVisibleButtons* FVisibleButtons;
    fw::TCaption FCaption = "Record Edit Dialog";
    int FDialogHeight = 400;
    int FDialogWidth = 500;
    bool FShowModal = true;
    bool FShowNavigator = true;
    bool FNavFlat = false;
    bool FShowStatusBar = true;
    bool FShowTableName = true;
    bool FShowTablePath = false;
    bool FShowTableExt = false;
    // One offset and one pair of colors exist for the whole dialog, while the text style is kept
    // separately for each kind of text.
    int FTextOffset = 1;
    fw::TColor FHighlightColor = fw::clBtnHighlight;
    fw::TColor FShadowColor = fw::clBtnShadow;
    bool FShowHint = false;
    TTextStyle FStateTextStyle = tsRecessed;
    TTextStyle FRecPosTextStyle = tsRecessed;
    TTextStyle FTableNameTextStyle = tsRaised;
    // The record editor's own default for its label style is tsRaised, so an editor used alone and
    // one given this value draw their labels differently.
    TTextStyle FEditLabelTextStyle = tsRecessed;
    // Equals the record editor's own default. At 10 pixels a character, that editor makes a field
    // of display width 25 250 pixels wide.
    int FCharWidth = 10;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

// The buttons the dialog's navigator shows unless told otherwise.
extern const TxkButtons xkEditDialogButtons;

} // namespace vantic

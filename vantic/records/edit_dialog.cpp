/*
 * Opens a form for editing the current record, with an optional navigator and status bar, and
 * keeps the settings for it between openings. Execute creates the form if there is none, copies
 * the settings into it and shows it; a modal form is freed on closing, a modeless one stays for
 * the next call. An adapter class lets the navigator's edit-dialog button open the same dialog
 * through a factory installed at start-up.
 */
#include "vantic/records/edit_dialog.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/navigation/nav_edit_dialog.h"
#include "vantic/records/record_edit_form.h"

#include <memory>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBEditDialog)

const TxkButtons xkEditDialogButtons = xkDefaultVisibleButtons - bEditDialog;

namespace {

// The navigator's edit-dialog button opens one of these; the navigator owns it.
class TxkNavRecordDialog : public TxkNavEditDialog {
public:
    // Created without an owner, so the adapter's destructor has to free it.
    TxkNavRecordDialog() : FDialog(new TxkDBEditDialog(nullptr)) {}
    ~TxkNavRecordDialog() override { FDialog->Free(); }

    void Execute(const TxkNavDialogSettings& Settings, fw::TControl* Sender) override {
        // The settings are copied at each opening, so changes made to the navigator since the last
        // one take effect.
        FDialog->SetDataSource(Settings.DataSource);
        FDialog->SetShowNavigator(true);
        FDialog->SetNavFlat(Settings.NavFlat);
        FDialog->SetShowStatusBar(false);
        FDialog->SetCaption(Settings.Caption);
        FDialog->SetShowModal(Settings.Modal);
        FDialog->SetVisibleButtons(Settings.VisibleButtons);
        FDialog->Execute(Sender);
    }
    void Hide() override { FDialog->Hide(); }
    // There is no form before the first opening or after a modal one has closed, and both count as
    // not showing.
    bool Showing() const override { return FDialog->Form() && FDialog->Form()->Visible(); }

private:
    TxkDBEditDialog* FDialog;
};

// Installing the factory here lets the navigator create the dialog through the TxkNavEditDialog
// interface without knowing this class.
const bool Registered = (fw::RegisterClasses({TxkDBEditDialog::StaticClass()}),
                         SetNavEditDialogFactory([] { return new TxkNavRecordDialog; }), true);

} // namespace

TxkDBEditDialog::TxkDBEditDialog(fw::TComponent* AOwner)
    : fw::TComponent(AOwner), FDataLink(new fw::TDataLink), FStatusBarFont(new fw::TFont),
      FEditBoxFont(new fw::TFont), FEditLabelFont(new fw::TFont), FHints(new fw::TStringList),
      FVisibleButtons(new TVisibleButtons(nullptr)) {
    if (ComponentState().Contains(fw::csDesigning)) FDataLink->SetDataSource(xkFirstDataSource(AOwner));
    // The defaults must change along with the set: they decide which buttons a form file stores.
    // Both leave out the edit-dialog button, as this navigator already sits in such a dialog.
    FVisibleButtons->SetDefaults(xkEditDialogButtons);
    FVisibleButtons->setButtons(xkEditDialogButtons);
}

TxkDBEditDialog::~TxkDBEditDialog() {
    delete FDataLink;
    delete FStatusBarFont;
    delete FHints;
    delete FEditBoxFont;
    delete FEditLabelFont;
    delete FVisibleButtons;
}

void TxkDBEditDialog::Destroy() {
    // Detached first, so no dataset notice reaches the link during destruction. The link, fonts
    // and lists are deleted later, in the destructor.
    FDataLink->SetDataSource(nullptr);
    if (FForm) FForm->Free();
    inherited::Destroy();
}

void TxkDBEditDialog::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The form can be freed other than through this class; clearing the pointer makes the next
    // Execute build a new one.
    if (Operation == fw::opRemove && AComponent == FForm) FForm = nullptr;
}

void TxkDBEditDialog::SetDataSource(fw::TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    // Without a form the link alone keeps the source, and SetFormProperties hands it on at the
    // next opening. An open form has to be switched over part by part.
    if (!FForm) return;
    FForm->Navigator->SetDataSource(Value);
    FForm->StatusBar->SetDataSource(Value);
    FForm->EditWindow->SetDataSource(Value);
}

void TxkDBEditDialog::Execute(fw::TComponent* Sender) {
    if (!FForm) {
        FForm = fw::NewForm<TfrmRecordEdit>(this);
        FForm->FreeNotification(this);
        // The opener is set when the form is created, so a modeless form that is reused keeps its
        // first one. A sender that is no navigator button, or is null, sets none.
        if (auto* button = dynamic_cast<TxkNavButton*>(Sender)) FForm->SetOpener(button);
    }
    // Runs for a reused form too, so settings changed since the last opening are applied.
    SetFormProperties(FForm);
    // At design time the form is shown modally whatever FShowModal says.
    if (!FShowModal && !ComponentState().Contains(fw::csDesigning)) {
        FForm->Show();
        return;
    }
    try {
        FForm->ShowModal();
    } catch (...) {
        // The form is freed before the exception goes on, so a failed run does not leave it behind
        // for the next Execute. The test covers a form that was freed while it was shown.
        if (FForm) FForm->Free();
        throw;
    }
    if (FForm) FForm->Free();
}

void TxkDBEditDialog::Hide() {
    // Hides the form without freeing it, so a modeless one comes back with the next Execute.
    if (FForm) FForm->Hide();
}

void TxkDBEditDialog::SetFormProperties(TfrmRecordEdit* Form) {
    Form->SetCaption(FCaption);
    Form->SetHeight(FDialogHeight);
    Form->SetWidth(FDialogWidth);
    TxkDBNavigator* navigator = Form->Navigator;
    if (FShowNavigator) {
        navigator->SetFlat(FNavFlat);
        // The qualified call names the control's own visibility setter explicitly.
        navigator->fw::TControl::SetVisible(true);
        navigator->SetDataSource(DataSource());
        navigator->SetVisibleButts(GetVisibleButtons());
        navigator->SetHints(FHints);
    } else {
        // The other navigator settings are skipped while it is hidden; they are applied at the
        // first opening that shows it.
        navigator->fw::TControl::SetVisible(false);
    }
    TxkDBStatusPanel* status = Form->StatusBar;
    if (FShowStatusBar) {
        status->SetVisible(true);
        status->SetDataSource(DataSource());
        status->SetShowTableName(FShowTableName);
        status->SetShowTablePath(FShowTablePath);
        status->SetShowTableExt(FShowTableExt);
        status->SetTextOffset(FTextOffset);
        status->SetHighlightColor(FHighlightColor);
        status->SetShadowColor(FShadowColor);
        status->SetShowHint(FShowHint);
        status->SetStateTextStyle(FStateTextStyle);
        status->SetRecPosTextStyle(FRecPosTextStyle);
        // The panel's general text style serves the table name, since the state and record
        // position have setters of their own.
        status->SetTextStyle(FTableNameTextStyle);
        status->SetFont(FStatusBarFont);
    } else {
        status->SetVisible(false);
    }
    TxkDBRecordEdit* editor = Form->EditWindow;
    // Set regardless of the two options above, because the edit area is present in each layout.
    editor->SetDataSource(DataSource());
    editor->SetLabelFont(FEditLabelFont);
    editor->SetFont(FEditBoxFont);
    editor->SetLabelTextStyle(FEditLabelTextStyle);
    editor->SetCharWidth(FCharWidth);
}

void TxkDBEditDialog::Published(fw::TPublisher<TxkDBEditDialog>& P) {
    using C = TxkDBEditDialog;
    P.String("Caption", &C::Caption, &C::SetCaption, "Record Edit Dialog");
    P.Int("DialogHeight", &C::DialogHeight, &C::SetDialogHeight, 400);
    P.Int("DialogWidth", &C::DialogWidth, &C::SetDialogWidth, 500);
    P.Component("DataSource", &C::DataSource, &C::SetDataSource);
    P.Bool("ShowModal", &C::ShowModal, &C::SetShowModal, true);
    P.Bool("ShowNavigator", &C::ShowNavigator, &C::SetShowNavigator, true);
    P.Bool("NavFlat", &C::NavFlat, &C::SetNavFlat, false);
    // Streamed as an object with one Boolean per button, of which those differing from
    // xkEditDialogButtons are stored.
    P.Object("VisibleButtons", &C::VisibleButtons, &C::SetVisibleButtonsObject);
    P.Object("NavButtonHints", &C::NavButtonHints, &C::SetNavButtonHints);
    P.Bool("ShowStatusBar", &C::ShowStatusBar, &C::SetShowStatusBar, true);
    P.Bool("ShowTableName", &C::ShowTableName, &C::SetShowTableName, true);
    P.Bool("ShowTablePath", &C::ShowTablePath, &C::SetShowTablePath, false);
    P.Bool("ShowTableExt", &C::ShowTableExt, &C::SetShowTableExt, false);
    P.Int("TextOffset", &C::TextOffset, &C::SetTextOffset, 1);
    P.Color("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, fw::clBtnHighlight);
    P.Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor, fw::clBtnShadow);
    P.Bool("ShowHint", &C::ShowHint, &C::SetShowHint, false);
    P.Enum("StateTextStyle", &C::StateTextStyle, &C::SetStateTextStyle, tsRecessed);
    P.Enum("RecPosTextStyle", &C::RecPosTextStyle, &C::SetRecPosTextStyle, tsRecessed);
    P.Enum("TableNameTextStyle", &C::TableNameTextStyle, &C::SetTableNameTextStyle, tsRaised);
    P.Object("StatusBarFont", &C::StatusBarFont, &C::SetStatusBarFont);
    P.Object("EditBoxFont", &C::EditBoxFont, &C::SetEditBoxFont);
    P.Object("EditLabelFont", &C::EditLabelFont, &C::SetEditLabelFont);
    P.Enum("EditLabelTextStyle", &C::EditLabelTextStyle, &C::SetEditLabelTextStyle, tsRecessed);
    P.Int("CharWidth", &C::CharWidth, &C::SetCharWidth, 10);
    P.Enum("About", &C::About, &C::SetAbout, aiVEVavadaComponents).NeverStored();
}

} // namespace vantic

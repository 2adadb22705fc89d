// TxkCreateIndexDialog: a non-visual component whose Execute lets the user add an index to the
// open table behind its data source (the form is TfrmCreateIndexDlg).
#pragma once

#include "framework/core/component.h"
#include "framework/data/data.h"
#include "vantic/foundation/types.h"

namespace vantic {

using THelpButtonClickEvent = fw::TNotifyEvent;

class TxkCreateIndexDialog : public fw::TComponent {
    FW_CLASS(TxkCreateIndexDialog, fw::TComponent)

public:
    // Created in the form designer on a form, it takes the form's first data source.
    explicit TxkCreateIndexDialog(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkCreateIndexDialog>& P);

    // True when an index was created; a table that is not open is refused with a warning.
    bool Execute();
    virtual void TriggerHelpButtonClickEvent();

    fw::TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool MakeActive() const { return FMakeActive; }
    void SetMakeActive(bool Value) { FMakeActive = Value; }
    bool ShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool Value) { FShowHelpButton = Value; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }
    // The tag name of the index the last successful Execute created.
    const std::string& NewIndexName() const { return FNewIndexName; }
    void SetNewIndexName(const std::string& Value) { FNewIndexName = Value; }

    THelpButtonClickEvent OnHelpButtonClick;

protected:
    ~TxkCreateIndexDialog() override = default;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    fw::TDataLink* FDataLink;
    std::string FCaption = "Create New Index";
    bool FMakeActive = true;
    bool FShowHelpButton = true;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
    std::string FNewIndexName;
};

} // namespace vantic

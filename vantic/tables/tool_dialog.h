// TxkToolDialog: what the table-tool dialog components share: the data source (held through a
// private data link), the form caption, the help button and its event.
#pragma once

#include "framework/core/component.h"
#include "framework/data/data.h"
#include "vantic/foundation/types.h"

namespace vantic {

using THelpButtonClickEvent = fw::TNotifyEvent;

class TxkToolDialog : public fw::TComponent {
    FW_CLASS(TxkToolDialog, fw::TComponent)

public:
    // Created in the form designer on a form, it takes the form's first data source.
    TxkToolDialog(fw::TComponent* AOwner, const std::string& Caption);
    void Destroy() override;

    virtual void TriggerHelpButtonClickEvent();

    fw::TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool ShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool Value) { FShowHelpButton = Value; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    THelpButtonClickEvent OnHelpButtonClick;

protected:
    ~TxkToolDialog() override = default;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    // The published set both dialogs share; DefaultCaption is the class's own.
    template <class C> static void PublishToolDialog(fw::TPublisher<C>& P, const char* DefaultCaption);

private:
    fw::TDataLink* FDataLink;
    std::string FCaption;
    bool FShowHelpButton = true;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

template <class C> void TxkToolDialog::PublishToolDialog(fw::TPublisher<C>& P, const char* DefaultCaption) {
    P.String("Caption", &C::Caption, &C::SetCaption, DefaultCaption);
    P.Component("DataSource", &C::DataSource, &C::SetDataSource);
    P.Bool("ShowHelpButton", &C::ShowHelpButton, &C::SetShowHelpButton, true);
    P.Event("OnHelpButtonClick", &C::OnHelpButtonClick);
    P.Enum("About", &C::About, &C::SetAbout, aiVEVavadaComponents).NeverStored();
}

} // namespace vantic

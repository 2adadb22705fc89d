// TfrmRecordEdit: the record edit dialog's window, a designed form: a navigator on top, a record
// editor filling the middle and a status bar at the bottom. Closing it releases the navigator
// button that opened it.
#pragma once

#include "framework/forms/form.h"
#include "framework/stdctrls/speed_button.h"
#include "vantic/navigation/db_navigator.h"
#include "vantic/navigation/db_status_panel.h"
#include "vantic/records/record_edit.h"

namespace vantic {

class TfrmRecordEdit : public fw::TForm {
    FW_CLASS(TfrmRecordEdit, fw::TForm)

public:
    using fw::TForm::TForm;
    static void Published(fw::TPublisher<TfrmRecordEdit>& P);

    TxkDBNavigator* Navigator = nullptr;
    TxkDBRecordEdit* EditWindow = nullptr;
    TxkDBStatusPanel* StatusBar = nullptr;

    // The navigator button that opened the form, or none.
    fw::TSpeedButton* Opener() const { return FOpener; }
    void SetOpener(fw::TSpeedButton* Value);
    void FormClose(fw::TObject* Sender, fw::TCloseAction& Action);

protected:
    ~TfrmRecordEdit() override = default;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    fw::TSpeedButton* FOpener = nullptr;
};

} // namespace vantic

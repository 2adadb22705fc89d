// TfrmCreateIndexDlg: the designed form in which the user adds an index to an open table: a grid
// of the table's fields (double-click marks a key field, dragging rows orders them), the key
// expression built from the marks, the index or tag name, options, a subset condition, and a
// progress bar following the engine while the index is built. Paradox tables get the index
// through the table's AddIndex, the others through the engine's add-index call.
#pragma once

#include "framework/forms/forms.h"
#include "framework/grids/string_grid.h"
#include "framework/stdctrls/bit_btn.h"
#include "framework/stdctrls/check_box.h"
#include "framework/stdctrls/edit.h"
#include "framework/stdctrls/group_box.h"
#include "framework/stdctrls/label.h"
#include "framework/stdctrls/panel.h"
#include "vantic/navigation/progress_bar.h"

namespace vantic {

class TxkCreateIndexDialog;

class TfrmCreateIndexDlg : public fw::TForm {
    FW_CLASS(TfrmCreateIndexDlg, fw::TForm)

public:
    explicit TfrmCreateIndexDlg(fw::TComponent* AOwner) : fw::TForm(AOwner) {}
    static void Published(fw::TPublisher<TfrmCreateIndexDlg>& P);

    // Takes caption, help button, data source and MakeActive from the dialog and lists the fields
    // of its table (which must be a TTable).
    void Setup(TxkCreateIndexDialog* Dialog);
    // The marked fields in grid order, joined by the table kind's separator.
    void BuildExpression();
    // OK is enabled exactly when there is an expression.
    void EnableBtnOK();

    fw::TPanel* Panel1 = nullptr;
    fw::TLabel* Label3 = nullptr;
    fw::TEdit* edExpression = nullptr;
    fw::TLabel* Label4 = nullptr;
    fw::TEdit* edIndexCond = nullptr;
    fw::TPanel* Panel2 = nullptr;
    fw::TPanel* Panel3 = nullptr;
    fw::TPanel* Panel5 = nullptr;
    fw::TLabel* Label1 = nullptr;
    fw::TStringGrid* sgFields = nullptr;
    fw::TPanel* Panel4 = nullptr;
    fw::TLabel* labTagname = nullptr;
    fw::TEdit* edTagName = nullptr;
    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TCheckBox* cbPrimary = nullptr;
    fw::TCheckBox* cbUnique = nullptr;
    fw::TCheckBox* cbMaintained = nullptr;
    fw::TCheckBox* cbDescending = nullptr;
    fw::TCheckBox* cbExpressionIndex = nullptr;
    fw::TCheckBox* cbCaseInsensitive = nullptr;
    fw::TBitBtn* btnOK = nullptr;
    fw::TBitBtn* btnCancel = nullptr;
    fw::TBitBtn* btnHelp = nullptr;
    TxkDBProgressBar* ProgBar = nullptr;

protected:
    ~TfrmCreateIndexDlg() override = default;

private:
    void edExpressionChange(fw::TObject* Sender);
    void edTagNameChange(fw::TObject* Sender);
    void sgFieldsDblClick(fw::TObject* Sender);
    void sgFieldsRowMoved(fw::TObject* Sender, int FromIndex, int ToIndex);
    void cbMaintainedClick(fw::TObject* Sender);
    void btnOKClick(fw::TObject* Sender);
    void ProgBarMessageChange(fw::TObject* Sender, std::string NewMessage);

    fw::TTable* Table() const;
    bool IsParadox() const;
    // Adds the index as the form describes it, to a table open exclusively.
    void AddIndexToTable(fw::TTable* Table);

    TxkCreateIndexDialog* FDialog = nullptr;
    fw::TDataSource* FDataSource = nullptr;
    bool FMakeActive = true;
    char FSeparator = '+';
};

} // namespace vantic

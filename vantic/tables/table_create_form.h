// TxkTableCreateForm: the designed form in which the user lays out the fields of a new table row
// by row, chooses the table type and the file, and creates the table with OK: dBASE and Paradox
// tables by a CREATE TABLE statement through a query, the extended engine's kinds through its
// creation calls. Every row is checked before anything is created.
#pragma once

#include "framework/data/data.h"
#include "framework/dialogs/common_dialogs.h"
#include "framework/forms/forms.h"
#include "framework/stdctrls/bevel.h"
#include "framework/stdctrls/bit_btn.h"
#include "framework/stdctrls/group_box.h"
#include "framework/stdctrls/memo.h"
#include "framework/stdctrls/panel.h"
#include "framework/stdctrls/scroll_box.h"
#include "framework/stdctrls/speed_button.h"
#include "vantic/tables/field_def.h"

#include <vector>

namespace vantic {

class TxkCreateTableDialog;
class TxkTableCreateForm;

// The rows of the form, numbered from 1, owned by the list.
class TxkFieldDefs {
public:
    TxkFieldDefs() = default;
    ~TxkFieldDefs();
    TxkFieldDefs(const TxkFieldDefs&) = delete;
    TxkFieldDefs& operator=(const TxkFieldDefs&) = delete;

    int Count() const { return static_cast<int>(FRows.size()); }
    TxkFieldDef* GetDef(int No) const { return FRows.at(static_cast<std::size_t>(No - 1)); }
    void SetDef(int No, TxkFieldDef* Row) { FRows.at(static_cast<std::size_t>(No - 1)) = Row; }
    // The current row's number, -1 for none.
    int Focused() const { return FFocused; }
    // Marks the rows by their bevels: the former current one lowered, the new one raised twice.
    void SetFocused(int No);

    TxkFieldDef* NewField(TxkTableCreateForm* Form);
    // Row k: caption and Tag k, Top (k - 1) x row height, k-th in tab order.
    void RenumberFields();
    void Move(int FromNo, int ToNo);
    void Delete(int No);

private:
    std::vector<TxkFieldDef*> FRows;
    int FFocused = -1;
};

class TxkTableCreateForm : public fw::TForm {
    FW_CLASS(TxkTableCreateForm, fw::TForm)

public:
    explicit TxkTableCreateForm(fw::TComponent* AOwner) : fw::TForm(AOwner) {}
    static void Published(fw::TPublisher<TxkTableCreateForm>& P);

    void Setup(TxkCreateTableDialog* Dialog);
    TxkFieldDefs* Rows() const { return FRows; }
    // The last OK created the table.
    bool Created() const { return FCreated; }

    fw::TScrollBox* ScrollBox1 = nullptr;
    fw::TPanel* panFldNum = nullptr;
    fw::TPanel* panFldName = nullptr;
    fw::TPanel* panFldType = nullptr;
    fw::TPanel* panFldLen = nullptr;
    fw::TPanel* panFldDec = nullptr;
    fw::TBitBtn* btnOk = nullptr;
    fw::TBitBtn* btnCancel = nullptr;
    fw::TBitBtn* btnHelp = nullptr;
    fw::TBevel* Bevel1 = nullptr;
    fw::TBitBtn* btnAddFld = nullptr;
    fw::TBitBtn* btnDelFld = nullptr;
    fw::TBitBtn* btnMoveUp = nullptr;
    fw::TBitBtn* btnMoveDown = nullptr;
    fw::TMemo* memHints = nullptr;
    fw::TGroupBox* GroupBox1 = nullptr;
    fw::TComboBox* cbTableType = nullptr;
    fw::TGroupBox* GroupBox2 = nullptr;
    fw::TEdit* edFileName = nullptr;
    fw::TSpeedButton* btnSaveAs = nullptr;
    fw::TSaveDialog* SaveDialog1 = nullptr;

    // The row handlers.
    void FieldNameEnter(fw::TObject* Sender);
    void FieldNameExit(fw::TObject* Sender);
    void FieldNameKeyPress(fw::TObject* Sender, fw::Char& Key);
    void FieldTypeEnter(fw::TObject* Sender);
    void FieldTypeChange(fw::TObject* Sender);
    void FieldLenEnter(fw::TObject* Sender);
    void FieldDecEnter(fw::TObject* Sender);
    void RowClick(fw::TObject* Sender);

protected:
    ~TxkTableCreateForm() override = default;

private:
    void FormCreate(fw::TObject* Sender);
    void FormActivate(fw::TObject* Sender);
    void FormDestroy(fw::TObject* Sender);
    void btnOkClick(fw::TObject* Sender);
    void btnAddFldClick(fw::TObject* Sender);
    void btnDelFldClick(fw::TObject* Sender);
    void btnMoveUpClick(fw::TObject* Sender);
    void btnMoveDownClick(fw::TObject* Sender);
    void cbTableTypeChange(fw::TObject* Sender);
    void cbTableTypeEnter(fw::TObject* Sender);
    void cbTableTypeExit(fw::TObject* Sender);
    void edFileNameChange(fw::TObject* Sender);
    void edFileNameEnter(fw::TObject* Sender);
    void edFileNameExit(fw::TObject* Sender);
    void btnSaveAsClick(fw::TObject* Sender);

    int FieldCount() const { return FRows ? FRows->Count() : 0; }
    int CurrentRow() const { return FRows->Focused(); }
    void SetCurrentRow(int No) { FRows->SetFocused(No); }
    bool CurrentRowComplete();
    void UpdateOkButton();
    void ApplyTableType();
    void Hint(const std::string& Text);
    std::string TableKind() const { return cbTableType->Text(); }
    // Every row checked; the first error is shown and false answered.
    bool RowsValid();
    void CreateByStatement();
    bool CreateByEngine();

    fw::TDataSource* FDataSource = nullptr;
    int FAppliedType = -1;
    TxkFieldDefs* FRows = nullptr;
    bool FCreated = false;
};

} // namespace vantic

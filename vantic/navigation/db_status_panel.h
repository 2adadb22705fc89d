// TxkDBStatusPanel: a status bar over a data source. It holds a state display at its left and a
// position display at its right, and shows the table's file name between them (with its
// directory and extension when asked); on a query or without a dataset the middle is empty.
#pragma once

#include "vantic/navigation/db_record_pos.h"
#include "vantic/navigation/db_state.h"

namespace vantic {

class TxkDBStatusPanel;

// Clears the table caption when the link becomes active on no dataset or on a query.
class TxkDataLink : public fw::TDataLink {
    FW_CLASS(TxkDataLink, fw::TDataLink)

public:
    explicit TxkDataLink(TxkDBStatusPanel* Panel) : FPanel(Panel) {}

protected:
    void ActiveChanged() override;

private:
    TxkDBStatusPanel* FPanel;
};

class TxkDBStatusPanel : public TxkCustomPanel {
    FW_CLASS(TxkDBStatusPanel, TxkCustomPanel)

public:
    explicit TxkDBStatusPanel(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBStatusPanel>& P);

    TxkDBState* xkState() const { return FState; }
    TxkDBRecordPos* xkRecPos() const { return FRecPos; }

    fw::TDataSource* GetDataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    fw::TDataSource* DataSource() const { return GetDataSource(); }
    fw::TAlign GetAlign() const { return FAlign; }
    void SetAlign(fw::TAlign Value);
    // The table text in the middle.
    std::string GetCaption() const { return FTableCaption; }
    void SetCaption(const std::string& Value);
    std::string GetStateCaption() const { return FState->Caption(); }
    void SetStateCaption(const std::string& Value);
    std::string GetRecPosCaption() const { return FRecPos->Caption(); }
    void SetRecPosCaption(const std::string& Value);
    fw::Char GetSeparator() const { return FRecPos->Separator(); }
    void SetSeparator(fw::Char Value) { FRecPos->SetSeparator(Value); }
    bool GetShowRecCount() const { return FRecPos->ShowRecCount(); }
    void SetShowRecCount(bool Value) { FRecPos->SetShowRecCount(Value); }
    bool ShowTableName() const { return FShowTableName; }
    void SetShowTableName(bool Value);
    bool ShowTablePath() const { return FShowTablePath; }
    void SetShowTablePath(bool Value);
    bool ShowTableExt() const { return FShowTableExt; }
    void SetShowTableExt(bool Value);
    fw::TStrings* GetStateStrings() const { return FStateStrings; }
    void SetStateStrings(fw::TStrings* Value);
    TTextStyle GetStateTextStyle() const { return FState->TextStyle(); }
    void SetStateTextStyle(TTextStyle Value) { FState->SetTextStyle(Value); }
    TTextStyle GetRecPosTextStyle() const { return FRecPos->TextStyle(); }
    void SetRecPosTextStyle(TTextStyle Value) { FRecPos->SetTextStyle(Value); }
    void SetTextOffset(int Value) override;

    // Shows the table's name as the Show... flags ask; only for a table with a table name.
    void UpdateCaption();
    // The inner displays are the panel's own: a stream holds neither.
    void GetChildren(fw::TGetChildProc, fw::TComponent*) override {}

protected:
    ~TxkDBStatusPanel() override;
    void CreateWindowHandle(const fw::TCreateParams& Params) override;

private:
    fw::TAlign FAlign = fw::alBottom;
    std::string FTableCaption;
    TxkDataLink* FDataLink;
    bool FShowTableExt = false;
    bool FShowTableName = true;
    bool FShowTablePath = false;
    fw::TStringList* FStateStrings;
    TxkDBState* FState;
    TxkDBRecordPos* FRecPos;
};

// The status panel's table text for the table file FullName (directory and file name).
std::string TableCaption(const std::string& FullName, bool ShowPath, bool ShowName, bool ShowExt);

} // namespace vantic

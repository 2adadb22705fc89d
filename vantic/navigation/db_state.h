// TxkDBState: a read-only panel that shows the name of its data source's state ("Browse",
// "Edit", ...) as its caption. The names are lines of StateStrings, one per state in the order of
// the dataset states; a state without a line of its own shows its built-in name.
#pragma once

#include "framework/data/data.h"
#include "vantic/base/panel.h"

#include <array>
#include <string>

namespace vantic {

// The built-in state names, by the dataset state's ordinal.
extern const std::array<const char*, 9> aStates;

class TxkDBState;

class TxkDBStateDataLink : public fw::TDataLink {
    FW_CLASS(TxkDBStateDataLink, fw::TDataLink)

public:
    explicit TxkDBStateDataLink(TxkDBState* Display) : FDisplay(Display) {}

protected:
    void ActiveChanged() override;
    void EditingChanged() override;

private:
    TxkDBState* FDisplay;
};

class TxkDBState : public TxkCustomPanel {
    FW_CLASS(TxkDBState, TxkCustomPanel)

public:
    explicit TxkDBState(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBState>& P);

    fw::TDataSource* GetDataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    fw::TDataSource* DataSource() const { return GetDataSource(); }
    fw::TStrings* GetStateStrings() const { return FStateStrings; }
    // Copies Value's lines (none given: the built-in names) and shows the current state's line.
    void SetStateStrings(fw::TStrings* Value);
    fw::TStrings* StateStrings() const { return GetStateStrings(); }

    // Shows the text of the data source's state, firing OnChange when it changed.
    void DataChange();
    void InitStateStrings();
    // The line for State, or its built-in name when the list has no such line (or it is empty).
    std::string StateText(fw::TDataSetState State) const;

    fw::TNotifyEvent OnChange;

protected:
    ~TxkDBState() override;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    // The state shown: inactive without a data source.
    fw::TDataSetState ShownState() const;

    std::string FLastText;
    TxkDBStateDataLink* FDataLink;
    fw::TStringList* FStateStrings;
};

// Whether List holds exactly the built-in state names (what the displays need not store).
bool IsDefaultStateStrings(const fw::TStrings* List);

} // namespace vantic

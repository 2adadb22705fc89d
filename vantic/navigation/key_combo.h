// TxkDBKeyCombo: a drop-down list of a table's indexes that switches the table's active index when
// the user picks one. Each entry is the index name, optionally followed by its key and options.
// The list fills lazily (first paint, new data source, each change the table reports) and only
// for table datasets. While one selector switches an index, no selector rebuilds its list.
#pragma once

#include "framework/data/data.h"
#include "framework/stdctrls/combo_box.h"
#include "vantic/base/runtime_layout.h"

namespace vantic {

FW_ENUM(TDetailOptions, fw::Byte,
        {
            Expression,
            Options,
        })
using TShowDetails = fw::TSet<TDetailOptions>;

class TxkDBKeyCombo : public fw::TCustomComboBox, public TxkRunTimeLayout {
    FW_CLASS(TxkDBKeyCombo, fw::TCustomComboBox)

public:
    explicit TxkDBKeyCombo(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBKeyCombo>& P);

    fw::TDataSource* DataSource() const;
    // A data source whose dataset is no table is refused with a warning; the old one stays.
    void SetDataSource(fw::TDataSource* Value);
    TShowDetails ShowDetails() const { return FShowDetails; }
    void SetShowDetails(TShowDetails Value) { FShowDetails = Value; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    // A text no entry has yet (a streamed one, before the list fills) is kept until the list
    // selects an entry.
    void SetText(const fw::TCaption& Value) override;
    // Builds the list from the table's index definitions, once until Refresh or a table change.
    void PopulateList();
    // Rebuilds the list.
    void Refresh();
    fw::TDataLink* DataLink() const;

    fw::TNotifyEvent OnResize;
    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBKeyCombo() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    // After OnChange: the picked entry's index becomes the table's.
    void Change() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void WMPaint(fw::TMessage& Message) override;
    void Dispatch(fw::TMessage& Message) override;

private:
    class TxkDataLink;

    fw::TTable* Table() const;
    // The first entry after the first whose text starts with the current index name and " : ";
    // 0 when none does.
    int CurrentIndexEntry() const;
    void TableChanged();

    TxkDataLink* FDataLink;
    TShowDetails FShowDetails{Expression, Options};
    bool FPopulated = false;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

} // namespace vantic

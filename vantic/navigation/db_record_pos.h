// TxkDBRecordPos: a read-only panel that shows the current record's number and, with
// ShowRecCount, the Separator and the record count ("5 / 120"). Number and count are re-read on
// every move and change of the dataset.
#pragma once

#include "framework/data/data.h"
#include "vantic/base/panel.h"

#include <string>

namespace vantic {

class TxkDBRecordPos;

class TxkRecPosDataLink : public fw::TDataLink {
    FW_CLASS(TxkRecPosDataLink, fw::TDataLink)

public:
    explicit TxkRecPosDataLink(TxkDBRecordPos* Display) : FDisplay(Display) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TxkDBRecordPos* FDisplay;
};

class TxkDBRecordPos : public TxkCustomPanel {
    FW_CLASS(TxkDBRecordPos, TxkCustomPanel)

public:
    explicit TxkDBRecordPos(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBRecordPos>& P);

    fw::TDataSource* GetDataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(fw::TDataSource* Value);
    fw::TDataSource* DataSource() const { return GetDataSource(); }
    bool ShowRecCount() const { return FShowRecCount; }
    void SetShowRecCount(bool Value);
    fw::Char Separator() const { return FSeparator; }
    void SetSeparator(fw::Char Value);
    int RecordNumber() const { return FRecNo; }
    int RecordCount() const { return FRecCount; }

    virtual void DataChange();
    virtual void RefreshCaption();
    virtual void RefreshRecordCount();
    // The current record's number as the table's engine counts it.
    virtual int ThisRecNo();

    fw::TNotifyEvent OnChange;

protected:
    ~TxkDBRecordPos() override;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;

private:
    std::string FLastText;
    bool FShowRecCount = true;
    fw::Char FSeparator = '/';
    TxkRecPosDataLink* FDataLink;
    int FRecNo = 0;
    int FRecCount = 0;
};

} // namespace vantic

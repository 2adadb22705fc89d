// TTable: a dataset over one table file, in natural order, in the order of an index (IndexName)
// or sorted by fields (IndexFieldNames), optionally restricted to the detail records of a master
// dataset (MasterSource, MasterFields). Changing the order or the master record re-reads the
// window and notifies the links before the setter returns.
//
// The engine does the work where an index allows: fields to sort by that lead an index's key are
// that index's order, and a detail whose link fields lead the current index's key is a key range,
// set again on every master move. Where no index fits, a view sorts or selects (bde_dataset.h).
#pragma once

#include "framework/data/bde_dataset.h"
#include "framework/data/data_link.h"
#include "framework/data/index_defs.h"

#include <vector>

namespace fw {

class TTable;

// Follows the master record of a detail table.
class TMasterDataLink : public TDataLink {
    FW_CLASS(TMasterDataLink, TDataLink)

public:
    explicit TMasterDataLink(TTable* Table) : FTable(Table) {}

protected:
    void ActiveChanged() override;
    void RecordChanged(TField* Field) override;
    void CheckBrowseMode() override;

private:
    TTable* FTable;
};

class TTable : public TDBDataSet {
    FW_CLASS(TTable, TDBDataSet)

public:
    explicit TTable(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TTable>& P);

    const String& TableName() const { return FTableName; }
    void SetTableName(const String& Value);
    TTableType TableType() const { return FTableType; }
    void SetTableType(TTableType Value);
    // Settable while closed.
    bool Exclusive() const { return FExclusive; }
    void SetExclusive(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // "" = the primary index, or natural order without one.
    const String& IndexName() const { return FIndexName; }
    void SetIndexName(const String& Value);
    // Semicolon-separated fields to sort by; clears IndexName.
    const String& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const String& Value);
    TIndexDefs* IndexDefs() { return &FIndexDefs; }
    void GetIndexNames(TStrings* List);
    // Bytes of the current key; 0 in natural order.
    Integer KeySize() const;
    // Whether the current index is keyed by an expression.
    bool ExpIndex() const;

    // False under a master's range: record numbers then count the whole table, or only the range.
    bool IsSequenced() override;

    TDataSource* MasterSource() const { return FMasterLink.DataSource(); }
    void SetMasterSource(TDataSource* Value);
    const String& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const String& Value);

    // Both need the table to themselves: open Exclusive, or closed (then opened exclusively for it).
    void AddIndex(const String& Name, const String& Fields, TIndexOptions Options);
    void DeleteIndex(const String& Name);
    void EmptyTable();
    // Creates the table from FieldDefs (and a primary index of IndexDefs); replaces an existing one.
    void CreateTable();
    void DeleteTable();

protected:
    ~TTable() override = default;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    engine::hDBICur CreateHandle() override;
    // Opens the table's cursor; CreateHandle then puts it in the order and range asked for.
    virtual engine::hDBICur OpenCursor();
    bool UsesView() const override;
    void BuildView(std::vector<TBookmark>& View) override;
    bool GetCanModify() const override;
    bool IsFieldIndexed(const TField* Field) const override;
    // A new record of a detail carries the master's values in its link fields.
    void InternalInitRecord(TRecordBuffer& Buffer) override;

private:
    friend class TMasterDataLink;
    friend class TIndexDefs;
    const char* DriverType() const;
    bool MasterActive() const;
    void MasterChanged();
    // The detail's fields that hold the master's values: the leading IndexFieldNames, or else the
    // fields named as MasterFields.
    std::vector<String> LinkFieldNames() const;
    // Sets the order and notifies; the cursor changes first, so a bad index changes nothing.
    void ChangeOrder(const String& IndexName, const String& FieldNames);
    // Puts Cursor in the order IndexName or FieldNames ask for, through an index where one gives it.
    void SwitchOrder(engine::hDBICur Cursor, const String& IndexName, const String& FieldNames);
    // Limits Cursor to the master record's details when its index leads with the link fields.
    void ApplyRange(engine::hDBICur Cursor);
    // Runs Action with the table's database open and, while closed, the table opened briefly.
    void WithCursor(const std::function<void(engine::hDBIDb Db, engine::hDBICur Cursor)>& Action);

    String FTableName;
    TTableType FTableType = ttDefault;
    bool FExclusive = false;
    bool FReadOnly = false;
    String FIndexName;
    String FIndexFieldNames;
    TIndexDefs FIndexDefs;
    String FMasterFields;
    TMasterDataLink FMasterLink;
    // While open: whether the cursor's own order is the one asked for (no sorting view), the key
    // fields of its index, and whether a master's range limits it.
    bool FInIndexOrder = true;
    std::vector<String> FKeyFields;
    bool FRanged = false;
};

} // namespace fw

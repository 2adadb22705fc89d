/*
 * Opens a table in the engine and keeps the records it shows in step with a chosen order and a
 * master record. CreateHandle opens the cursor, SwitchOrder selects an index and ApplyRange then
 * narrows the cursor to the master's values. Where no index serves, UsesView reports it and
 * BuildView scans, filters and sorts the records in memory. FInIndexOrder, FRanged and FKeyFields
 * record which way is in use; SwitchOrder resets them, so ApplyRange must always follow it.
 * Operations on the table itself go through the open cursor when there is one and by table name
 * otherwise.
 */
#include "framework/data/table.h"

#include "engine/record.h"
#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/data/session.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>

namespace fw {

using namespace engine;

namespace {

// The properties are read first for the field count, since DbiGetFieldDescs is given a buffer but
// no length.
std::vector<FLDDesc> CursorFields(hDBICur Cursor) {
    CURProps Props;
    Check(DbiGetCursorProps(Cursor, Props));
    std::vector<FLDDesc> Fields(Props.iFields);
    Check(DbiGetFieldDescs(Cursor, Fields.data()));
    return Fields;
}

// The names of an index's key fields; none for an expression index.
std::vector<String> IndexKeyFields(const IDXDesc& Desc, const std::vector<FLDDesc>& Fields) {
    std::vector<String> Names;
    for (std::uint16_t I = 0; I < Desc.iFldsInKey && !Desc.bExpIdx; ++I) {
        std::size_t Number = Desc.aiKeyFld[I];
        // Field numbers start at 1, so number 3 is Fields[2]. One number out of range gives up the
        // whole key, so that a partial key cannot pass for the full one.
        if (Number < 1 || Number > Fields.size()) return {};
        Names.push_back(Fields[Number - 1].szName);
    }
    return Names;
}

// Whether Fields are the first fields of Key, in order, whatever their case.
bool LeadsKey(const std::vector<String>& Fields, const std::vector<String>& Key) {
    // With the key Customer;Date, "customer" and "Customer;Date" lead it, but "Date" does not. An
    // empty list leads nothing, so having no fields never selects an index.
    if (Fields.empty() || Fields.size() > Key.size()) return false;
    for (std::size_t I = 0; I < Fields.size(); ++I)
        if (!SameText(Fields[I], Key[I])) return false;
    return true;
}

// The index whose order is the sort by FieldNames ("" for a keyed Paradox table's primary key),
// or none: a descending, case-folding or conditional index orders or holds the records otherwise.
std::optional<String> IndexForFields(hDBICur Cursor, const String& FieldNames) {
    CURProps Props;
    Check(DbiGetCursorProps(Cursor, Props));
    std::vector<IDXDesc> Descs(Props.iIndexes);
    // A table without indexes skips the call, as there is no buffer to fill.
    if (!Descs.empty()) Check(DbiGetIndexDescs(Cursor, Descs.data()));
    std::vector<FLDDesc> Fields = CursorFields(Cursor);
    std::vector<String> Wanted = SplitFieldNames(FieldNames);
    // The first index that fits is taken, even if its key is longer: a sort by Customer can use an
    // index on Customer;Date. The tag name is preferred, and the plain name serves when there is
    // no tag.
    for (const IDXDesc& Desc : Descs)
        if (!Desc.bDescending && !Desc.bCaseInsensitive && !Desc.bSubset &&
            LeadsKey(Wanted, IndexKeyFields(Desc, Fields)))
            return String(Desc.szTagName[0] ? Desc.szTagName : Desc.szName);
    return std::nullopt;
}

} // namespace

// ---- master link -------------------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TMasterDataLink)

void TMasterDataLink::ActiveChanged() {
    // Covers the master opening, closing or being exchanged. A closed detail table ignores it and
    // reads the master when it opens.
    FTable->MasterChanged();
}

void TMasterDataLink::RecordChanged(TField* Field) {
    // A change typed into the master's key shows up once it is posted, not keystroke by keystroke.
    if (!Field && DataSet() && !InEditMode(DataSet()->State())) FTable->MasterChanged();
}

// Passes the request on to the detail table, so that an edit under way there is settled as well; a
// closed table has none.
void TMasterDataLink::CheckBrowseMode() {
    if (FTable->Active()) FTable->CheckBrowseMode();
}

// ---- the table ---------------------------------------------------------------------------------------

TTable::TTable(TComponent* AOwner) : TDBDataSet(AOwner), FIndexDefs(this), FMasterLink(this) {}

void TTable::Destroy() {
    // Unlinks from the master first, so the link cannot call back into a table that is partly
    // destroyed.
    FMasterLink.SetDataSource(nullptr);
    inherited::Destroy();
}

void TTable::Published(TPublisher<TTable>& P) {
    P.String("TableName", &TTable::TableName, &TTable::SetTableName, "");
    P.Enum("TableType", &TTable::TableType, &TTable::SetTableType, ttDefault);
    P.Bool("Exclusive", &TTable::Exclusive, &TTable::SetExclusive, false);
    P.Bool("ReadOnly", &TTable::ReadOnly, &TTable::SetReadOnly, false);
    P.String("IndexName", &TTable::IndexName, &TTable::SetIndexName, "");
    P.String("IndexFieldNames", &TTable::IndexFieldNames, &TTable::SetIndexFieldNames, "");
    P.Component("MasterSource", &TTable::MasterSource, &TTable::SetMasterSource);
    P.String("MasterFields", &TTable::MasterFields, &TTable::SetMasterFields, "");
}

FW_IMPLEMENT_CLASS(TTable)

void TTable::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // SetMasterSource asked for this notice. Without it the link would keep a pointer to a
    // destroyed data source.
    if (Operation == opRemove && AComponent == FMasterLink.DataSource()) FMasterLink.SetDataSource(nullptr);
}

void TTable::SetTableName(const String& Value) {
    if (Value == FTableName) return;
    CheckInactive();
    FTableName = Value;
    // The definitions describe the indexes of the previous table. They are kept when the same name
    // is set again.
    FIndexDefs.Clear();
}

void TTable::SetTableType(TTableType Value) {
    // Checked without comparing values, so even setting the current type raises on an open table;
    // Exclusive and ReadOnly behave the same way.
    CheckInactive();
    FTableType = Value;
}

void TTable::SetExclusive(bool Value) {
    CheckInactive();
    FExclusive = Value;
}

void TTable::SetReadOnly(bool Value) {
    CheckInactive();
    FReadOnly = Value;
}

// Null for ttDefault, which leaves the driver unnamed in the engine calls that take this.
const char* TTable::DriverType() const {
    switch (FTableType) {
    case ttParadox:
        return szPARADOX;
    case ttDBase:
        return szDBASE;
    default:
        return nullptr;
    }
}

hDBICur TTable::OpenCursor() {
    hDBIDb Db = OpenDatabase();
    hDBICur Cursor = 0;
    Check(DbiOpenTable(Db, FTableName.c_str(), DriverType(), nullptr, nullptr, 0,
                       FReadOnly ? dbiREADONLY : dbiREADWRITE, FExclusive ? dbiOPENEXCL : dbiOPENSHARED,
                       Cursor));
    return Cursor;
}

hDBICur TTable::CreateHandle() {
    if (FTableName.empty()) DatabaseError("Missing TableName property");
    // From here on the cursor belongs to this method until it is returned. The caller never sees
    // it if the order or range fails, so the handler has to release it.
    hDBICur Cursor = OpenCursor();
    try {
        // The order comes before the range, because ApplyRange compares the link fields with the
        // key that SwitchOrder has just stored.
        SwitchOrder(Cursor, FIndexName, FIndexFieldNames);
        ApplyRange(Cursor);
    } catch (...) {
        ReleaseCursor(Cursor);
        throw;
    }
    return Cursor;
}

bool TTable::GetCanModify() const {
    return !FReadOnly && TBDEDataSet::GetCanModify();
}

// Lends Action the table's own cursor when open, and otherwise a read-only one that is closed
// afterwards. Action must not keep the cursor or close it.
void TTable::WithCursor(const std::function<void(hDBIDb Db, hDBICur Cursor)>& Action) {
    if (Active()) {
        Action(DBHandle(), CursorHandle());
        return;
    }
    TSession* Owner = DBSession();
    TDatabase* Database = Owner->OpenDatabase(DatabaseName());
    // Stays 0 until the table is open, which tells the handler whether there is a cursor to close.
    // On both ways out the cursor goes before the database it was opened in, and the database's
    // use count is given back.
    hDBICur Cursor = 0;
    try {
        Check(DbiOpenTable(Database->Handle(), FTableName.c_str(), DriverType(), nullptr, nullptr, 0,
                           dbiREADONLY, FExclusive ? dbiOPENEXCL : dbiOPENSHARED, Cursor));
        Action(Database->Handle(), Cursor);
    } catch (...) {
        if (Cursor) DbiCloseCursor(Cursor);
        Owner->CloseDatabase(Database);
        throw;
    }
    DbiCloseCursor(Cursor);
    Owner->CloseDatabase(Database);
}

// ---- order -------------------------------------------------------------------------------------------

void TTable::SetIndexName(const String& Value) {
    // Also looks at the field names: while they set the order the index name is empty, and
    // assigning "" must still end the sort by fields.
    if (Value == FIndexName && FIndexFieldNames.empty()) return;
    ChangeOrder(Value, String());
}

void TTable::SetIndexFieldNames(const String& Value) {
    if (Value == FIndexFieldNames) return;
    // Naming fields drops the index name, so at most one of the two properties is set at a time.
    ChangeOrder(Value.empty() ? FIndexName : String(), Value);
}

void TTable::ChangeOrder(const String& IndexName, const String& FieldNames) {
    if (Active()) {
        CheckBrowseMode();
        // The list itself is not used; a field name that the call rejects stops the change before
        // the cursor or the properties are touched.
        GetFieldList(FieldNames);
        SwitchOrder(CursorHandle(), IndexName, FieldNames);
    }
    // Stored after the switch, so a failed switch leaves the old names. On a closed table storing
    // them is all there is to do, and CreateHandle applies them later.
    FIndexName = IndexName;
    FIndexFieldNames = FieldNames;
    if (!Active()) return;
    // The switch has dropped any range, and LinkFieldNames reads the field names just stored, so
    // the range can only be set again now.
    ApplyRange(CursorHandle());
    ViewChanged();
}

void TTable::SwitchOrder(hDBICur Cursor, const String& IndexName, const String& FieldNames) {
    // An empty index name and no index at all differ here: the first is a valid order, the second
    // means that no index sorts by these fields. For "City" without a fitting index the cursor
    // goes to its default order, FInIndexOrder becomes false and a view does the sorting.
    std::optional<String> Index =
        FieldNames.empty() ? std::optional<String>(IndexName) : IndexForFields(Cursor, FieldNames);
    String Name = Index.value_or(String());
    if (DBIResult Code = DbiSwitchToIndex(Cursor, Name.empty() ? nullptr : Name.c_str(), nullptr, 0, true))
        throw EDBEngineError(Code, "Index '" + Name + "'");
    FInIndexOrder = Index.has_value();
    FRanged = false; // a switch drops the range
    IDXDesc Current;
    // Cleared before the new key is read, so that if the engine gives no current index the old key
    // does not linger. An expression index leaves it empty too, which keeps ApplyRange from using
    // it.
    FKeyFields.clear();
    if (DbiGetIndexDesc(Cursor, 0, Current) == DBIERR_NONE)
        FKeyFields = IndexKeyFields(Current, CursorFields(Cursor));
}

void TTable::GetIndexNames(TStrings* List) {
    FIndexDefs.Update();
    List->Clear();
    // Entries without a name are left out, as a keyed Paradox table's primary key can be.
    for (Integer I = 0; I < FIndexDefs.Count(); ++I)
        if (!FIndexDefs.Items(I).Name.empty()) List->Add(FIndexDefs.Items(I).Name);
}

Integer TTable::KeySize() const {
    CURProps Props;
    // Zero when the table is closed or the engine cannot answer, rather than an error.
    return Active() && DbiGetCursorProps(CursorHandle(), Props) == DBIERR_NONE ? Props.iKeySize : 0;
}

bool TTable::ExpIndex() const {
    IDXDesc Current;
    return Active() && DbiGetIndexDesc(CursorHandle(), 0, Current) == DBIERR_NONE && Current.bExpIdx;
}

bool TTable::IsFieldIndexed(const TField* Field) const {
    // Sorted by a view, the fields sorted by are the key of the order shown.
    const std::vector<String> Keys = FInIndexOrder ? FKeyFields : SplitFieldNames(FIndexFieldNames);
    return std::any_of(Keys.begin(), Keys.end(),
                       [Field](const String& Name) { return SameText(Name, Field->FieldName()); });
}

// ---- master and detail -------------------------------------------------------------------------------

void TTable::SetMasterSource(TDataSource* Value) {
    // A table that followed itself would set off MasterChanged by its own moves.
    if (Value && Value->DataSet() == this) DatabaseError("Circular datalinks are not allowed");
    FMasterLink.SetDataSource(Value);
    // Asks to be told when the data source is destroyed, which Notification then handles.
    if (Value) Value->FreeNotification(this);
    MasterChanged();
}

void TTable::SetMasterFields(const String& Value) {
    if (Value == FMasterFields) return;
    FMasterFields = Value;
    MasterChanged();
}

bool TTable::MasterActive() const {
    // A source without MasterFields does not count as a link: the table then shows all its
    // records.
    return FMasterLink.Active() && !FMasterFields.empty();
}

void TTable::MasterChanged() {
    // Nothing is lost on a closed table, because CreateHandle applies the range when it opens.
    if (!Active()) return;
    CheckBrowseMode();
    ApplyRange(CursorHandle());
    ViewChanged();
}

// Pairs detail fields with master fields by position. For MasterFields "CustNo", sorting by
// "Customer;Date" links Customer to CustNo. With fewer sort fields than master fields, as when an
// index name is used, the detail fields are taken to have the master's names.
std::vector<String> TTable::LinkFieldNames() const {
    std::vector<String> Masters = SplitFieldNames(FMasterFields);
    std::vector<String> Sorted = SplitFieldNames(FIndexFieldNames);
    if (Sorted.size() < Masters.size()) return Masters;
    Sorted.resize(Masters.size());
    return Sorted;
}

void TTable::ApplyRange(hDBICur Cursor) {
    // A range can only be set on the leading fields of the current key. Failing that, an earlier
    // range is lifted and, if a master is active, UsesView turns to the view.
    if (!MasterActive() || !FInIndexOrder || !LeadsKey(LinkFieldNames(), FKeyFields)) {
        if (FRanged) Check(DbiResetRange(Cursor));
        FRanged = false;
        return;
    }
    std::vector<TValue> Values;
    for (TField* Master : FMasterLink.DataSet()->GetFieldList(FMasterFields))
        Values.push_back(Master->Value());
    // No master record, or one with a link value missing, has no details: not those of null keys.
    bool Empty = std::any_of(Values.begin(), Values.end(), [](const TValue& V) { return V.IsNull(); });
    // The same values are both ends of the range. For customer 1221 both ends are included,
    // leaving just that customer's records; with a null among the values both ends are excluded
    // and nothing is left.
    Check(DbiSetRangeValues(Cursor, Values, !Empty, Values, !Empty, false));
    FRanged = true;
}

// True when sort fields have no index to serve them, or when a master is active but the range
// could not be set. BuildView handles both at once.
bool TTable::UsesView() const {
    return (!FIndexFieldNames.empty() && !FInIndexOrder) || (MasterActive() && !FRanged);
}

bool TTable::IsSequenced() {
    // A range rules this out whatever the base class would answer.
    return !FRanged && inherited::IsSequenced();
}

void TTable::InternalInitRecord(TRecordBuffer& Buffer) {
    inherited::InternalInitRecord(Buffer);
    if (!MasterActive()) return;
    // A new detail record starts with the master's link values, so that it belongs to the records
    // being shown.
    std::vector<TField*> Masters = FMasterLink.DataSet()->GetFieldList(FMasterFields);
    std::vector<String> Links = LinkFieldNames();
    for (std::size_t I = 0; I < Masters.size() && I < Links.size(); ++I) {
        // Link fields that the dataset lacks are passed over, and so are those not of kind fkData,
        // since the value is written straight into the record's data.
        TField* Detail = FindField(Links[I]);
        // A value the field cannot hold stays unset, for the user to type.
        if (Detail && Detail->FieldKind() == fkData)
            SetField(FieldDesc(Detail), Buffer.Data.data(), Masters[I]->Value());
    }
}

void TTable::BuildView(std::vector<TBookmark>& View) {
    const std::vector<FLDDesc>& Descs = FieldDescs();
    // Turns a field name into a position in Descs, counted from 0. An unknown name raises before
    // the scan starts.
    auto Column = [&Descs](const String& Name) {
        for (std::size_t I = 0; I < Descs.size(); ++I)
            if (SameText(Descs[I].szName, Name)) return I;
        DatabaseError("Field '" + Name + "' not found");
    };
    auto Columns = [&Column](const std::vector<String>& Names) {
        std::vector<std::size_t> List;
        for (const String& Name : Names) List.push_back(Column(Name));
        return List;
    };
    std::vector<std::size_t> SortColumns = Columns(SplitFieldNames(FIndexFieldNames));
    std::vector<std::size_t> RangeColumns;
    std::vector<TValue> RangeValues;
    if (MasterActive()) {
        RangeColumns = Columns(LinkFieldNames());
        for (TField* Master : FMasterLink.DataSet()->GetFieldList(FMasterFields))
            RangeValues.push_back(Master->Value());
        // Without a master record there are no details, so View is left without entries.
        if (FMasterLink.DataSet()->IsEmpty()) return;
    }
    struct TEntry {
        std::vector<TValue> Keys;
        TBookmark Bookmark;
    };
    std::vector<TEntry> Entries;
    ScanRecords([&](const std::vector<Byte>& Record, const TBookmark& Bookmark) {
        for (std::size_t I = 0; I < RangeColumns.size(); ++I) {
            TValue Value = GetField(Descs[RangeColumns[I]], Record.data());
            // Comparable is asked first so that Compare is not given values it cannot order. A
            // record is dropped at the first link field that differs; without a master there are
            // no range columns and each record passes.
            if (!Comparable(Value, RangeValues[I]) || Compare(Value, RangeValues[I]) != 0) return;
        }
        // Only the sort values and the bookmark are kept, not the record, which limits the memory
        // a large table takes.
        TEntry& Entry = Entries.emplace_back();
        for (std::size_t C : SortColumns) Entry.Keys.push_back(GetField(Descs[C], Record.data()));
        Entry.Bookmark = Bookmark;
    });
    // The first differing key decides: Oslo, 2 comes before Oslo, 5. Records with equal keys stay
    // in scan order, and so does the whole list when there are no sort fields and the view is only
    // there to filter.
    std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& A, const TEntry& B) {
        for (std::size_t I = 0; I < A.Keys.size(); ++I)
            if (int C = Compare(A.Keys[I], B.Keys[I])) return C < 0;
        return false;
    });
    View.reserve(Entries.size());
    for (TEntry& Entry : Entries) View.push_back(std::move(Entry.Bookmark));
}

// ---- table operations --------------------------------------------------------------------------------

void TTable::AddIndex(const String& Name, const String& Fields, TIndexOptions Options) {
    IDXDesc Desc;
    // The name goes into both the tag and the plain name, either of which IndexForFields may later
    // return.
    std::snprintf(Desc.szTagName, sizeof Desc.szTagName, "%s", Name.c_str());
    std::snprintf(Desc.szName, sizeof Desc.szName, "%s", Name.c_str());
    Desc.bPrimary = Options.Contains(ixPrimary);
    // A primary key is unique even if the caller did not ask for ixUnique.
    Desc.bUnique = Options.Contains(ixUnique) || Desc.bPrimary;
    Desc.bDescending = Options.Contains(ixDescending);
    Desc.bCaseInsensitive = Options.Contains(ixCaseInsensitive);
    Desc.bExpIdx = Options.Contains(ixExpression);
    Desc.bMaintained = true;
    if (Desc.bExpIdx) {
        // Refused here because the copy below would cut a longer expression short and leave a
        // different one.
        if (Fields.size() > std::size_t(DBIMAXKEYEXPLEN)) DatabaseError("Index expression too long");
        std::snprintf(Desc.szKeyExp, sizeof Desc.szKeyExp, "%s", Fields.c_str());
    } else {
        // The key is stored as field numbers, so the names have to be looked up in the table.
        // WithCursor makes this work on a closed table as well.
        WithCursor([&](hDBIDb, hDBICur Cursor) {
            std::vector<FLDDesc> Descs = CursorFields(Cursor);
            for (const String& FieldName : SplitFieldNames(Fields)) {
                auto Found = std::find_if(Descs.begin(), Descs.end(),
                                          [&](const FLDDesc& D) { return SameText(D.szName, FieldName); });
                if (Found == Descs.end()) DatabaseError("Field '" + FieldName + "' not found");
                // Must come before the store: aiKeyFld has no room beyond DBIMAXFLDSINKEY entries.
                if (Desc.iFldsInKey == DBIMAXFLDSINKEY) DatabaseError("Too many fields in the index key");
                Desc.aiKeyFld[Desc.iFldsInKey++] = Found->iFldNum;
            }
        });
    }
    // An open table names itself by its cursor and passes no table name; a closed one is found by
    // name on its database.
    if (Active()) {
        CheckBrowseMode();
        Check(DbiAddIndex(DBHandle(), CursorHandle(), nullptr, nullptr, Desc, nullptr));
        // The new index may give the order a view sorts by now.
        if (!FInIndexOrder) ChangeOrder(FIndexName, FIndexFieldNames);
    } else {
        CheckOnDatabase(
            [&](hDBIDb Db) { return DbiAddIndex(Db, 0, FTableName.c_str(), DriverType(), Desc, nullptr); });
    }
    // Emptied because they no longer match the table; GetIndexNames updates them before use.
    FIndexDefs.Clear();
}

// If the deleted index is the one in IndexName, that property becomes empty and the default order
// returns. A sort by fields is matched against the remaining indexes again and falls back to a
// view when none fits.
void TTable::DeleteIndex(const String& Name) {
    if (Active()) {
        CheckBrowseMode();
        Check(DbiDeleteIndex(DBHandle(), CursorHandle(), nullptr, nullptr, Name.c_str(), nullptr, 0));
        // The order or range may have stood on the index.
        ChangeOrder(SameText(FIndexName, Name) ? String() : FIndexName, FIndexFieldNames);
    } else {
        CheckOnDatabase([&](hDBIDb Db) {
            return DbiDeleteIndex(Db, 0, FTableName.c_str(), DriverType(), Name.c_str(), nullptr, 0);
        });
    }
    FIndexDefs.Clear();
}

void TTable::EmptyTable() {
    if (Active()) {
        CheckBrowseMode();
        Check(DbiEmptyTable(DBHandle(), CursorHandle(), nullptr, nullptr));
        // The records shown are gone, so what is displayed is brought up to date before First
        // moves the position.
        ViewChanged();
        First();
        return;
    }
    CheckOnDatabase([&](hDBIDb Db) { return DbiEmptyTable(Db, 0, FTableName.c_str(), DriverType()); });
}

namespace {

// Describes a field in the engine's logical types. Several kinds share one type and differ by
// subtype: an autoincrement field is a 32-bit integer, currency a float, and memos and graphics
// are blobs. Only strings, bytes and BCD carry a size in the units.
FLDDesc LogicalField(const TFieldDef& Def) {
    FLDDesc Desc;
    std::snprintf(Desc.szName, sizeof Desc.szName, "%s", Def.Name.c_str());
    switch (Def.DataType) {
    case ftString:
        Desc.iFldType = fldZSTRING, Desc.iUnits1 = std::int16_t(Def.Size);
        break;
    case ftSmallint:
        Desc.iFldType = fldINT16;
        break;
    case ftInteger:
        Desc.iFldType = fldINT32;
        break;
    case ftWord:
        Desc.iFldType = fldUINT16;
        break;
    case ftAutoInc:
        Desc.iFldType = fldINT32, Desc.iSubType = fldstAUTOINC;
        break;
    case ftBoolean:
        Desc.iFldType = fldBOOL;
        break;
    case ftFloat:
        Desc.iFldType = fldFLOAT;
        break;
    case ftCurrency:
        Desc.iFldType = fldFLOAT, Desc.iSubType = fldstMONEY;
        break;
    case ftBCD:
        // For BCD the first unit is the number of digits and the second the decimals. A precision
        // of 0 stands for 20, so Precision 0 with Size 4 gives 20 digits, 4 of them decimals.
        Desc.iFldType = fldBCD, Desc.iUnits1 = std::int16_t(Def.Precision ? Def.Precision : 20),
        Desc.iUnits2 = std::int16_t(Def.Size);
        break;
    case ftDate:
        Desc.iFldType = fldDATE;
        break;
    case ftTime:
        Desc.iFldType = fldTIME;
        break;
    case ftDateTime:
        Desc.iFldType = fldTIMESTAMP;
        break;
    case ftBytes:
        Desc.iFldType = fldBYTES, Desc.iUnits1 = std::int16_t(Def.Size);
        break;
    case ftMemo:
        Desc.iFldType = fldBLOB, Desc.iSubType = fldstMEMO;
        break;
    case ftFmtMemo:
        Desc.iFldType = fldBLOB, Desc.iSubType = fldstFMTMEMO;
        break;
    case ftGraphic:
        Desc.iFldType = fldBLOB, Desc.iSubType = fldstGRAPHIC;
        break;
    case ftParadoxOle:
    case ftDBaseOle:
        Desc.iFldType = fldBLOB, Desc.iSubType = fldstOLEOBJ;
        break;
    case ftBlob:
    case ftTypedBinary:
        Desc.iFldType = fldBLOB, Desc.iSubType = fldstBINARY;
        break;
    default:
        // Raises instead of returning a description without a type.
        DatabaseError("Field '" + Def.Name + "' is of a type tables cannot hold");
    }
    return Desc;
}

} // namespace

void TTable::CreateTable() {
    CheckInactive();
    if (FTableName.empty()) DatabaseError("Missing TableName property");
    std::vector<FLDDesc> Fields;
    // All fields are translated before the engine is called, so an unsupported type raises without
    // touching the disk.
    for (Integer I = 0; I < FieldDefs()->Count(); ++I) Fields.push_back(LogicalField(FieldDefs()->Items(I)));
    CRTblDesc Desc;
    std::snprintf(Desc.szTblName, sizeof Desc.szTblName, "%s", FTableName.c_str());
    // With ttDefault the type is not filled in.
    if (const char* Type = DriverType()) std::snprintf(Desc.szTblType, sizeof Desc.szTblType, "%s", Type);
    Desc.iFldCount = static_cast<std::uint16_t>(Fields.size());
    // Desc only points at the descriptors, so Fields must stay alive and unchanged until the table
    // is created.
    Desc.pfldDesc = Fields.data();
    for (Integer I = 0; I < FIndexDefs.Count(); ++I)
        if (FIndexDefs.Items(I).Options.Contains(ixPrimary)) {
            String Keys = FIndexDefs.Items(I).Fields;
            // Names are separated by semicolons, so "OrderNo;ItemNo" has one separator and gives 2
            // key fields. Only the number is passed on, not the names.
            Desc.iKeyFldCount = static_cast<std::uint16_t>(std::count(Keys.begin(), Keys.end(), ';') + 1);
        }
    // In the Borland Database Engine's call of this name, true allows an existing table to be
    // overwritten.
    CheckOnDatabase([&](hDBIDb Db) { return DbiCreateTable(Db, true, Desc); });
}

void TTable::DeleteTable() {
    // An open cursor would hold the table, so it must be closed first; the engine then finds it by
    // name and driver type.
    CheckInactive();
    CheckOnDatabase([&](hDBIDb Db) { return DbiDeleteTable(Db, FTableName.c_str(), DriverType()); });
}

} // namespace fw

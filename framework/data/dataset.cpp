/*
 * Runs an open table as a sliding window of record buffers over a cursor that the Internal*
 * methods and GetRecord move. FBuffers has FBufferCount + 1 entries: the first FRecordCount are
 * the window, and the one after them is the spare that the next read fills. FActiveRecord is the
 * index of the record shown, FCurrentRecord that of the buffer the cursor stands on, or -1 when it
 * stands on none. Navigation and editing first end a pending edit, then rebuild or shift the
 * window, and last send a DataEvent through the data sources. Field reads pick their buffer in
 * ValueBuffer, which lets scans and calculations borrow the fields.
 */
#include "framework/data/dataset.h"

#include "framework/core/class_impl.h"
#include "framework/core/strings.h"
#include "framework/core/sysutils.h"
#include "framework/data/attached.h"
#include "framework/data/blob_stream.h"
#include "framework/data/data_link.h"

#include <algorithm>

namespace fw {

// ---- life -------------------------------------------------------------------------------------------

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet() = default;

// An open dataset is closed here without BeforeClose and AfterClose. The sources are detached
// before the fields go, so links have let go of their fields by then; the loop relies on
// SetDataSet(nullptr) taking the source out of FDataSources.
void TDataSet::Destroy() {
    if (Active()) {
        if (InEditMode(FState)) Cancel();
        SetState(dsInactive);
        InternalClose();
    }
    while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
    DestroyFields();
    inherited::Destroy();
}

void TDataSet::Published(TPublisher<TDataSet>& P) {
    P.Bool("Active", &TDataSet::Active, &TDataSet::SetActive, false);
    P.Bool("AutoCalcFields", &TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields, true);
    P.String("Filter", &TDataSet::Filter, &TDataSet::SetFilter, "");
    P.Bool("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered, false);
    P.Set("FilterOptions", &TDataSet::FilterOptions, &TDataSet::SetFilterOptions, TFilterOptions{});
    P.Bool("CachedUpdates", &TDataSet::CachedUpdates, &TDataSet::SetCachedUpdates, false);
    P.Enum("UpdateMode", &TDataSet::UpdateMode, &TDataSet::SetUpdateMode, upWhereAll);
    P.Event("BeforeOpen", &TDataSet::BeforeOpen);
    P.Event("AfterOpen", &TDataSet::AfterOpen);
    P.Event("BeforeClose", &TDataSet::BeforeClose);
    P.Event("AfterClose", &TDataSet::AfterClose);
    P.Event("BeforeInsert", &TDataSet::BeforeInsert);
    P.Event("AfterInsert", &TDataSet::AfterInsert);
    P.Event("BeforeEdit", &TDataSet::BeforeEdit);
    P.Event("AfterEdit", &TDataSet::AfterEdit);
    P.Event("BeforePost", &TDataSet::BeforePost);
    P.Event("AfterPost", &TDataSet::AfterPost);
    P.Event("BeforeCancel", &TDataSet::BeforeCancel);
    P.Event("AfterCancel", &TDataSet::AfterCancel);
    P.Event("BeforeDelete", &TDataSet::BeforeDelete);
    P.Event("AfterDelete", &TDataSet::AfterDelete);
    P.Event("BeforeScroll", &TDataSet::BeforeScroll);
    P.Event("AfterScroll", &TDataSet::AfterScroll);
    P.Event("OnNewRecord", &TDataSet::OnNewRecord);
    P.Event("OnCalcFields", &TDataSet::OnCalcFields);
    P.Event("OnFilterRecord", &TDataSet::OnFilterRecord);
}

FW_IMPLEMENT_CLASS(TDataSet)

namespace {

void Fire(const TDataSetNotifyEvent& Event, TDataSet* DataSet) {
    if (Event) Event(DataSet);
}

} // namespace

// A lookup field may point at another dataset. Clearing that pointer when the component is removed
// makes CalculateFields skip the field instead of following a dead pointer.
void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    for (TField* Field : FFields)
        if (Field->LookupDataSet() == AComponent) Field->SetLookupDataSet(nullptr);
}

void TDataSet::CheckActive() const {
    if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
    if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
}

// ---- open and close --------------------------------------------------------------------------------

void TDataSet::Loaded() {
    inherited::Loaded();
    // SetActive only records the wish while the component is being read; the real open waits until
    // loading is done, when the other properties have their values.
    if (FStreamedActive) {
        FStreamedActive = false;
        Open();
    }
}

void TDataSet::SetActive(bool Value) {
    if (ComponentState().Contains(csLoading)) {
        FStreamedActive = Value;
        return;
    }
    if (Value == Active()) return;
    if (Value) {
        Fire(BeforeOpen, this);
        OpenCursor();
        // The state changes after OpenCursor has returned, so an open that raises leaves the
        // dataset inactive and AfterOpen unfired.
        SetState(dsBrowse);
        Fire(AfterOpen, this);
        Fire(AfterScroll, this);
    } else {
        Fire(BeforeClose, this);
        // Closing discards a pending edit, it does not post it. A caller that wants the values
        // kept must call Post or CheckBrowseMode first.
        if (InEditMode(FState)) {
            FEditedBlobs.clear();
            if (FState == dsEdit) InternalCancel();
        }
        // Listeners learn of the inactive state before InternalClose and before the buffers are
        // freed, so none of them is told to redraw from a window that is gone.
        SetState(dsInactive);
        InternalClose();
        FBuffers.clear();
        FBufferCount = FRecordCount = FActiveRecord = 0;
        FCurrentRecord = -1;
        FBOF = FEOF = true;
        // Fields that OpenCursor created from the definitions live for one opening; fields that
        // existed before it stay.
        if (FDefaultFields) DestroyFields();
        Fire(AfterClose, this);
    }
}

// InternalOpen stands outside the try because a failure there leaves nothing to close. From then
// on any failure closes the cursor again, removes the created fields and passes the exception on.
void TDataSet::OpenCursor() {
    InternalOpen();
    try {
        FFieldDefs.Clear();
        InternalInitFieldDefs();
        FDefaultFields = FFields.empty();
        if (FDefaultFields) CreateFields();
        BindFields();
        // The record size and the calculated slots from BindFields must be known before
        // UpdateBufferCount, which sizes the buffers by them.
        FRecordSize = GetRecordSize();
        // One spare with a count of 0 satisfies the rule of FBufferCount + 1 buffers. The 0 also
        // makes SetBufferCount do its work, since the wanted count is at least 1.
        FBufferCount = 0;
        FBuffers.clear();
        FBuffers.push_back(std::make_unique<TRecordBuffer>());
        ClearBuffers();
        InternalFirst();
        UpdateBufferCount();
        // Reading the first record cleared both end flags, so the start is marked afterwards. On
        // an empty table nothing was read and FEOF is still true as well.
        FBOF = true;
    } catch (...) {
        InternalClose();
        if (FDefaultFields) DestroyFields();
        throw;
    }
}

void TDataSet::CreateFields() {
    for (Integer I = 0; I < FFieldDefs.Count(); ++I) FFieldDefs.Items(I).CreateField(this)->SetDataSet(this);
}

void TDataSet::DestroyFields() {
    // The dataset frees the fields it owns and merely detaches the others. Both branches must take
    // the field out of FFields, or the loop would not end.
    while (!FFields.empty()) {
        TField* Field = FFields.back();
        if (Field->Owner() == this)
            Field->Free();
        else
            Field->SetDataSet(nullptr);
    }
}

// Gives a data field the number of its definition and raises if there is none. Other fields get
// negative numbers that encode their place in a buffer's Calc: the first gets -1 and slot 0, the
// second -2 and slot 1, by the formula -FieldNo - 1 used wherever Calc is indexed.
void TDataSet::BindFields() {
    FCalcSlots = 0;
    for (TField* Field : FFields) {
        if (Field->FieldKind() == fkData) {
            const TFieldDef* Def = FFieldDefs.Find(Field->FieldName());
            if (!Def) DatabaseError("Field '" + Field->FieldName() + "' not found");
            Field->SetFieldNo(Def->FieldNo);
        } else {
            Field->SetFieldNo(-(++FCalcSlots));
        }
    }
}

// ---- state ------------------------------------------------------------------------------------------

void TDataSet::SetState(TDataSetState Value) {
    // FModified describes one stay in a state, so a real change resets it. Setting the state
    // already held changes nothing and sends nothing.
    if (FState == Value) return;
    FState = Value;
    FModified = false;
    DataEvent(deUpdateState, 0);
}

void TDataSet::DataEvent(TDataEvent Event, std::intptr_t Info) {
    // This part runs before the disabled check, so the modified flag and the calculated fields
    // stay right while controls are disabled. For deFieldChange, Info is the TField pointer.
    if (Event == deFieldChange) {
        auto* Field = reinterpret_cast<TField*>(Info);
        if (Field->FieldKind() == fkData && FState != dsCalcFields) {
            FModified = true;
            if (FAutoCalcFields && FCalcSlots > 0) CalculateFields(*FBuffers[FActiveRecord]);
        }
    }
    // Swallowed events are not queued. A layout change or a close merely raises the single
    // catch-up event to deLayoutChange, because the fields may be different ones afterwards.
    if (FDisableCount > 0) {
        if (Event == deLayoutChange || (Event == deUpdateState && FState == dsInactive))
            FEnableEvent = deLayoutChange;
        return;
    }
    ForEachAttached(FDataSources, [&](TDataSource* Source) { Source->DataEvent(Event, Info); });
}

void TDataSet::DisableControls() {
    // Calls nest; just the outermost one records the state to compare with and resets the catch-up
    // event.
    if (FDisableCount++ == 0) {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
    }
}

// A surplus call is ignored, and inner calls only count down. Example: disabled in dsBrowse, then
// closed and reopened, the state is equal again, so no state event goes out, but the close left
// deLayoutChange to be sent. If the dataset was closed at either end, the state event alone is
// enough.
void TDataSet::EnableControls() {
    if (FDisableCount == 0 || --FDisableCount > 0) return;
    if (FDisableState != FState) DataEvent(deUpdateState, 0);
    if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent, 0);
}

// ---- the buffer window -----------------------------------------------------------------------------

void TDataSet::AddDataSource(TDataSource* Source) {
    FDataSources.push_back(Source);
    UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* Source) {
    std::erase(FDataSources, Source);
    UpdateBufferCount();
}

// The window must satisfy the greediest link: with links wanting 1 and 10 the count is 10, held in
// 11 buffers. A closed cursor is skipped because OpenCursor calls this itself.
void TDataSet::UpdateBufferCount() {
    if (!IsCursorOpen()) return;
    Integer Count = 1;
    for (TDataSource* Source : FDataSources)
        for (TDataLink* Link : Source->FDataLinks) Count = std::max(Count, Link->BufferCount());
    SetBufferCount(Count);
}

void TDataSet::SetBufferCount(Integer Value) {
    if (Value == FBufferCount) return;
    // FFirstRecord is an index into the shared window, so when records are dropped or added in
    // front, active links shift by the same amount to keep showing the same rows.
    auto AdjustFirstRecords = [this](Integer Delta) {
        if (Delta == 0) return;
        for (TDataSource* Source : FDataSources)
            for (TDataLink* Link : Source->FDataLinks)
                if (Link->Active()) Link->FFirstRecord += Delta;
    };
    // Shrinking drops records before the active one first, so the current record stays buffered.
    while (FRecordCount > Value && FActiveRecord > 0) {
        // The first record's buffer is rotated behind the window and becomes a spare, so the
        // indexes behind it drop by one. Example: 5 records, the fourth active (index 3), new size
        // 2: three rounds leave the old fourth and fifth, with index 0 active.
        MoveBuffer(0, FRecordCount);
        --FRecordCount;
        --FActiveRecord;
        if (FCurrentRecord >= 0) --FCurrentRecord;
        AdjustFirstRecords(-1);
    }
    // What is still too much lies after the active record and is cut off at the end. If the cursor
    // stood on a record cut here, its position counts as unknown.
    if (FRecordCount > Value) FRecordCount = Value;
    if (FCurrentRecord >= FRecordCount) FCurrentRecord = -1;
    // New spares go in right behind the window, which keeps the indexes of the buffered records
    // unchanged; surplus spares then fall off the end.
    while (static_cast<Integer>(FBuffers.size()) < Value + 1) {
        auto Spare = std::make_unique<TRecordBuffer>();
        FBuffers.insert(FBuffers.begin() + FRecordCount, std::move(Spare));
    }
    FBuffers.resize(static_cast<std::size_t>(Value + 1));
    for (auto& Buffer : FBuffers) {
        Buffer->Data.resize(static_cast<std::size_t>(FRecordSize));
        Buffer->Calc.resize(static_cast<std::size_t>(FCalcSlots));
    }
    FBufferCount = Value;
    // During an insert a window that holds records is resized but not refilled. Otherwise the free
    // room is filled forwards first, then backwards, and the records added in front push the
    // links' first rows up by their number.
    if (FState != dsInsert || FRecordCount == 0) {
        GetNextRecords();
        AdjustFirstRecords(GetPriorRecords());
    }
}

// Resets the counters and leaves the buffers allocated. Both ends are true for an empty window;
// the first successful read clears them in ActivateBuffers.
void TDataSet::ClearBuffers() {
    FRecordCount = 0;
    FActiveRecord = 0;
    FCurrentRecord = -1;
    FBOF = FEOF = true;
}

// Expects buffer 0 to hold the record just read, with the cursor on it. It clears both end flags,
// so a caller that knows it is at an end sets that flag afterwards.
void TDataSet::ActivateBuffers() {
    FRecordCount = 1;
    FCurrentRecord = 0;
    FActiveRecord = 0;
    FBOF = FEOF = false;
}

// Takes one buffer out and puts it back at another index, shifting those between. A B C D with
// From 0 and To 3 becomes B C D A; From 3 and To 0 gives D A B C. Only pointers move, so a
// reference to a TRecordBuffer stays good, but FActiveRecord and FCurrentRecord are left for the
// caller to correct.
void TDataSet::MoveBuffer(Integer From, Integer To) {
    auto Begin = FBuffers.begin();
    if (From < To)
        std::rotate(Begin + From, Begin + From + 1, Begin + To + 1);
    else if (From > To)
        std::rotate(Begin + To, Begin + From, Begin + From + 1);
}

// Brings the cursor to the record of a window buffer, and does nothing if it is there already. A
// buffer flagged bfBOF or bfEOF names no record, so the cursor goes to that end instead.
void TDataSet::SetCurrentRecord(Integer Index) {
    if (FCurrentRecord == Index) return;
    TRecordBuffer& Buffer = *FBuffers[Index];
    switch (Buffer.Flag) {
    case bfCurrent:
    case bfInserted:
        InternalSetToRecord(Buffer);
        break;
    case bfBOF:
        InternalFirst();
        break;
    case bfEOF:
        InternalLast();
        break;
    }
    FCurrentRecord = Index;
}

bool TDataSet::GetNextRecord() {
    TGetMode Mode = gmNext;
    if (FRecordCount > 0) {
        SetCurrentRecord(FRecordCount - 1);
        if (FState == dsInsert && FCurrentRecord == FActiveRecord &&
            FBuffers[FActiveRecord]->Flag == bfCurrent)
            Mode = gmCurrent;
    }
    // The read goes into the spare, so a failure at the end of the data leaves the window as it
    // was.
    bool Result = GetRecord(*FBuffers[FRecordCount], Mode) == grOK;
    if (Result) {
        // With room left the spare simply joins the window. When the window is full the first
        // record is rotated out to become the new spare; FActiveRecord keeps its value and so now
        // means the record one further on.
        if (FRecordCount == 0)
            ActivateBuffers();
        else if (FRecordCount < FBufferCount)
            ++FRecordCount;
        else
            MoveBuffer(0, FRecordCount);
        FCurrentRecord = FRecordCount - 1;
    } else {
        CursorPosChanged();
    }
    return Result;
}

bool TDataSet::GetPriorRecord() {
    if (FRecordCount > 0) SetCurrentRecord(0);
    bool Result = GetRecord(*FBuffers[FRecordCount], gmPrior) == grOK;
    if (Result) {
        if (FRecordCount == 0) {
            ActivateBuffers();
        } else {
            // The record read moves from the spare to the front. In a growing window FActiveRecord
            // rises with it and the same record stays active; in a full one the last record
            // becomes the spare and the unchanged index means the record one earlier.
            MoveBuffer(FRecordCount, 0);
            if (FRecordCount < FBufferCount) {
                ++FRecordCount;
                ++FActiveRecord;
            }
        }
        FCurrentRecord = 0;
    } else {
        CursorPosChanged();
    }
    return Result;
}

// Stops at a full window or at the end of the data, whichever comes first, and returns how many
// records were added.
Integer TDataSet::GetNextRecords() {
    Integer Count = 0;
    while (FRecordCount < FBufferCount && GetNextRecord()) ++Count;
    return Count;
}

Integer TDataSet::GetPriorRecords() {
    Integer Count = 0;
    while (FRecordCount < FBufferCount && GetPriorRecord()) ++Count;
    return Count;
}

// Null means there is no record to show: the dataset is closed, or it is empty and not inserting.
Byte* TDataSet::ActiveBuffer() {
    if (!Active() || (FRecordCount == 0 && FState != dsInsert)) return nullptr;
    return FBuffers[FActiveRecord]->Data.data();
}

// Reads the record again through the cursor into a scratch buffer, leaving the window alone.
// Target must have room for FRecordSize bytes. It answers false during an edit, when the active
// buffer may differ from what is stored.
bool TDataSet::GetCurrentRecord(Byte* Target) {
    if (!Active() || FRecordCount == 0 || InEditMode(FState)) return false;
    UpdateCursorPos();
    TRecordBuffer Scratch;
    Scratch.Data.resize(static_cast<std::size_t>(FRecordSize));
    Scratch.Calc.resize(static_cast<std::size_t>(FCalcSlots));
    if (GetRecord(Scratch, gmCurrent) != grOK) return false;
    std::copy(Scratch.Data.begin(), Scratch.Data.end(), Target);
    return true;
}

void TDataSet::UpdateCursorPos() {
    if (FRecordCount > 0) SetCurrentRecord(FActiveRecord);
}

void TDataSet::Resync(TResyncMode Mode) {
    ResyncWindow(Mode);
    DataEvent(deDataSetChange, 0);
}

// Rebuilds the window around the cursor without telling anyone. With rmExact the record must be
// there or an exception is raised; without it the next and then the previous record will do, which
// is how the dataset finds a place after a delete. If none can be read, the window is left empty.
void TDataSet::ResyncWindow(TResyncMode Mode) {
    TRecordBuffer& Spare = *FBuffers[FRecordCount];
    if (Mode.Contains(rmExact)) {
        CursorPosChanged();
        if (GetRecord(Spare, gmCurrent) != grOK) DatabaseError("Record not found");
    } else if (GetRecord(Spare, gmCurrent) != grOK && GetRecord(Spare, gmNext) != grOK &&
               GetRecord(Spare, gmPrior) != grOK) {
        ClearBuffers();
        return;
    }
    // Count is how many records should precede the active one: (10 - 1) / 2 = 4 when centring ten
    // rows, else the row it had before.
    Integer Count = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    while (Count > 0 && GetPriorRecord()) --Count;
    // Rows left free at the end of the data are filled from the front. Centred in ten rows on the
    // last record of a long table, four records precede it, none follow, and five more are read
    // before it, so it ends at index 9.
    GetNextRecords();
    GetPriorRecords();
}

void TDataSet::ReorderRecords() {
    CheckBrowseMode();
    // The bookmark must be taken before ClearBuffers, since GetBookmark gives an empty one when no
    // record is buffered.
    TBookmark Current = GetBookmark();
    ClearBuffers();
    if (!Current.empty() && BookmarkValid(Current)) {
        // The current record may be out of the new range or filter: the window then opens on
        // the nearest record that is in.
        InternalGotoBookmark(Current);
        Resync({rmCenter});
    } else {
        InternalFirst();
        GetNextRecords();
        FBOF = true;
        DataEvent(deDataSetChange, 0);
    }
}

// ---- navigation -------------------------------------------------------------------------------------

void TDataSet::First() {
    // Ends a pending edit first; if posting it raises, the window and the position have not been
    // touched.
    CheckBrowseMode();
    Fire(BeforeScroll, this);
    ClearBuffers();
    InternalFirst();
    GetNextRecords();
    // Set after the reads, because the first record read clears both end flags.
    FBOF = true;
    DataEvent(deDataSetChange, 0);
    Fire(AfterScroll, this);
}

void TDataSet::Last() {
    CheckBrowseMode();
    Fire(BeforeScroll, this);
    ClearBuffers();
    InternalLast();
    // Each record goes in front and raises FActiveRecord, so the last record, read first, stays
    // the active one.
    GetPriorRecords();
    FEOF = true;
    DataEvent(deDataSetChange, 0);
    Fire(AfterScroll, this);
}

// Returns the signed number of records really moved, which is less than asked when an end is
// reached. Already at the end in that direction, it returns 0 without any event. Scroll gathers
// how far the window itself slid: with three full rows and the last active, MoveBy(2) slides it
// twice and sends -2.
Integer TDataSet::MoveBy(Integer Distance) {
    CheckBrowseMode();
    Integer Moved = 0;
    if (!((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF))) return 0;
    Fire(BeforeScroll, this);
    FBOF = FEOF = false;
    Integer Scroll = 0;
    while (Distance > 0) {
        if (FActiveRecord < FRecordCount - 1) {
            ++FActiveRecord;
        } else {
            // Worked out before the read, because GetNextRecord may raise FRecordCount. A window
            // with room grows instead of sliding, so the active index must follow to the new last
            // row.
            Integer Shift = FRecordCount < FBufferCount ? 0 : 1;
            if (!GetNextRecord()) {
                FEOF = true;
                break;
            }
            Scroll -= Shift;
            if (FRecordCount > 0 && Shift == 0) FActiveRecord = FRecordCount - 1;
        }
        --Distance;
        ++Moved;
    }
    while (Distance < 0) {
        if (FActiveRecord > 0) {
            --FActiveRecord;
        } else {
            Integer Shift = FRecordCount < FBufferCount ? 0 : 1;
            if (!GetPriorRecord()) {
                FBOF = true;
                break;
            }
            Scroll += Shift;
            // A growing window pushes the active index to 1 along with its old record; the move is
            // to the new record at 0.
            FActiveRecord = 0;
        }
        ++Distance;
        --Moved;
    }
    DataEvent(deDataSetScroll, Scroll);
    Fire(AfterScroll, this);
    return Moved;
}

// No counting is done here: an open dataset gives 0 and a closed one raises.
Integer TDataSet::RecordCount() {
    CheckActive();
    return 0;
}

Integer TDataSet::RecNo() {
    return -1;
}

void TDataSet::SetRecNo(Integer) {}

// ---- editing ----------------------------------------------------------------------------------------

void TDataSet::Edit() {
    if (InEditMode(FState)) return;
    // There is no record to edit, so an empty dataset starts a new one. A closed dataset comes
    // this way too and is refused by CheckBrowseMode inside Insert.
    if (FRecordCount == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
    Fire(BeforeEdit, this);
    // Saved for Cancel, whose rebuild of the window clears the end flags. The cursor is then put
    // on the active record, since reads ahead may have left it elsewhere.
    RememberEnds();
    UpdateCursorPos();
    InternalEdit();
    SetState(dsEdit);
    DataEvent(deRecordChange, 0);
    Fire(AfterEdit, this);
}

// Shared start of Insert and Append. Nothing in the window has changed yet when the events fire,
// so a handler can stop the insert by raising.
void TDataSet::BeginInsertAppend() {
    CheckBrowseMode();
    if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
    Fire(BeforeInsert, this);
    Fire(BeforeScroll, this);
    RememberEnds();
}

void TDataSet::RememberEnds() {
    FEditEnds = {FBOF, FEOF, GetBookmark()};
}

void TDataSet::EndInsertAppend() {
    SetState(dsInsert);
    try {
        // The handler runs in dsInsert so that it can assign field values. If it raises, the
        // cursor returns to where the new record was placed, and the window is rebuilt without it.
        Fire(OnNewRecord, this);
    } catch (...) {
        UpdateCursorPos();
        SetState(dsBrowse);
        Resync({});
        throw;
    }
    // Values set by OnNewRecord are defaults, not user input. With the flag cleared,
    // CheckBrowseMode cancels a new record that nobody touched instead of posting it.
    FModified = false;
    DataEvent(deDataSetChange, 0);
    Fire(AfterInsert, this);
    Fire(AfterScroll, this);
}

void TDataSet::Insert() {
    BeginInsertAppend();
    UpdateCursorPos();
    // Remembers the record the new one goes in front of; its bookmark is what later leads the
    // cursor back.
    TBookmark Next = FRecordCount > 0 ? FBuffers[FActiveRecord]->Bookmark : TBookmark();
    // The spare moves to the active row and the rows from there on shift down. With A B C and B
    // active the result is A, new, B, C; if three rows is the limit, C becomes the spare.
    MoveBuffer(FRecordCount, FActiveRecord);
    TRecordBuffer& Buffer = *FBuffers[FActiveRecord];
    InternalInitRecord(Buffer);
    Buffer.Bookmark = Next;
    Buffer.Flag = FRecordCount == 0 ? bfBOF : bfInserted;
    if (FRecordCount < FBufferCount) ++FRecordCount;
    // The cursor stands on no buffered record now, least of all the new one, so the next
    // SetCurrentRecord has to move it.
    FCurrentRecord = -1;
    CalculateFields(Buffer);
    EndInsertAppend();
}

void TDataSet::Append() {
    BeginInsertAppend();
    ClearBuffers();
    TRecordBuffer& Buffer = *FBuffers[0];
    InternalInitRecord(Buffer);
    // The bfEOF flag makes SetCurrentRecord go to the end of the data, so GetPriorRecords reads
    // the last records in front of the new one. With five rows and enough records it ends at index
    // 4.
    Buffer.Flag = bfEOF;
    Buffer.Bookmark.clear();
    FRecordCount = 1;
    InternalLast();
    GetPriorRecords();
    FCurrentRecord = -1;
    // The appended record follows the last one: past the end, as a scroll position shows it.
    FBOF = false;
    FEOF = true;
    CalculateFields(*FBuffers[FActiveRecord]);
    EndInsertAppend();
}

// Asks the links to write what their controls hold into the fields. Those writes pass through
// SetFieldValue and so set FModified.
void TDataSet::UpdateRecord() {
    if (!InEditMode(FState)) DatabaseError("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post() {
    UpdateRecord();
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    // Fired before the required-value check, so a handler can still fill in missing values.
    Fire(BeforePost, this);
    for (TField* Field : FFields)
        if (Field->FieldKind() == fkData && Field->Required() && !Field->ReadOnly() && Field->IsNull() &&
            !Field->IsBlob())
            DatabaseError("Field '" + Field->DisplayName() + "' must have a value");
    // A failing write raises here and leaves the dataset in its edit state with the typed values.
    InternalPost();
    FinishEdit();
    Fire(AfterPost, this);
}

// Common end of Post and Delete. The lenient Resync matters here: a record that was deleted, or no
// longer passes the filter, gives way to a neighbour instead of raising.
void TDataSet::FinishEdit() {
    FEditedBlobs.clear();
    SetState(dsBrowse);
    Resync({});
}

void TDataSet::Cancel() {
    if (FState != dsEdit && FState != dsInsert) return;
    DataEvent(deCheckBrowseMode, 0);
    Fire(BeforeCancel, this);
    // An inserted buffer still names the record it was inserted before (or an end), so the
    // cursor goes back there and the window is rebuilt around it.
    UpdateCursorPos();
    if (FState == dsEdit) InternalCancel();
    FEditedBlobs.clear();
    SetState(dsBrowse);
    // Rebuilds without an event, since listeners should be told after the end flags below are
    // restored.
    ResyncWindow({});
    // Back on the record the edit began on, the dataset is at the ends it was at then.
    if (!FEditEnds.Bookmark.empty() && GetBookmark() == FEditEnds.Bookmark) {
        FBOF = FEditEnds.Bof;
        FEOF = FEditEnds.Eof;
    }
    DataEvent(deDataSetChange, 0);
    Fire(AfterCancel, this);
}

void TDataSet::Delete() {
    CheckActive();
    // A record still being inserted is not stored, so deleting it means cancelling the insert.
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (FRecordCount == 0) DatabaseError("Cannot perform this operation on an empty dataset");
    DataEvent(deCheckBrowseMode, 0);
    Fire(BeforeDelete, this);
    Fire(BeforeScroll, this);
    UpdateCursorPos();
    InternalDelete();
    FinishEdit();
    Fire(AfterDelete, this);
    Fire(AfterScroll, this);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    UpdateCursorPos();
    InternalRefresh();
    Resync({});
}

// Ends an edit before an operation that leaves the record. The links write first, because that
// decides FModified: a changed record is posted and an unchanged one is cancelled. An exception
// from Post reaches the caller, so First or MoveBy stops before moving.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (FState == dsEdit || FState == dsInsert) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::ClearFields() {
    if (!InEditMode(FState)) DatabaseError("Dataset not in edit or insert mode");
    InternalInitRecord(*FBuffers[FActiveRecord]);
    FEditedBlobs.clear();
    // Called directly, since resetting the buffer sends no deFieldChange that would trigger it.
    CalculateFields(*FBuffers[FActiveRecord]);
    DataEvent(deRecordChange, 0);
}

// ---- fields -----------------------------------------------------------------------------------------

void TDataSet::AddField(TField* Field) {
    // Field numbers and Calc slots are handed out at open, so a field added later would have
    // neither.
    CheckInactive();
    FFields.push_back(Field);
    FreeNotification(Field);
}

void TDataSet::RemoveField(TField* Field) {
    std::erase(FFields, Field);
}

void TDataSet::MoveField(TField* Field, Integer Index) {
    auto Found = std::find(FFields.begin(), FFields.end(), Field);
    if (Found == FFields.end()) return;
    FFields.erase(Found);
    // Clamped after the removal: with four fields three remain, so an index of 9 becomes 3, the
    // end.
    Index = std::clamp<Integer>(Index, 0, FieldCount());
    FFields.insert(FFields.begin() + Index, Field);
    DataEvent(deLayoutChange, 0);
}

TField* TDataSet::Fields(Integer Index) const {
    if (Index < 0 || Index >= FieldCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FFields[static_cast<std::size_t>(Index)];
}

TField* TDataSet::FindField(const String& FieldName) const {
    for (TField* Field : FFields)
        if (SameText(Field->FieldName(), FieldName)) return Field;
    return nullptr;
}

TField* TDataSet::FieldByName(const String& FieldName) const {
    TField* Field = FindField(FieldName);
    if (!Field) DatabaseError("Field '" + FieldName + "' not found");
    return Field;
}

// Keeps the order of the names, which FindRecord relies on to pair key fields with values by
// index. An unknown name raises.
std::vector<TField*> TDataSet::GetFieldList(const String& FieldNames) const {
    std::vector<TField*> List;
    for (const String& Name : SplitFieldNames(FieldNames)) List.push_back(FieldByName(Name));
    return List;
}

void TDataSet::GetFieldNames(TStrings* List) const {
    List->Clear();
    if (!FFields.empty()) {
        for (TField* Field : FFields) List->Add(Field->FieldName());
    } else {
        for (Integer I = 0; I < FFieldDefs.Count(); ++I) List->Add(FFieldDefs.Items(I).Name);
    }
}

// The order matters: a record being scanned or filtered wins over one being calculated, and that
// over the active row. This is how TField::Value can answer for records outside the window.
const TRecordBuffer& TDataSet::ValueBuffer() const {
    if (FScanBuffer) return *FScanBuffer;
    if (FCalcBuffer) return *FCalcBuffer;
    return *FBuffers[FActiveRecord];
}

engine::TValue TDataSet::GetFieldValue(const TField* Field) const {
    // Without a record to read the value is null, unless a scan or calculation has lent a buffer,
    // as it can while the window is empty.
    if (!Active() || (FRecordCount == 0 && FState != dsInsert && !FScanBuffer && !FCalcBuffer))
        return engine::TValue();
    const TRecordBuffer& Buffer = ValueBuffer();
    if (Field->FieldKind() != fkData) return Buffer.Calc[static_cast<std::size_t>(-Field->FieldNo() - 1)];
    return GetFieldData(Field, Buffer);
}

void TDataSet::SetFieldValue(TField* Field, const engine::TValue& Value) {
    // While calculating, writes go to the Calc slots of the buffer at hand and send no event. Data
    // fields are refused, as the record itself must not change.
    if (FState == dsCalcFields) {
        if (Field->FieldKind() == fkData)
            DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
        FCalcBuffer->Calc[static_cast<std::size_t>(-Field->FieldNo() - 1)] = Value;
        return;
    }
    if (!InEditMode(FState)) DatabaseError("Dataset not in edit or insert mode");
    if (Field->FieldKind() != fkData || Field->ReadOnly())
        DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
    TRecordBuffer& Active = *FBuffers[FActiveRecord];
    if (Field->OnValidate) {
        // The handler sees the value as the record would hold it, while the record keeps the old.
        TRecordBuffer Pending = Active;
        SetFieldData(Field, Pending, Value);
        // A handler that raises stops the write before the real record is touched.
        Field->Validate(GetFieldData(Field, Pending));
    }
    SetFieldData(Field, Active, Value);
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(Field));
    if (Field->OnChange) Field->OnChange(Field);
}

void TDataSet::CalculateFields(TRecordBuffer& Buffer) {
    if (FCalcSlots == 0) return;
    TDataSetState Saved = FState;
    TRecordBuffer* SavedBuffer = FCalcBuffer;
    // Assigned directly, not through SetState, which would clear FModified and send events for
    // each calculated record. The old state and buffer come back on both ways out, so nested calls
    // work.
    FState = dsCalcFields;
    FCalcBuffer = &Buffer;
    try {
        // Buffers are reused, so values of the record held before must go; a slot that nothing
        // fills then reads as null.
        std::fill(Buffer.Calc.begin(), Buffer.Calc.end(), engine::TValue());
        for (TField* Field : FFields) {
            // Lookups come before OnCalcFields, so the handler can use their results. Key values
            // are read through the borrowed buffer, hence from the record being calculated.
            if (!Field->Lookup() || !Field->LookupDataSet() || !Field->LookupDataSet()->Active()) continue;
            std::vector<engine::TValue> Keys;
            for (TField* Key : GetFieldList(Field->KeyFields())) Keys.push_back(Key->Value());
            Buffer.Calc[static_cast<std::size_t>(-Field->FieldNo() - 1)] =
                Field->LookupDataSet()->Lookup(Field->LookupKeyFields(), Keys, Field->LookupResultField());
        }
        if (OnCalcFields) OnCalcFields(this);
    } catch (...) {
        FState = Saved;
        FCalcBuffer = SavedBuffer;
        throw;
    }
    FState = Saved;
    FCalcBuffer = SavedBuffer;
}

// ---- filters and searches ---------------------------------------------------------------------------

void TDataSet::SetFilter(const String& Value) {
    if (Value == FFilterText) return;
    FFilterText = Value;
    FilterTextChanged();
    // The text affects the window only while filtering is on; otherwise it is kept until
    // SetFiltered turns it on.
    if (Active() && FFiltered) ReorderRecords();
}

void TDataSet::SetFiltered(bool Value) {
    if (Value == FFiltered) return;
    FFiltered = Value;
    if (Active()) ReorderRecords();
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
    if (Value == FFilterOptions) return;
    FFilterOptions = Value;
    FilterTextChanged();
    if (Active() && FFiltered) ReorderRecords();
}

// Tests a record outside the window by lending its buffer to the fields, so OnFilterRecord reads
// the candidate and not the active row. CursorAccepts applies even with Filtered off. The handler
// sees just the records that passed the filter text, and Accept is then already true.
bool TDataSet::RecordAccepted(const TRecordBuffer& Buffer) {
    if (!CursorAccepts(Buffer)) return false;
    if (!FFiltered) return true;
    const TRecordBuffer* Saved = FScanBuffer;
    TDataSetState SavedState = FState;
    FScanBuffer = &Buffer;
    FState = dsFilter;
    bool Accept = true;
    try {
        Accept = FilterTextAccepts(Buffer);
        if (Accept && OnFilterRecord) OnFilterRecord(this, Accept);
    } catch (...) {
        FScanBuffer = Saved;
        FState = SavedState;
        throw;
    }
    FScanBuffer = Saved;
    FState = SavedState;
    return Accept;
}

namespace {

// Null matches null and nothing else. Stored text loses trailing blanks before the comparison, the
// key does not. With loPartialKey, "Smithson" is cut to five characters and matches "Smith", while
// the shorter "Smi" does not. Values that cannot be compared count as different, not as an error.
bool KeyMatches(const engine::TValue& Value, const engine::TValue& Key, TLocateOptions Options) {
    if (Key.IsNull() || Value.IsNull()) return Key.IsNull() && Value.IsNull();
    if (Value.Holds<std::string>() && Key.Holds<std::string>()) {
        String Text = TrimRight(Value.Get<std::string>()), Wanted = Key.Get<std::string>();
        if (Options.Contains(loPartialKey) && Text.size() > Wanted.size()) Text.resize(Wanted.size());
        return Options.Contains(loCaseInsensitive) ? AnsiSameText(Text, Wanted) : Text == Wanted;
    }
    return engine::Comparable(Value, Key) && engine::Compare(Value, Key) == 0;
}

} // namespace

// Scans from the first record into a buffer of its own and stops at the first match; an empty key
// list matches the first record read. The window is untouched but the cursor is not, so callers
// must position it again or call CursorPosChanged.
bool TDataSet::FindRecord(const std::vector<TField*>& Keys, const std::vector<engine::TValue>& Values,
                          TLocateOptions Options, TRecordBuffer& Found) {
    if (Keys.size() != Values.size()) DatabaseError("The key values do not match the key fields");
    Found.Data.resize(static_cast<std::size_t>(FRecordSize));
    Found.Calc.resize(static_cast<std::size_t>(FCalcSlots));
    CursorPosChanged();
    InternalFirst();
    const TRecordBuffer* Saved = FScanBuffer;
    FScanBuffer = &Found;
    bool Result = false;
    try {
        while (!Result && GetRecord(Found, gmNext) == grOK) {
            // Filled before comparing, so that calculated and lookup fields can serve as keys or
            // as the result.
            CalculateFields(Found);
            Result = true;
            for (std::size_t I = 0; I < Keys.size() && Result; ++I)
                Result = KeyMatches(Keys[I]->Value(), Values[I], Options);
        }
    } catch (...) {
        FScanBuffer = Saved;
        throw;
    }
    FScanBuffer = Saved;
    return Result;
}

bool TDataSet::Locate(const String& KeyFields, const std::vector<engine::TValue>& KeyValues,
                      TLocateOptions Options) {
    CheckBrowseMode();
    TRecordBuffer Found;
    FFound = FindRecord(GetFieldList(KeyFields), KeyValues, Options, Found);
    if (!FFound) {
        // A miss leaves the window and the active record as they were and fires no scroll event.
        CursorPosChanged();
        return false;
    }
    Fire(BeforeScroll, this);
    InternalGotoBookmark(Found.Bookmark);
    Resync({rmExact, rmCenter});
    Fire(AfterScroll, this);
    return true;
}

// Reads a value from another record without moving the active one or firing scroll events. It does
// not end a pending edit either, so CalculateFields can call it on a lookup dataset.
engine::TValue TDataSet::Lookup(const String& KeyFields, const std::vector<engine::TValue>& KeyValues,
                                const String& ResultField) {
    CheckActive();
    TField* Result = FieldByName(ResultField);
    TRecordBuffer Found;
    bool Hit = FindRecord(GetFieldList(KeyFields), KeyValues, {}, Found);
    CursorPosChanged();
    if (!Hit) return engine::TValue();
    const TRecordBuffer* Saved = FScanBuffer;
    // The scan buffer is lent once more so that the result field reads the record found.
    FScanBuffer = &Found;
    engine::TValue Value = Result->Value();
    FScanBuffer = Saved;
    return Value;
}

// ---- bookmarks --------------------------------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
    // A record being inserted has no place of its own yet; its buffer holds a neighbour's
    // bookmark, which must not be given out as its own.
    if (!Active() || FRecordCount == 0 || FState == dsInsert) return {};
    const TRecordBuffer& Buffer = *FBuffers[FActiveRecord];
    return Buffer.Flag == bfCurrent ? Buffer.Bookmark : TBookmark();
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
    if (Bookmark.empty()) return;
    CheckBrowseMode();
    Fire(BeforeScroll, this);
    InternalGotoBookmark(Bookmark);
    // With rmExact a bookmark whose record can no longer be read raises instead of landing on a
    // neighbour.
    Resync({rmExact, rmCenter});
    Fire(AfterScroll, this);
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) {
    return !Bookmark.empty();
}

// An empty bookmark sorts before a filled one: with A empty and B filled the result is 0 - 1 = -1,
// and two empty ones are equal.
Integer TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) {
    if (A.empty() || B.empty()) return Integer(!A.empty()) - Integer(!B.empty());
    return A < B ? -1 : A == B ? 0 : 1;
}

// ---- blobs ------------------------------------------------------------------------------------------

TBlobStream* TDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
    // The dataset keeps no pointer to the stream; it belongs to the caller.
    return new TBlobStream(Field, Mode);
}

engine::TBytes TDataSet::GetBlobValue(const TField* Field) {
    if (!Active() || (FRecordCount == 0 && FState != dsInsert)) return {};
    // Edited blobs wait in FEditedBlobs by field number, outside the record buffer, and win over
    // stored data. They belong to the active record, so they are passed over while a scan or
    // calculation buffer is in use.
    if (InEditMode(FState) && !FScanBuffer && !FCalcBuffer) {
        auto Edited = FEditedBlobs.find(Field->FieldNo());
        if (Edited != FEditedBlobs.end()) return Edited->second;
        // A new record has no stored blob, and its buffer may carry a neighbour's bookmark, so
        // nothing is read for it.
        if (FState == dsInsert) return {};
    }
    auto& Buffer = const_cast<TRecordBuffer&>(ValueBuffer());
    return ReadBlobData(Field, Buffer);
}

void TDataSet::SetBlobValue(TField* Field, engine::TBytes Value) {
    if (!InEditMode(FState)) DatabaseError("Dataset not in edit or insert mode");
    if (Field->ReadOnly()) DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
    // Held until the edit is posted, cancelled or closed. The deFieldChange that follows marks a
    // data field's record as modified, so CheckBrowseMode posts it.
    FEditedBlobs[Field->FieldNo()] = std::move(Value);
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(Field));
    if (Field->OnChange) Field->OnChange(Field);
}

void TDataSet::SetCachedUpdates(bool Value) {
    if (Value == FCachedUpdates) return;
    // Checked after the comparison, so setting the value already held is allowed on an open
    // dataset.
    CheckInactive();
    FCachedUpdates = Value;
}

} // namespace fw

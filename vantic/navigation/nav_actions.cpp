// The navigator's button actions: the dataset's own operations, the confirmed delete, pack, zap,
// record duplication and the two toggles.
#include "engine/dbi.h"
#include "framework/data/blob_stream.h"
#include "framework/data/db_errors.h"
#include "framework/data/field_kinds.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/screen.h"
#include "vantic/navigation/db_navigator.h"

#include <cstring>
#include <memory>
#include <vector>

namespace vantic {

namespace {

const char* const DeleteQuestion = "Delete record?";
const char* const ZapQuestion = "Remove all records in the table?";
const char* const BookmarkGone = "The bookmarked record no longer exists";

struct TFreeObject {
    void operator()(fw::TObject* Object) const { Object->Free(); }
};
using TStreamHolder = std::unique_ptr<fw::TBlobStream, TFreeObject>;

// The hourglass while the table is worked on, with the dataset's controls quiet; both restored
// however the work ends.
class TBusyTable {
public:
    explicit TBusyTable(fw::TTable* Table) : FTable(Table) {
        FTable->DisableControls();
        fw::Screen()->SetCursor(fw::crHourGlass);
    }
    ~TBusyTable() {
        fw::Screen()->SetCursor(fw::crDefault);
        FTable->EnableControls();
    }
    TBusyTable(const TBusyTable&) = delete;
    TBusyTable& operator=(const TBusyTable&) = delete;

private:
    fw::TTable* FTable;
};

} // namespace

void TxkDBNavigator::BtnClick(TxkButton Index) {
    fw::TDataSource* source = GetDataSource();
    if (!source || source->State() == fw::dsInactive) return;
    // A click has toggled the button already, and a stopped or failed action keeps the old state.
    struct TSync {
        TxkDBNavigator* Navigator;
        ~TSync() { Navigator->SyncToggles(); }
    } sync{this};
    bool bContinue = true;
    if (!ComponentState().Contains(fw::csDesigning) && OnClick)
        OnClick(this, static_cast<TxkEventButton>(Index), bContinue);
    if (!bContinue) return;
    fw::TDataSet* data = source->DataSet();
    switch (Index) {
    case bFirst:
        data->First();
        break;
    case bPrior:
        data->Prior();
        break;
    case bPageUp:
        data->MoveBy(-FRecsPerPage);
        break;
    case bPageDn:
        data->MoveBy(FRecsPerPage);
        break;
    case bNext:
        data->Next();
        break;
    case bLast:
        data->Last();
        break;
    case bInsert:
        data->Insert();
        break;
    case bDelete:
        NavDelete();
        break;
    case bEdit:
        data->Edit();
        break;
    case bPost:
        data->Post();
        break;
    case bCancel:
        data->Cancel();
        break;
    case bRefresh:
        data->Refresh();
        break;
    case bBookMark:
        BookmarkClick(FButtons[bBookMark]);
        break;
    case bEditDialog:
        EditDialogClick();
        break;
    case bPack:
        NavPack();
        break;
    case bZap:
        NavZap();
        break;
    case bDupeRec:
        NavDupeRec();
        break;
    }
}

void TxkDBNavigator::NavDelete() {
    if (FConfirmDelete &&
        fw::MessageDlg(DeleteQuestion, fw::mtConfirmation, fw::mbOKCancel, 0) == fw::mrCancel)
        return;
    FDataLink->DataSet()->Delete();
}

// The engine's refusal (another user has the table open, say) is raised once the table and the
// cursor are back; only a pack that worked re-reads the table.
void TxkDBNavigator::NavPack() {
    auto* table = dynamic_cast<fw::TTable*>(FDataLink->DataSet());
    if (!table) return;
    engine::DBIResult result;
    {
        TBusyTable busy(table);
        result = engine::DbiPackTable(table->DBHandle(), table->Handle(), nullptr, nullptr, true);
        table->CursorPosChanged();
    }
    fw::Check(result);
    table->Refresh();
}

void TxkDBNavigator::NavZap() {
    auto* table = dynamic_cast<fw::TTable*>(FDataLink->DataSet());
    if (!table || fw::MessageDlg(ZapQuestion, fw::mtConfirmation, fw::mbOKCancel, 0) == fw::mrCancel) return;
    const bool wasActive = table->Active();
    const bool wasExclusive = table->Exclusive();
    {
        TBusyTable busy(table);
        auto restore = [&] {
            if (!wasExclusive) {
                table->Close();
                table->SetExclusive(false);
            }
            if (wasActive && !table->Active()) table->Open();
        };
        try {
            if (!wasExclusive) {
                if (table->Active()) table->Close();
                table->SetExclusive(true);
            }
            if (!table->Active()) table->Open();
            table->EmptyTable();
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    table->Refresh();
}

// Every blob field is copied from a stream on the source record; the rest of the record, variable bytes
// included, with the record buffer. A copy that fails takes the new record back.
void TxkDBNavigator::NavDupeRec() {
    auto* table = dynamic_cast<fw::TTable*>(FDataLink->DataSet());
    if (!table) return;
    std::vector<fw::Byte> record(table->RecordSize());
    if (!table->GetCurrentRecord(record.data())) return;
    std::vector<fw::TField*> blobs;
    std::vector<TStreamHolder> sources;
    for (int i = 0; i < table->FieldCount(); ++i) {
        fw::TField* field = table->Fields(i);
        if (field->FieldKind() != fw::fkData || !fw::IsBlobType(field->DataType())) continue;
        blobs.push_back(field);
        sources.emplace_back(table->CreateBlobStream(field, fw::bmRead));
    }
    // The controls hear of the copied record once, when it is complete.
    table->DisableControls();
    try {
        table->Insert();
        std::memcpy(table->ActiveBuffer(), record.data(), record.size());
        // Loaded through the field, so a refused value raises here and not from a stream's release.
        for (size_t i = 0; i < blobs.size(); ++i)
            fw::As<fw::TBlobField>(blobs[i])->LoadFromStream(sources[i].get());
    } catch (...) {
        if (table->State() == fw::dsInsert) table->Cancel();
        table->EnableControls();
        throw;
    }
    table->EnableControls();
}

namespace {

// Whether the dataset stands on the record Bookmark names: a deleted record's bookmark may lead
// to the next record, or (dBASE, before a pack) to the record marked deleted.
bool StandsOn(fw::TDataSet* Data, const fw::TBookmark& Bookmark) {
    if (Data->CompareBookmarks(Data->GetBookmark(), Bookmark) != 0) return false;
    auto* engineData = dynamic_cast<fw::TBDEDataSet*>(Data);
    if (!engineData) return true;
    engine::RECProps props;
    engineData->UpdateCursorPos();
    const bool read = engine::DbiGetRecord(engineData->Handle(), engine::dbiNOLOCK, nullptr, &props) == 0;
    engineData->CursorPosChanged();
    return read && !props.bDeleteFlag;
}

} // namespace

// The kept bookmark belongs to one dataset: it goes when it is used, when its record is gone
// (the dataset stays where it was), when the data source changes and with the navigator.
void TxkDBNavigator::BookmarkClick(TxkNavButton*) {
    fw::TDataSet* data = FDataLink->DataSet();
    if (!HasBookmark()) {
        FBookmark = data->GetBookmark();
        return;
    }
    const fw::TBookmark kept = std::move(FBookmark);
    ReleaseBookmark();
    const fw::TBookmark here = data->GetBookmark();
    if (data->BookmarkValid(kept)) {
        data->GotoBookmark(kept);
        if (StandsOn(data, kept)) return;
    }
    if (!here.empty()) data->GotoBookmark(here);
    fw::DatabaseError(BookmarkGone);
}

void TxkDBNavigator::ReleaseBookmark() {
    FBookmark.clear();
    if (FButtons[bBookMark]) SyncToggles();
}

void TxkDBNavigator::EditDialogClick() {
    if (FEditDialog && FEditDialog->Showing()) {
        FEditDialog->Hide();
        return;
    }
    if (!FEditDialog) {
        const TxkNavEditDialogFactory& factory = NavEditDialogFactory();
        if (!factory) return;
        FEditDialog.reset(factory());
    }
    const TxkNavDialogSettings settings{GetDataSource(), FFlat, FEditDialogCaption, FRecordEditModal,
                                        GetVisibleButts() - bEditDialog};
    FEditDialog->Execute(settings, FButtons[bEditDialog]);
}

void TxkDBNavigator::SyncToggles() {
    const std::pair<TxkButton, bool> toggles[] = {{bBookMark, HasBookmark()},
                                                  {bEditDialog, FEditDialog && FEditDialog->Showing()}};
    for (auto [index, down] : toggles) {
        FButtons[index]->SetAllowAllUp(true);
        FButtons[index]->SetDown(down);
    }
}

} // namespace vantic

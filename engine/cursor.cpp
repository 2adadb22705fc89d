#include "engine/cursor.h"

#include "engine/record.h"

#include <cstdio>
#include <cstring>

namespace engine {

TCursor::~TCursor() {
    ReleaseLocks(true);
}

void TCursor::Properties(CURProps& Props) const {
    const TTableDesc& D = Desc();
    Props = CURProps();
    std::snprintf(Props.szName, sizeof Props.szName, "%s", FPath.c_str());
    std::snprintf(Props.szTableType, sizeof Props.szTableType, "%s", D.Kind.c_str());
    std::snprintf(Props.szLangDriver, sizeof Props.szLangDriver, "%s", D.LanguageDriver.c_str());
    Props.iFields = std::uint16_t(D.Fields.size());
    Props.iRecSize = D.PhysicalRecordSize;
    Props.iRecBufSize = D.RecordBufferSize;
    Props.iBookMarkSize = BookmarkSize();
    Props.bBookMarkStable = D.SoftDeletes;
    Props.eOpenMode = D.ReadOnly ? dbiREADONLY : dbiREADWRITE;
    Props.eShareMode = FOptions.ShareMode;
    Props.iSeqNums = D.SeqNums;
    Props.bSoftDeletes = D.SoftDeletes;
    Props.iCodePage = D.CodePage;
    Props.iTblLevel = D.Level;
    Props.iBlockSize = D.BlockSize;
    Props.iKeySize = 0;
    Props.bIndexed = D.KeyFieldCount > 0;
}

std::uint32_t TCursor::RecordCount() {
    return FTable->RecordCount();
}

void TCursor::Reset() {
    ReleaseLocks(true);
    FBlobs.clear();
    FState = sBOF;
    FCrack = false;
}

bool TCursor::Visible(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) {
    if (FTable->ReadRecord(Position, Buffer, Deleted)) return false;
    return !Deleted || FShowDeleted;
}

DBIResult TCursor::Step(int Direction) {
    std::uint32_t Count = FTable->RecordCount();
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    if (Direction > 0) {
        if (FState == sEOF) return DBIERR_EOF;
        std::uint32_t P = FState == sBOF ? 0 : FCrack ? FPosition : FPosition + 1;
        for (; P < Count; ++P)
            if (Visible(P, FScratch.data(), Deleted)) {
                FState = sOn, FPosition = P, FCrack = false;
                return DBIERR_NONE;
            }
        FState = sEOF, FCrack = false;
        return DBIERR_EOF;
    }
    if (FState == sBOF) return DBIERR_BOF;
    std::int64_t P = FState == sEOF ? std::int64_t(Count) - 1 : std::int64_t(FPosition) - 1;
    if (P >= std::int64_t(Count)) P = std::int64_t(Count) - 1;
    for (; P >= 0; --P)
        if (Visible(std::uint32_t(P), FScratch.data(), Deleted)) {
            FState = sOn, FPosition = std::uint32_t(P), FCrack = false;
            return DBIERR_NONE;
        }
    FState = sBOF, FCrack = false;
    return DBIERR_BOF;
}

DBIResult TCursor::Move(std::int32_t Offset) {
    if (Offset == 0) return FState == sOn && !FCrack ? DBIERR_NONE : DBIERR_NOCURRREC;
    for (std::int32_t I = 0; I < (Offset > 0 ? Offset : -std::int64_t(Offset)); ++I)
        if (DBIResult Code = Step(Offset > 0 ? 1 : -1)) return Code;
    return DBIERR_NONE;
}

DBIResult TCursor::ToSequenceNumber(std::int32_t Number) {
    std::uint32_t Count = FTable->RecordCount();
    if (Number < 1) return FState = sBOF, DBIERR_BOF;
    if (std::uint32_t(Number) > Count) return FState = sEOF, DBIERR_EOF;
    FState = sOn, FPosition = std::uint32_t(Number - 1), FCrack = true;
    return Step(1);
}

DBIResult TCursor::ToRecordNumber(std::uint32_t Number) {
    if (!Desc().SoftDeletes) return DBIERR_NOTSUPPORTED;
    return ToSequenceNumber(Number > 0x7FFFFFFFu ? 0x7FFFFFFF : std::int32_t(Number));
}

DBIResult TCursor::Current(DBILockType Lock, std::uint8_t* Buffer, RECProps* Props) {
    if (FState == sBOF) return DBIERR_BOF;
    if (FState == sEOF) return DBIERR_EOF;
    if (FCrack) return DBIERR_RECDELETED;
    FScratch.resize(Desc().RecordBufferSize);
    std::uint8_t* Target = Buffer ? Buffer : FScratch.data();
    bool Deleted = false;
    if (DBIResult Code = FTable->ReadRecord(FPosition, Target, Deleted))
        return Code == DBIERR_EOF ? DBIERR_RECDELETED : Code;
    if (Buffer) ForgetBlobs(Buffer);
    if (Lock != dbiNOLOCK) {
        if (DBIResult Code = FTable->LockRecord(FPosition)) return Code;
        FLocks.insert(FPosition);
    }
    if (Props) {
        *Props = RECProps();
        Props->iSeqNum = FPosition + 1;
        Props->iPhyRecNum = Desc().SoftDeletes ? FPosition + 1 : 0;
        Props->bDeleteFlag = Deleted;
    }
    return DBIERR_NONE;
}

DBIResult TCursor::Bookmark(std::uint8_t* Out) {
    if (FState != sOn) return DBIERR_NOCURRREC;
    std::uint32_t Marks[2] = {FPosition, 0x4B4D4B42u};
    std::memcpy(Out, Marks, sizeof Marks);
    return DBIERR_NONE;
}

DBIResult TCursor::ToBookmark(const std::uint8_t* Bookmark) {
    std::uint32_t Marks[2];
    std::memcpy(Marks, Bookmark, sizeof Marks);
    if (Marks[1] != 0x4B4D4B42u) return DBIERR_INVALIDPARAM;
    if (Marks[0] >= FTable->RecordCount()) return DBIERR_RECDELETED;
    FState = sOn, FPosition = Marks[0], FCrack = false;
    return DBIERR_NONE;
}

DBIResult TCursor::LockForWrite(std::uint32_t Position, bool& TookLock) {
    TookLock = !FLocks.count(Position);
    if (!TookLock) return DBIERR_NONE;
    return FTable->LockRecord(Position);
}

DBIResult TCursor::Insert(DBILockType Lock, std::uint8_t* Buffer) {
    std::uint32_t Position = 0;
    if (DBIResult Code = FTable->InsertRecord(Buffer, TakeBlobChanges(Buffer), Position)) return Code;
    FState = sOn, FPosition = Position, FCrack = false;
    if (Lock != dbiNOLOCK && FTable->LockRecord(Position) == DBIERR_NONE) FLocks.insert(Position);
    return DBIERR_NONE;
}

DBIResult TCursor::Modify(std::uint8_t* Buffer, bool FreeLock) {
    if (FState != sOn || FCrack) return DBIERR_NOCURRREC;
    bool TookLock = false;
    if (DBIResult Code = LockForWrite(FPosition, TookLock)) return Code;
    std::uint32_t Old = FPosition;
    DBIResult Code = FTable->ModifyRecord(FPosition, Buffer, TakeBlobChanges(Buffer));
    if (TookLock || FreeLock) FTable->UnlockRecord(Old), FLocks.erase(Old);
    return Code;
}

DBIResult TCursor::Delete() {
    if (FState != sOn || FCrack) return DBIERR_NOCURRREC;
    bool TookLock = false;
    if (DBIResult Code = LockForWrite(FPosition, TookLock)) return Code;
    DBIResult Code = FTable->DeleteRecord(FPosition);
    FTable->UnlockRecord(FPosition), FLocks.erase(FPosition);
    if (Code == DBIERR_NONE) FCrack = true;
    return Code;
}

DBIResult TCursor::ReleaseLocks(bool All) {
    if (!All) {
        if (FState != sOn || !FLocks.count(FPosition)) return DBIERR_NONE;
        FLocks.erase(FPosition);
        return FTable->UnlockRecord(FPosition);
    }
    for (std::uint32_t Position : FLocks) FTable->UnlockRecord(Position);
    FLocks.clear();
    return DBIERR_NONE;
}

DBIResult TCursor::FieldOf(std::uint16_t Field, const FLDDesc*& Desc) const {
    const std::vector<FLDDesc>& Fields = this->Desc().Fields;
    if (Field < 1 || Field > Fields.size()) return DBIERR_OUTOFRANGE;
    Desc = &Fields[Field - 1];
    return Desc->iFldType == fldBLOB ? DBIERR_NONE : DBIERR_INVALIDFLDTYPE;
}

DBIResult TCursor::OpenBlob(std::uint8_t* Buffer, std::uint16_t Field, DBIOpenMode Mode) {
    const FLDDesc* Desc;
    if (!Buffer) return DBIERR_INVALIDPARAM;
    if (DBIResult Code = FieldOf(Field, Desc)) return Code;
    if (Mode == dbiREADWRITE && this->Desc().ReadOnly) return DBIERR_TABLEREADONLY;
    TOpenBlob& Blob = FBlobs[{Buffer, Field}];
    Blob.Open = true;
    if (Mode == dbiREADWRITE) Blob.Mode = dbiREADWRITE;
    return DBIERR_NONE;
}

DBIResult TCursor::Loaded(std::uint8_t* Buffer, std::uint16_t Field, TOpenBlob*& Blob) {
    auto Found = FBlobs.find({Buffer, Field});
    if (Found == FBlobs.end() || !Found->second.Open) return DBIERR_BLOBNOTOPENED;
    Blob = &Found->second;
    if (Blob->Loaded || Blob->Changed) return DBIERR_NONE;
    const FLDDesc& Desc = this->Desc().Fields[Field - 1];
    std::uint32_t Size = 0, Read = 0;
    if (DBIResult Code = FTable->BlobSize(Desc, Buffer, Size)) return Code;
    Blob->Data.resize(Size);
    if (Size)
        if (DBIResult Code = FTable->ReadBlob(Desc, Buffer, 0, Size, Blob->Data.data(), Read)) return Code;
    Blob->Data.resize(Read);
    Blob->Loaded = true;
    return DBIERR_NONE;
}

DBIResult TCursor::BlobSize(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t& Size) {
    Size = 0;
    auto Found = FBlobs.find({Buffer, Field});
    if (Found == FBlobs.end() || !Found->second.Open) return DBIERR_BLOBNOTOPENED;
    if (Found->second.Loaded || Found->second.Changed)
        return Size = std::uint32_t(Found->second.Data.size()), 0;
    return FTable->BlobSize(Desc().Fields[Field - 1], Buffer, Size);
}

DBIResult TCursor::ReadBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Offset,
                            std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) {
    Read = 0;
    TOpenBlob* Blob;
    if (DBIResult Code = Loaded(Buffer, Field, Blob)) return Code;
    if (Offset > Blob->Data.size()) return DBIERR_ENDOFBLOB;
    Read = std::min<std::uint32_t>(Length, std::uint32_t(Blob->Data.size() - Offset));
    if (Read) std::memcpy(Dest, Blob->Data.data() + Offset, Read);
    return DBIERR_NONE;
}

DBIResult TCursor::WriteBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Offset,
                             std::uint32_t Length, const std::uint8_t* Source) {
    TOpenBlob* Blob;
    if (DBIResult Code = Loaded(Buffer, Field, Blob)) return Code;
    if (Blob->Mode != dbiREADWRITE) return DBIERR_TABLEREADONLY;
    if (Offset > Blob->Data.size()) return DBIERR_ENDOFBLOB;
    if (Offset + std::uint64_t(Length) > Blob->Data.size()) Blob->Data.resize(Offset + Length);
    if (Length) std::memcpy(Blob->Data.data() + Offset, Source, Length);
    Blob->Changed = true;
    return DBIERR_NONE;
}

DBIResult TCursor::TruncateBlob(std::uint8_t* Buffer, std::uint16_t Field, std::uint32_t Length) {
    TOpenBlob* Blob;
    if (DBIResult Code = Loaded(Buffer, Field, Blob)) return Code;
    if (Blob->Mode != dbiREADWRITE) return DBIERR_TABLEREADONLY;
    if (Length < Blob->Data.size()) Blob->Data.resize(Length);
    Blob->Changed = true;
    return DBIERR_NONE;
}

DBIResult TCursor::FreeBlob(std::uint8_t* Buffer, std::uint16_t Field) {
    auto Found = FBlobs.find({Buffer, Field});
    if (Found == FBlobs.end() || !Found->second.Open) return DBIERR_BLOBNOTOPENED;
    if (Found->second.Changed)
        Found->second.Open = false;
    else
        FBlobs.erase(Found);
    return DBIERR_NONE;
}

TBlobChanges TCursor::TakeBlobChanges(const std::uint8_t* Buffer) {
    TBlobChanges Changes;
    for (auto I = FBlobs.begin(); I != FBlobs.end();)
        if (I->first.Buffer == Buffer) {
            if (I->second.Changed) Changes.push_back({I->first.Field, std::move(I->second.Data)});
            I = FBlobs.erase(I);
        } else
            ++I;
    return Changes;
}

void TCursor::ForgetBlobs(const std::uint8_t* Buffer) {
    for (auto I = FBlobs.begin(); I != FBlobs.end();)
        I = I->first.Buffer == Buffer ? FBlobs.erase(I) : std::next(I);
}

} // namespace engine

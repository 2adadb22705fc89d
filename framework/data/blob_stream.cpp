/*
 * Works on a private copy of a blob field's bytes: the constructor checks the field and loads the
 * copy, the read, write and seek calls move over it, and Destroy hands it back to the dataset if
 * it was changed. Until the stream is freed, the dataset sees none of the writes.
 */
#include "framework/data/blob_stream.h"

#include "framework/core/class_impl.h"
#include "framework/data/dataset.h"

#include <algorithm>
#include <cstring>

namespace fw {

FW_IMPLEMENT_CLASS(TBlobStream)

TBlobStream::TBlobStream(TField* Field, TBlobStreamMode Mode) : FField(Field), FMode(Mode) {
    TDataSet* DataSet = Field->DataSet();
    if (!DataSet) DatabaseError("Field '" + Field->DisplayName() + "' has no dataset");
    if (!Field->IsBlob()) DatabaseError("Field '" + Field->DisplayName() + "' is not a blob field");
    if (Mode != bmRead) {
        if (!InEditMode(DataSet->State())) DatabaseError("Dataset not in edit or insert mode");
        if (Field->ReadOnly()) DatabaseError("Field '" + Field->DisplayName() + "' cannot be modified");
    }
    // A bmWrite stream starts empty and already counts as modified, so freeing it without a single
    // write still stores an empty blob.
    if (Mode == bmWrite)
        FModified = true;
    else
        FData = DataSet->GetBlobValue(Field);
}

void TBlobStream::Destroy() {
    // The dataset is asked for again here; if the field has lost it since the stream was opened,
    // the change is dropped.
    if (FModified && FField->DataSet()) FField->DataSet()->SetBlobValue(FField, std::move(FData));
    inherited::Destroy();
}

Int64 TBlobStream::Read(void* Buffer, Int64 Count) {
    // Seek may leave the position past the end; the max turns that into 0 bytes available. With 10
    // bytes and position 8, a Count of 5 copies 2.
    Int64 Available = std::max<Int64>(0, static_cast<Int64>(FData.size()) - FPosition);
    Int64 Done = std::clamp<Int64>(Count, 0, Available);
    if (Done > 0) std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(Done));
    FPosition += Done;
    return Done;
}

Int64 TBlobStream::Write(const void* Buffer, Int64 Count) {
    if (FMode == bmRead) throw EStreamError("Cannot write to a blob opened for reading");
    if (Count <= 0) return 0;
    if (FPosition + Count > static_cast<Int64>(FData.size()))
        FData.resize(static_cast<std::size_t>(FPosition + Count));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition += Count;
    FModified = true;
    return Count;
}

Int64 TBlobStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    Int64 Base = Origin == soFromBeginning ? 0
                 : Origin == soFromCurrent ? FPosition
                                           : static_cast<Int64>(FData.size());
    FPosition = std::max<Int64>(0, Base + Offset);
    return FPosition;
}

void TBlobStream::SetSize(Int64 NewSize) {
    if (FMode == bmRead) throw EStreamError("Cannot write to a blob opened for reading");
    FData.resize(static_cast<std::size_t>(std::max<Int64>(0, NewSize)));
    FPosition = std::min(FPosition, static_cast<Int64>(FData.size()));
    FModified = true;
}

} // namespace fw

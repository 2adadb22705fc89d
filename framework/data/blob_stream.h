// TBlobStream: the contents of a blob field of the current record buffer as a stream. Reading sees
// an unposted edit of the record; a stream opened for writing (in edit or insert state) replaces
// (bmWrite) or changes (bmReadWrite) the blob of the record being edited when it is freed, and
// the dataset then treats the record as modified.
#pragma once

#include "engine/value.h"
#include "framework/core/streams.h"
#include "framework/data/db_types.h"

namespace fw {

class TField;

class TBlobStream : public TStream {
    FW_CLASS(TBlobStream, TStream)

public:
    TBlobStream(TField* Field, TBlobStreamMode Mode);
    void Destroy() override;

    Int64 Read(void* Buffer, Int64 Count) override;
    Int64 Write(const void* Buffer, Int64 Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;
    // Cuts the blob at the current position.
    void Truncate() { SetSize(FPosition); }

protected:
    ~TBlobStream() override = default;

private:
    TField* FField;
    TBlobStreamMode FMode;
    engine::TBytes FData;
    Int64 FPosition = 0;
    bool FModified = false;
};

} // namespace fw

// The Paradox implementation of TTableDriver: logical record buffers (record.h) over the table's
// own records, with text converted between the table's code page and UTF-8.
#pragma once

#include <memory>

#include "engine/driver.h"
#include "engine/paradox/px_error.h"
#include "engine/paradox/px_table.h"

namespace engine::paradox {

class TParadoxDriver : public TTableDriver {
public:
    static DBIResult Open(io::TFileSystem& Files, const std::string& Path, const TOpenOptions& Options,
                          std::unique_ptr<TTableDriver>& Table);

    const TTableDesc& Desc() const override { return FDesc; }
    std::uint32_t RecordCount() override;
    std::uint32_t CachedRecordCount() override { return FTable->KnownRecordCount(); }
    DBIResult ReadRecord(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) override;
    DBIResult InsertRecord(const std::uint8_t* Buffer, const TBlobChanges& Blobs,
                           std::uint32_t& Position) override;
    DBIResult ModifyRecord(std::uint32_t& Position, const std::uint8_t* Buffer,
                           const TBlobChanges& Blobs) override;
    DBIResult DeleteRecord(std::uint32_t Position) override;
    DBIResult BlobSize(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t& Size) override;
    DBIResult ReadBlob(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t Offset,
                       std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) override;
    DBIResult Pack(TProgress* Progress) override;
    DBIResult Empty() override;
    DBIResult LockRecord(std::uint32_t Position) override;
    DBIResult UnlockRecord(std::uint32_t Position) override;
    DBIResult ScanTexts(TTextSink& Sink, TProgress* Progress) override;
    DBIResult Check(std::vector<std::string>& Problems) override;
    DBIResult Salvage(TRecordVisitor& Visitor) override;
    DBIResult JoinTransaction(TTransaction& Transaction) override;
    void LeaveTransaction(bool Committed) override;

    TPxTable& Table() { return *FTable; }

private:
    explicit TParadoxDriver(std::unique_ptr<TPxTable> Table, std::uint16_t CodePage);
    void ToBuffer(const std::uint8_t* Record, std::uint8_t* Buffer) const;
    std::vector<std::uint8_t> FromBuffer(const std::uint8_t* Buffer) const;
    TPxBlobWrites BlobWrites(const TBlobChanges& Blobs) const;
    const FLDDesc* BlobField(const FLDDesc& Field) const;

    std::unique_ptr<TPxTable> FTable;
    std::uint16_t FCodePage;
    TTableDesc FDesc;
    std::vector<std::uint8_t> FRecord; // the table's record ReadRecord decodes
};

// The engine's result code for a failure of the Paradox layer.
DBIResult PxResult(const EParadoxError& Error);
// Runs Work, turning the layer's exceptions into result codes.
template <class F> DBIResult PxGuard(F&& Work) {
    try {
        Work();
        return DBIERR_NONE;
    } catch (const EParadoxError& e) {
        return NoteFailure(PxResult(e), e.what());
    } catch (const std::bad_alloc&) {
        return DBIERR_NOMEMORY;
    }
}

// The logical description of a Paradox field, and the Paradox field for a logical description.
FLDDesc PxDescribe(const TPxField& Field);
DBIResult PxNativeField(const FLDDesc& Logical, TPxField& Field);

} // namespace engine::paradox

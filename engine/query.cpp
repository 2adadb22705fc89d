/*
 * Filters, sorts and projects a base table into a read-only driver. Placeholders have to be filled
 * through BindParameters before OpenQuery, which evaluates the WHERE and does not keep the SELECT
 * afterwards. OpenQuery resolves the SELECT against the base fields, wraps the base driver in a
 * TQueryTable and calls Run, which copies matching records whole into FRows and their sorted
 * sequence into FOrder. Reads go from a position through FOrder to a stored record, then from the
 * base layout to the result layout; blob calls translate the other way.
 */
#include "engine/query.h"

#include "engine/index/expression.h"
#include "engine/record.h"
#include "engine/sql/select.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

namespace {

// Used ends as the highest placeholder index plus one. It grows even when Params has no such
// entry, so the caller can see that values are short: indexes 0 to 2 with two values give 3
// against 2.
void SetParameters(sql::TPredicate& P, const std::vector<TValue>& Params, std::size_t& Used) {
    for (sql::TOperand* O : {&P.Left, &P.Right})
        if (O->Param != sql::NoField) {
            if (O->Param < Params.size()) O->Literal = Params[O->Param];
            Used = std::max(Used, O->Param + 1);
        }
    for (sql::TPredicate& Arg : P.Args) SetParameters(Arg, Params, Used);
}

class TQueryTable : public TTableDriver {
public:
    // LayoutRecord renumbers the copied descriptors and packs them afresh, but keeps a text length
    // that is already set. An 11-byte text field at base offset 4, selected alone, moves to offset
    // 0 with its null flag at 11, in a 12-byte buffer.
    TQueryTable(std::unique_ptr<TTableDriver> Base, std::vector<std::size_t> Selected)
        : FBase(std::move(Base)), FSelected(std::move(Selected)) {
        FDesc = FBase->Desc();
        FDesc.Fields.clear();
        for (std::size_t Field : FSelected) FDesc.Fields.push_back(FBase->Desc().Fields[Field]);
        FDesc.RecordBufferSize = LayoutRecord(FDesc.Fields);
        FDesc.SeqNums = 1;
        FDesc.SoftDeletes = false;
        FDesc.KeyFieldCount = 0;
        FDesc.ReadOnly = true;
        FDesc.ReadOnlyReason = "A query result cannot be changed";
        // This size doubles as the stride of FRows in Row, so it has to stay the base record size.
        FBaseBuffer.resize(FBase->Desc().RecordBufferSize);
    }

    // Reads the matching rows of the base table, then sorts them.
    DBIResult Run(const sql::TSelect& Select, TProgress* Progress) {
        // Whole base records are collected, since ORDER BY is compared in the base layout and may
        // use a field that is not selected.
        const std::vector<FLDDesc>& Fields = FBase->Desc().Fields;
        std::size_t Size = FBase->Desc().RecordBufferSize;
        struct TCollect : TRecordVisitor {
            const sql::TSelect* Select;
            const std::vector<FLDDesc>* Fields;
            std::vector<std::uint8_t>* Rows;
            std::size_t Size;
            std::uint32_t Count, Every;
            TProgress* Progress;
            bool Record(std::uint32_t Position, const std::uint8_t* Buffer, bool Deleted) override {
                if (Progress && Position % Every == 0 &&
                    !Progress->Report(int(std::uint64_t(Position) * 100 / Count), "Running query"))
                    return false;
                if (!Deleted && sql::Matches(*Select, index::BufferReader(*Fields, Buffer)))
                    Rows->insert(Rows->end(), Buffer, Buffer + Size);
                return true;
            }
        } Collect;
        std::uint32_t Count = FBase->RecordCount();
        Collect.Select = &Select, Collect.Fields = &Fields, Collect.Rows = &FRows, Collect.Size = Size;
        // Spaces the progress calls: 1000 records give one per 10 positions. The floor of 1 keeps
        // the modulo in Record from dividing by zero in tables under 100 records.
        Collect.Count = Count, Collect.Every = std::max<std::uint32_t>(Count / 100, 1),
        Collect.Progress = Progress;
        if (DBIResult Code = FBase->ReadRecords({}, Collect)) return Code;
        FOrder.resize(FRows.size() / Size);
        std::iota(FOrder.begin(), FOrder.end(), 0u);
        // Only the indexes are sorted, not the records. They start in the order read, and the
        // stable sort keeps that order between rows that compare equal.
        if (!Select.OrderBy.empty())
            std::stable_sort(FOrder.begin(), FOrder.end(), [&](std::uint32_t A, std::uint32_t B) {
                return sql::CompareForOrder(Select, index::BufferReader(Fields, Row(A)),
                                            index::BufferReader(Fields, Row(B))) < 0;
            });
        return DBIERR_NONE;
    }

    const TTableDesc& Desc() const override { return FDesc; }
    std::uint32_t RecordCount() override { return std::uint32_t(FOrder.size()); }

    DBIResult ReadRecord(std::uint32_t Position, std::uint8_t* Buffer, bool& Deleted) override {
        if (Position >= FOrder.size()) return DBIERR_EOF;
        Deleted = false;
        const std::uint8_t* Source = Row(FOrder[Position]);
        const std::vector<FLDDesc>& Base = FBase->Desc().Fields;
        ClearRecord(FDesc.Fields, Buffer, FDesc.RecordBufferSize);
        for (std::size_t I = 0; I < FSelected.size(); ++I)
            Copy(Base[FSelected[I]], Source, FDesc.Fields[I], Buffer);
        return DBIERR_NONE;
    }

    DBIResult InsertRecord(const std::uint8_t*, const TBlobChanges&, std::uint32_t&) override {
        return ReadOnly();
    }
    DBIResult ModifyRecord(std::uint32_t&, const std::uint8_t*, const TBlobChanges&) override {
        return ReadOnly();
    }
    DBIResult DeleteRecord(std::uint32_t) override { return ReadOnly(); }
    DBIResult Pack(TProgress*) override { return ReadOnly(); }
    DBIResult Empty() override { return ReadOnly(); }
    DBIResult LockRecord(std::uint32_t) override { return DBIERR_NONE; }
    DBIResult UnlockRecord(std::uint32_t) override { return DBIERR_NONE; }

    DBIResult BlobSize(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t& Size) override {
        // BaseBlob has to run before FBaseBuffer is passed on, as it puts this field's blob
        // reference there.
        const FLDDesc& Base = BaseBlob(Field, Buffer);
        return FBase->BlobSize(Base, FBaseBuffer.data(), Size);
    }
    DBIResult ReadBlob(const FLDDesc& Field, const std::uint8_t* Buffer, std::uint32_t Offset,
                       std::uint32_t Length, std::uint8_t* Dest, std::uint32_t& Read) override {
        const FLDDesc& Base = BaseBlob(Field, Buffer);
        return FBase->ReadBlob(Base, FBaseBuffer.data(), Offset, Length, Dest, Read);
    }

    DBIResult ScanTexts(TTextSink& Sink, TProgress*) override {
        std::vector<std::uint8_t> Buffer(FDesc.RecordBufferSize);
        for (std::uint32_t Position = 0; Position < FOrder.size(); ++Position) {
            bool Deleted = false;
            ReadRecord(Position, Buffer.data(), Deleted);
            for (const FLDDesc& Field : FDesc.Fields) {
                std::string Text =
                    Field.iFldType == fldBLOB ? std::string() : ToText(GetField(Field, Buffer.data()));
                // Spaces are trimmed at both ends: "  ab " gives First 2, Last 3 and length 2. A
                // blank text is sent with length 0. The pointer goes into a local string, so the
                // sink can use it only during the call.
                std::size_t First = Text.find_first_not_of(' '), Last = Text.find_last_not_of(' ');
                if (First == std::string::npos) First = Last = 0, Text.clear();
                Sink.Field(Text.data() + First, Text.empty() ? 0 : Last - First + 1);
            }
            Sink.EndRecord();
        }
        return DBIERR_NONE;
    }
    DBIResult Check(std::vector<std::string>&) override { return DBIERR_NONE; }

private:
    static DBIResult ReadOnly() { return DBIERR_TABLEREADONLY; }
    const std::uint8_t* Row(std::uint32_t I) const {
        return FRows.data() + std::size_t(I) * FBaseBuffer.size();
    }

    // Serves both directions between the layouts, relying on a field having the same iLen in each
    // while the offsets differ.
    static void Copy(const FLDDesc& From, const std::uint8_t* Source, const FLDDesc& To,
                     std::uint8_t* Target) {
        std::memcpy(Target + To.iOffset, Source + From.iOffset, From.iLen);
        SetFieldNull(To, Target, IsFieldNull(From, Source));
    }

    // The base table's field for a blob field of the result, with its reference put back into a
    // base-layout buffer, which is all the base driver reads.
    const FLDDesc& BaseBlob(const FLDDesc& Field, const std::uint8_t* Buffer) {
        // iFldNum counts from 1: with FSelected {4, 0}, result field 2 reads FSelected[1] and
        // gives base field 0.
        const FLDDesc& Base = FBase->Desc().Fields[FSelected[Field.iFldNum - 1u]];
        ClearRecord(FBase->Desc().Fields, FBaseBuffer.data(), std::uint16_t(FBaseBuffer.size()));
        Copy(Field, Buffer, Base, FBaseBuffer.data());
        return Base;
    }

    std::unique_ptr<TTableDriver> FBase;
    std::vector<std::size_t> FSelected; // base fields, 0-based, in result order
    TTableDesc FDesc;
    std::vector<std::uint8_t> FRows; // matching base records, back to back
    std::vector<std::uint32_t> FOrder;
    // Scratch record that each BlobSize or ReadBlob call overwrites, so such calls on one table
    // must not overlap.
    std::vector<std::uint8_t> FBaseBuffer;
};

} // namespace

// Literals are replaced during the walk, so a count mismatch can leave some already set. Without a
// WHERE the count is 0 and any given value is an error.
DBIResult BindParameters(sql::TSelect& Select, const std::vector<TValue>& Params, std::string& Message) {
    std::size_t Used = 0;
    if (Select.HasWhere) SetParameters(Select.Where, Params, Used);
    if (Used == Params.size()) return DBIERR_NONE;
    Message = "The statement has " + std::to_string(Used) + " parameters; " + std::to_string(Params.size()) +
              " were given";
    return DBIERR_INVALIDPARAM;
}

DBIResult OpenQuery(std::unique_ptr<TTableDriver> Base, sql::TSelect Select, TProgress* Progress,
                    std::unique_ptr<TTableDriver>& Result, std::string& Message) {
    if (DBIResult Code = sql::Bind(Select, Base->Desc().Fields, Message)) return Code;
    // Worked out before the move below, which leaves Base empty.
    std::vector<std::size_t> Selected = sql::SelectedFields(Select, Base->Desc().Fields.size());
    auto Query = std::make_unique<TQueryTable>(std::move(Base), std::move(Selected));
    // On failure Result keeps its old value, and Query destroys the base driver as it goes out of
    // scope. Message is not set for errors from Run.
    if (DBIResult Code = Query->Run(Select, Progress)) return Code;
    Result = std::move(Query);
    return DBIERR_NONE;
}

} // namespace engine

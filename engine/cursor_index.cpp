// TCursor's indexes: loading and adding them, building their orders, switching the view, key
// search and ranges.
#include "engine/cursor.h"

#include <algorithm>

namespace engine {

index::TFieldReader TCursor::Reader(const std::uint8_t* Buffer) const {
    return index::BufferReader(Desc().Fields, Buffer);
}

// Loads the stored indexes first, then describes the primary key as an index over the leading
// fields. Field numbers count from 1, so a KeyFieldCount of 2 gives KeyFields {1, 2}. Without key
// fields FPrimary stays unset, and the methods below test it before they use it.
DBIResult TCursor::LoadIndexes(std::string& Message) {
    if (DBIResult Code = FIndexes.Load(Message)) return Code;
    if (Desc().KeyFieldCount == 0) return DBIERR_NONE;
    index::TIndexDefinition Primary;
    Primary.Primary = Primary.Unique = true;
    for (std::uint16_t Field = 1; Field <= Desc().KeyFieldCount; ++Field) Primary.KeyFields.push_back(Field);
    return index::TIndex::Create(Primary, Desc().Fields, FPrimary, Message);
}

namespace {

// Feeds a bulk read of the table to an index builder, reporting progress every percent.
class TBuildVisitor : public TRecordVisitor {
public:
    // FEvery is the number of records between reports: 250 records give 2, and 40 records give 1,
    // since the floor of 1 keeps the modulo in Record from dividing by zero. FFields is a
    // reference, so the field list must outlive the visitor.
    TBuildVisitor(index::TIndex& Index, const std::vector<FLDDesc>& Fields, std::uint32_t Count,
                  TProgress* Progress)
        : FBuilder(Index), FFields(Fields), FCount(Count), FEvery(std::max<std::uint32_t>(Count / 100, 1)),
          FProgress(Progress) {
        const index::TIndexDefinition& D = Index.Definition();
        FMessage = "Building index " + (D.TagName.empty() ? D.Name : D.TagName);
        FBuilder.Reserve(Count);
    }
    bool Record(std::uint32_t Position, const std::uint8_t* Buffer, bool Deleted) override {
        // The product is taken in 64 bits because Position * 100 would overflow 32 bits from about
        // 43 million records on. Returning false asks the read to stop.
        if (FProgress && Position % FEvery == 0 && !Report(int(std::uint64_t(Position) * 100 / FCount)))
            return false;
        // Deleted records get no entry. The builder takes record numbers from 1 while positions
        // count from 0; PlaceOfRecord adds the same 1 when it looks a record up.
        if (!Deleted) FBuilder.Add(index::BufferReader(FFields, Buffer), Position + 1);
        return true;
    }
    bool Report(int Percent) { return !FProgress || FProgress->Report(Percent, FMessage); }
    DBIResult Finish() { return FBuilder.Finish(); }

private:
    index::TIndexBuilder FBuilder;
    const std::vector<FLDDesc>& FFields;
    std::uint32_t FCount, FEvery;
    TProgress* FProgress;
    std::string FMessage;
};

// The fields a build has to decode: the key fields of a plain index; every field for expressions
// and conditions, whose fields the compiled form does not list.
std::vector<bool> FieldsOfKey(const index::TIndexDefinition& D, std::size_t FieldCount) {
    bool ByNumbers = !D.Expression && !D.KeyFields.empty() && !D.Subset &&
                     std::find(D.KeyFields.begin(), D.KeyFields.end(), 0) == D.KeyFields.end();
    // An empty result asks the table for every field. Otherwise the flags are 0-based: KeyFields
    // {3, 1} in a table of five fields gives true, false, true, false, false.
    if (!ByNumbers) return {};
    std::vector<bool> Wanted(FieldCount);
    for (std::uint16_t Field : D.KeyFields)
        if (Field >= 1 && Field <= FieldCount) Wanted[Field - 1u] = true;
    return Wanted;
}

} // namespace

DBIResult TCursor::Build(index::TIndex& Index, TProgress* Progress) {
    Index.Discard();
    TBuildVisitor Visitor(Index, Desc().Fields, FTable->RecordCount(), Progress);
    if (DBIResult Code = FTable->ReadRecords(FieldsOfKey(Index.Definition(), Desc().Fields.size()), Visitor))
        return Code;
    if (DBIResult Code = Visitor.Finish()) return Code;
    // The order is complete here, but a refusal of the last report still discards it, so a
    // cancelled build leaves no order behind.
    if (!Visitor.Report(100)) return Index.Discard(), DBIERR_USERABORT;
    return DBIERR_NONE;
}

// Builds the missing orders of unique and primary indexes, then that of the current one. Other
// unbuilt indexes are passed over; SwitchToIndex builds one when it is chosen.
DBIResult TCursor::BuildForWrites() {
    for (std::size_t I = 0; I < FIndexes.Count(); ++I) {
        index::TIndex& Index = FIndexes.At(I);
        const index::TIndexDefinition& D = Index.Definition();
        if ((D.Unique || D.Primary) && !Index.Built())
            if (DBIResult Code = Build(Index, nullptr)) return Code;
    }
    return BuildCurrent();
}

DBIResult TCursor::BuildCurrent() {
    return FIndex && !FIndex->Built() ? Build(*FIndex, nullptr) : DBIERR_NONE;
}

// Index orders refer to records by number and FBounds holds natural positions, so both go stale
// when records move. Only the index in view is rebuilt at once.
void TCursor::PositionsShifted() {
    FIndexes.DiscardOrders();
    FBoundsStale = true;
    BuildCurrent();
}

DBIResult TCursor::AddIndex(const IDXDesc& IdxDesc, TProgress* Progress, std::string& Message) {
    if (Desc().ReadOnly) return DBIERR_TABLEREADONLY;
    index::TIndexDefinition Definition = index::FromIndexDesc(IdxDesc);
    if (Definition.Primary && Desc().KeyFieldCount > 0) {
        Message = "The table has a primary key already";
        return DBIERR_INDEXEXISTS;
    }
    std::string Name = Definition.TagName.empty() ? Definition.Name : Definition.TagName;
    if (Name.empty()) return DBIERR_INVALIDPARAM;
    index::TIndex* Added = nullptr;
    if (DBIResult Code = FIndexes.Add(Definition, Added, Message)) return Code;
    // The index has to be in FIndexes before it can be filled, so a failed build must take it out
    // again. Duplicate keys in a unique index show up here, as DBIERR_KEYVIOL from the build.
    if (DBIResult Code = Build(*Added, Progress)) {
        if (Code == DBIERR_KEYVIOL) Message = "Records share a key of the unique index " + Name;
        FIndexes.Drop(Name);
        return Code;
    }
    return DBIERR_NONE;
}

DBIResult TCursor::DeleteIndex(const std::string& Name) {
    if (Desc().ReadOnly) return DBIERR_TABLEREADONLY;
    index::TIndex* Index = FIndexes.Find(Name);
    if (!Index) return DBIERR_OBJNOTFOUND;
    // The view must let go of the index before Drop. The range goes too, since its values belong
    // to that index's key, and the cursor returns to the start of the natural order.
    if (Index == FIndex) FIndex = nullptr, FRange.reset(), FState = sBOF;
    return FIndexes.Drop(Name);
}

DBIResult TCursor::Reindex(TProgress* Progress) {
    for (std::size_t I = 0; I < FIndexes.Count(); ++I)
        if (DBIResult Code = Build(FIndexes.At(I), Progress)) return Code;
    FBoundsStale = true;
    return DBIERR_NONE;
}

DBIResult TCursor::SwitchToIndex(const std::string& Name, bool KeepRecord) {
    index::TIndex* Target = Name.empty() ? nullptr : FIndexes.Find(Name);
    if (!Name.empty() && !Target) return DBIERR_OBJNOTFOUND;
    std::optional<std::uint32_t> Record;
    // The record number has to be taken before FIndex changes, because FPosition counts places in
    // the old view.
    if (KeepRecord && FState == sOn && !FCrack) Record = RecordAt(FPosition);
    index::TIndex* Previous = FIndex;
    FIndex = Target;
    // A failed build restores the old index. Range, state and position have not been touched yet,
    // so the cursor stays as it was.
    if (DBIResult Code = BuildCurrent()) return FIndex = Previous, Code;
    FRange.reset();
    FBoundsStale = true;
    FState = sBOF, FCrack = false;
    if (!Record) return DBIERR_NONE;
    FScratch.resize(Desc().RecordBufferSize);
    bool Deleted = false;
    // The record's key is needed to find its place in the new view. If the read fails or the new
    // index does not hold the record, the cursor stays before the first record and the switch
    // still succeeds.
    if (FTable->ReadRecord(*Record, FScratch.data(), Deleted) == DBIERR_NONE)
        if (std::optional<std::uint32_t> Place = PlaceOfRecord(*Record, FScratch.data())) PlaceOn(*Place);
    return DBIERR_NONE;
}

void TCursor::IndexDescs(std::vector<IDXDesc>& Descs, int& Current) {
    Descs.clear();
    Current = -1;
    if (FPrimary) {
        Descs.emplace_back();
        index::ToIndexDesc(FPrimary->Definition(), Descs.back());
        if (!FIndex) Current = 0;
    }
    for (std::size_t I = 0; I < FIndexes.Count(); ++I) {
        const index::TIndex& Index = FIndexes.At(I);
        // Current is taken before the descriptor is appended and iIndexId after it, so one counts
        // from 0 and the other from 1. With a primary key, the first other index has Current 1 and
        // iIndexId 2.
        if (&Index == FIndex) Current = int(Descs.size());
        Descs.emplace_back();
        index::ToIndexDesc(Index.Definition(), Descs.back());
        Descs.back().iIndexId = std::uint16_t(Descs.size());
    }
}

std::optional<std::uint32_t> TCursor::PlaceOfRecord(std::uint32_t Position, const std::uint8_t* Buffer) {
    std::uint32_t Place = Position;
    if (FIndex) {
        index::TFieldReader Record = Reader(Buffer);
        if (!FIndex->Holds(Record)) return std::nullopt;
        std::optional<std::size_t> Found = FIndex->Order().PositionOf(FIndex->KeyOf(Record), Position + 1);
        if (!Found) return std::nullopt;
        Place = std::uint32_t(*Found);
    }
    TBounds B = Bounds();
    // A record outside the active range has no place, just like one the index leaves out.
    if (Place < B.First || Place >= B.End) return std::nullopt;
    return Place;
}

// The first natural position whose primary key comes after Key (After) or does not come before it;
// a key that Key starts counts as equal to it, as in a partial search.
std::uint32_t TCursor::PrimaryBound(const std::string& Key, bool After) {
    // Binary search over natural positions, which relies on the records being stored in primary
    // key order. With keys A, B, B, C and Key B the result is 1 without After and 3 with it.
    std::uint32_t Low = 0, High = FTable->RecordCount();
    std::vector<std::uint8_t> Buffer(Desc().RecordBufferSize);
    // One reader serves the whole search: it looks into Buffer, which each ReadRecord below
    // refills.
    index::TFieldReader Record = Reader(Buffer.data());
    while (Low < High) {
        std::uint32_t Middle = Low + (High - Low) / 2;
        bool Deleted = false;
        if (FTable->ReadRecord(Middle, Buffer.data(), Deleted)) return High;
        std::string Stored = FPrimary->KeyOf(Record);
        int Order = Stored.starts_with(Key) ? 0 : Stored.compare(Key);
        if (After ? Order <= 0 : Order < 0)
            Low = Middle + 1;
        else
            High = Middle;
    }
    return Low;
}

TCursor::TBounds TCursor::Bounds() {
    if (!FRange) return {0, FIndex ? std::uint32_t(FIndex->Order().Size()) : FTable->RecordCount()};
    const TRange& R = *FRange;
    if (FIndex) {
        auto [First, End] = FIndex->Range(R.Low, R.LowIncluded, R.High, R.HighIncluded, R.Partial);
        return {std::uint32_t(First), std::uint32_t(End)};
    }
    // Each primary bound costs a series of record reads, so the pair is kept until FBoundsStale is
    // set. Bounds in an index are asked for anew on each call.
    if (FBoundsStale) {
        FBounds = {0, FTable->RecordCount()};
        if (!R.Low.empty())
            FBounds.First = PrimaryBound(FPrimary->SearchKey(R.Low, R.Partial), !R.LowIncluded);
        if (!R.High.empty())
            FBounds.End = PrimaryBound(FPrimary->SearchKey(R.High, R.Partial), R.HighIncluded);
        // A low value above the high one would put End before First; raising End makes the range
        // empty. For keys 10, 20, 20, 30, low 30 and high 10, both included, give 3 and 1, which
        // becomes 3 and 3.
        FBounds.End = std::max(FBounds.First, FBounds.End);
        FBoundsStale = false;
    }
    return FBounds;
}

DBIResult TCursor::SetToKey(DBISearchCond Condition, const std::vector<TValue>& Values, bool Partial) {
    if (!FIndex && !FPrimary) return DBIERR_NOTINDEXED;
    std::uint32_t First, End;
    if (FIndex) {
        auto Block = FIndex->Find(Values, Partial);
        First = std::uint32_t(Block.first), End = std::uint32_t(Block.second);
    } else {
        std::string Key = FPrimary->SearchKey(Values, Partial);
        First = PrimaryBound(Key, false), End = PrimaryBound(Key, true);
    }
    TBounds B = Bounds();
    // First and End enclose the matching keys, and clamping cuts them to the range. A block wholly
    // outside it becomes empty, so an equal search fails, while a block below the range leads the
    // other searches to the range's first record.
    First = std::clamp(First, B.First, B.End), End = std::clamp(End, B.First, B.End);
    if (Condition == keySEARCHEQ) {
        if (First == End) return DBIERR_RECNOTFOUND;
        return PlaceOn(First), DBIERR_NONE;
    }
    // For keys 10, 20, 20, 30 a search for 20 gives First 1 and End 3: greater lands on 3, the
    // remaining condition on 1. For 25 both are 3, so both land on 30.
    std::uint32_t Place = Condition == keySEARCHGT ? End : First;
    if (Place >= B.End) return FState = sEOF, FCrack = false, DBIERR_EOF;
    return PlaceOn(Place), DBIERR_NONE;
}

DBIResult TCursor::SetRange(const std::vector<TValue>& Low, bool LowIncluded, const std::vector<TValue>& High,
                            bool HighIncluded, bool Partial) {
    if (!FIndex && !FPrimary) return DBIERR_NOTINDEXED;
    // Only the limits are stored; Bounds works out the positions when they are next needed.
    FRange = TRange{Low, High, LowIncluded, HighIncluded, Partial};
    FBoundsStale = true;
    FState = sBOF, FCrack = false;
    return DBIERR_NONE;
}

DBIResult TCursor::ResetRange() {
    // The cached bounds need no mark here: Bounds ignores them without a range, and SetRange marks
    // them stale.
    FRange.reset();
    FState = sBOF, FCrack = false;
    return DBIERR_NONE;
}

} // namespace engine

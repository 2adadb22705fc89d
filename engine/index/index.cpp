/*
 * Turns table records into key bytes and keeps those keys sorted, for each index of a table.
 * TIndex::Create resolves a definition into key fields or a compiled expression; Holds filters a
 * record, KeyOf encodes it, and the bytes go into the index's TOrder. An index takes changes once
 * a TIndexBuilder has been fed the table's records and Finish has succeeded; before that, Insert
 * and Remove leave it alone. TIndexSet passes a change to its indexes one after another and undoes
 * the earlier ones when a later one refuses.
 */
#include "engine/index/index.h"

#include <algorithm>

namespace engine::index {

// FOrder reads FDefinition, not the parameter, which has been moved from by then; this relies on
// FDefinition being declared before FOrder. A primary index is unique even when its definition
// does not say so.
TIndex::TIndex(TIndexDefinition Definition, std::optional<TExpression> Key,
               std::optional<TExpression> Condition, std::vector<std::size_t> KeyFields)
    : FDefinition(std::move(Definition)), FKey(std::move(Key)), FCondition(std::move(Condition)),
      FKeyFields(std::move(KeyFields)),
      FOrder(FDefinition.Unique || FDefinition.Primary, FDefinition.Descending) {}

DBIResult TIndex::Create(const TIndexDefinition& Definition, const std::vector<FLDDesc>& Fields,
                         std::unique_ptr<TIndex>& Index, std::string& Message) {
    std::optional<TExpression> key, condition;
    std::vector<std::size_t> keyFields;
    // A plain index may name its one field by the expression text and leave the numbers zero.
    bool byNumbers =
        !Definition.Expression && !Definition.KeyFields.empty() &&
        std::find(Definition.KeyFields.begin(), Definition.KeyFields.end(), 0) == Definition.KeyFields.end();
    try {
        // A single zero among the numbers sends the whole definition down the expression path, so
        // number - 1 below cannot wrap round.
        if (byNumbers) {
            for (std::uint16_t number : Definition.KeyFields) {
                // Field numbers count from 1, so a table of 5 fields accepts 1 to 5, and number 3
                // is stored as place 2.
                if (number > Fields.size()) {
                    Message = "Key field " + std::to_string(number) + " is not a field of the table";
                    return DBIERR_INVALIDFIELDNAME;
                }
                if (Fields[number - 1].iFldType == fldBLOB) {
                    Message =
                        std::string("Field '") + Fields[number - 1].szName + "' cannot be part of a key";
                    return DBIERR_INVALIDFLDTYPE;
                }
                keyFields.push_back(number - 1u);
            }
        } else {
            // Set before compiling because the catch block appends the fault to it, which tells
            // the user which of the two texts was wrong.
            Message = "Key expression: ";
            key = TExpression::Compile(Definition.KeyExpression, Fields);
        }
        if (Definition.Subset && !Definition.KeyCondition.empty()) {
            Message = "Condition: ";
            condition = TExpression::CompileCondition(Definition.KeyCondition, Fields);
        }
    } catch (const TSyntaxError& e) {
        Message += e.what();
        return DBIERR_INVALIDPARAM;
    }
    Message.clear();
    Index.reset(new TIndex(Definition, std::move(key), std::move(condition), std::move(keyFields)));
    return DBIERR_NONE;
}

bool TIndex::Holds(const TFieldReader& Record) const {
    return !FCondition || FCondition->Test(Record);
}

std::string TIndex::KeyOf(const TFieldReader& Record) const {
    std::string key;
    // Field parts are joined in definition order. TIndexBuilder::Add must produce the same bytes,
    // or Remove would not find entries that came from a build.
    if (FKey) {
        AppendKey(key, FKey->Evaluate(Record), Collation());
    } else {
        for (std::size_t field : FKeyFields) AppendKey(key, Record(field), Collation());
    }
    return key;
}

std::string TIndex::SearchKey(const std::vector<TValue>& Values, bool Partial) const {
    std::string key;
    for (std::size_t i = 0; i < Values.size(); ++i) {
        // Partial matters for a text in last place only; earlier values, and a last value of
        // another type, are encoded in full.
        bool last = i + 1 == Values.size();
        if (Partial && last && Values[i].Holds<std::string>())
            AppendTextPrefix(key, Values[i].Get<std::string>(), Collation());
        else
            AppendKey(key, Values[i], Collation());
    }
    return key;
}

std::pair<std::size_t, std::size_t> TIndex::Find(const std::vector<TValue>& Values, bool Partial) const {
    return FOrder.PrefixRange(SearchKey(Values, Partial));
}

std::pair<std::size_t, std::size_t> TIndex::Range(const std::vector<TValue>& Low, bool LowIncluded,
                                                  const std::vector<TValue>& High, bool HighIncluded,
                                                  bool Partial) const {
    std::size_t first = 0, end = FOrder.Size();
    if (!Low.empty()) {
        auto block = Find(Low, Partial);
        // If Low's keys fill positions [3, 6), the range starts at 3 when they are included and at
        // 6 when not. High works the other way round: its block's end when included, its start
        // when not.
        first = LowIncluded ? block.first : block.second;
    }
    if (!High.empty()) {
        auto block = Find(High, Partial);
        end = HighIncluded ? block.second : block.first;
    }
    // When Low stands after High in the index's order, end comes before first; the range is then
    // empty at first instead of reversed.
    return {first, std::max(first, end)};
}

void TIndex::Discard() {
    FOrder.Clear();
    FBuilt = false;
}

DBIResult TIndex::Insert(const TFieldReader& Record, TRecordId Id) {
    // Success for an unbuilt order, since the scan that builds it will meet the record, and for a
    // record outside the subset.
    if (!FBuilt || !Holds(Record)) return DBIERR_NONE;
    return FOrder.Insert(KeyOf(Record), Id) ? DBIERR_NONE : DBIERR_KEYVIOL;
}

void TIndex::Remove(const TFieldReader& Record, TRecordId Id) {
    // The key is worked out again from Record, so it must still give the field values the entry
    // was inserted with.
    if (FBuilt && Holds(Record)) FOrder.Remove(KeyOf(Record), Id);
}

TIndexBuilder::TIndexBuilder(TIndex& Index)
    : FIndex(Index), FBuilder(Index.FOrder.Unique(), Index.FOrder.Descending()) {}

void TIndexBuilder::Reserve(std::size_t Records) {
    // Room for 24 key bytes a record, so 1000 records reserve 24000 bytes; longer keys merely make
    // the arena grow.
    FBuilder.Reserve(Records, Records * 24);
}

void TIndexBuilder::Add(const TFieldReader& Record, TRecordId Id) {
    if (!FIndex.Holds(Record)) return;
    // FKey is one buffer reused for each record, which saves an allocation per key; the builder
    // copies the bytes out.
    FKey.clear();
    if (FIndex.FKey) {
        AppendKey(FKey, FIndex.FKey->Evaluate(Record), FIndex.Collation());
    } else {
        for (std::size_t field : FIndex.FKeyFields) AppendKey(FKey, Record(field), FIndex.Collation());
    }
    FBuilder.Add(FKey, Id);
}

DBIResult TIndexBuilder::Finish() {
    // On a duplicate the builder returns before it touches FOrder, and FBuilt is set only once the
    // new order is in place.
    if (FBuilder.Finish(FIndex.FOrder)) return DBIERR_KEYVIOL;
    FIndex.FBuilt = true;
    return DBIERR_NONE;
}

// Keeps a pointer to Files, which must outlive the set.
TIndexSet::TIndexSet(io::TFileSystem& Files, std::string TablePath, std::vector<FLDDesc> Fields)
    : FFiles(&Files), FTablePath(std::move(TablePath)), FFields(std::move(Fields)) {}

DBIResult TIndexSet::Load(std::string& Message) {
    std::vector<TIndexDefinition> definitions;
    if (DBIResult r = LoadDefinitions(*FFiles, FTablePath, definitions)) return r;
    // Compiled into a local list first, so one bad definition leaves the set's present indexes
    // untouched.
    std::vector<std::unique_ptr<TIndex>> indexes;
    for (const TIndexDefinition& d : definitions) {
        std::unique_ptr<TIndex> index;
        if (DBIResult r = TIndex::Create(d, FFields, index, Message)) {
            Message = "Index " + d.TagName + ": " + Message;
            return r;
        }
        indexes.push_back(std::move(index));
    }
    FIndexes = std::move(indexes);
    return DBIERR_NONE;
}

TIndex* TIndexSet::Find(const std::string& Name) {
    for (auto& index : FIndexes)
        if (HasName(index->Definition(), Name)) return index.get();
    return nullptr;
}

DBIResult TIndexSet::Add(const TIndexDefinition& Definition, TIndex*& Index, std::string& Message) {
    for (const std::string& name : {Definition.Name, Definition.TagName}) {
        if (Find(name)) {
            Message = "An index named " + name + " exists already";
            return DBIERR_INDEXEXISTS;
        }
    }
    std::unique_ptr<TIndex> index;
    if (DBIResult r = TIndex::Create(Definition, FFields, index, Message)) return r;
    // Save writes what FIndexes holds, so the index has to be in the list first and is taken out
    // again if saving fails.
    FIndexes.push_back(std::move(index));
    if (DBIResult r = Save()) {
        FIndexes.pop_back();
        return r;
    }
    Index = FIndexes.back().get();
    return DBIERR_NONE;
}

DBIResult TIndexSet::Drop(const std::string& Name) {
    auto it = std::find_if(FIndexes.begin(), FIndexes.end(),
                           [&](auto& i) { return HasName(i->Definition(), Name); });
    if (it == FIndexes.end()) return DBIERR_OBJNOTFOUND;
    // Ownership is held here until the save succeeds; on failure the same object returns to its
    // old place, order and all.
    std::unique_ptr<TIndex> dropped = std::move(*it);
    std::size_t at = std::size_t(it - FIndexes.begin());
    FIndexes.erase(it);
    if (DBIResult r = Save()) {
        FIndexes.insert(FIndexes.begin() + std::ptrdiff_t(at), std::move(dropped));
        return r;
    }
    return DBIERR_NONE;
}

DBIResult TIndexSet::Save() {
    std::vector<TIndexDefinition> definitions;
    for (auto& index : FIndexes) definitions.push_back(index->Definition());
    return SaveDefinitions(*FFiles, FTablePath, definitions);
}

DBIResult TIndexSet::Insert(const TFieldReader& Record, TRecordId Id) {
    for (std::size_t i = 0; i < FIndexes.size(); ++i) {
        // The refusing index has changed nothing, so the undo starts at the one before it: a
        // refusal at index 2 removes the record from 1, then 0.
        if (DBIResult r = FIndexes[i]->Insert(Record, Id)) {
            while (i-- > 0) FIndexes[i]->Remove(Record, Id);
            return r;
        }
    }
    return DBIERR_NONE;
}

DBIResult TIndexSet::Update(const TFieldReader& Old, const TFieldReader& New, TRecordId Id) {
    for (std::size_t i = 0; i < FIndexes.size(); ++i) {
        TIndex& index = *FIndexes[i];
        // The old entry goes first, otherwise a record whose unique key is unchanged would collide
        // with itself.
        index.Remove(Old, Id);
        if (DBIResult r = index.Insert(New, Id)) {
            // Put back what was there: this index's old entry, then the earlier ones'.
            index.Insert(Old, Id);
            while (i-- > 0) {
                FIndexes[i]->Remove(New, Id);
                FIndexes[i]->Insert(Old, Id);
            }
            return r;
        }
    }
    return DBIERR_NONE;
}

void TIndexSet::Remove(const TFieldReader& Record, TRecordId Id) {
    for (auto& index : FIndexes) index->Remove(Record, Id);
}

void TIndexSet::DiscardOrders() {
    for (auto& index : FIndexes) index->Discard();
}

} // namespace engine::index

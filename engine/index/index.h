// The engine's secondary indexes and dBASE sort orders (engine/index). A TIndex joins a definition
// (definition.h) to its compiled key and subset condition (expression.h), the key encoding (key.h)
// and the order it keeps (order.h). A TIndexSet is every index of one open table: it keeps them
// all in step with inserts, changes and deletes, and a change one of them refuses (a duplicate
// key in a unique index) leaves every one of them as it was.
//
// Cursors, record reads and progress reports stay with the caller: the set is told about records
// and gives back orders to position in.
#pragma once

#include "engine/index/definition.h"
#include "engine/index/expression.h"
#include "engine/index/key.h"
#include "engine/index/order.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::index {

class TIndex {
public:
    // Compiles the key and the condition against the table's fields. DBIERR_INVALIDPARAM with a
    // message naming the position for a bad expression or condition, DBIERR_INVALIDFIELDNAME for a
    // key field number outside the table, DBIERR_INVALIDFLDTYPE for a blob key field.
    static DBIResult Create(const TIndexDefinition& Definition, const std::vector<FLDDesc>& Fields,
                            std::unique_ptr<TIndex>& Index, std::string& Message);

    const TIndexDefinition& Definition() const { return FDefinition; }
    TCollation Collation() const { return FDefinition.CaseInsensitive ? coCaseInsensitive : coExact; }

    // Whether the record belongs in the order (always, without a subset condition).
    bool Holds(const TFieldReader& Record) const;
    std::string KeyOf(const TFieldReader& Record) const;
    // The key to search for: one value per key field (or the expression's value). Partial: the last
    // text value only has to start the key (use TOrder::PrefixRange).
    std::string SearchKey(const std::vector<TValue>& Values, bool Partial) const;

    // Key search and ranges over the built order, as positions. A bound may give fewer values than
    // the key has fields, or (Partial) only the start of its last text value; it then stands for
    // every key it starts. Find gives the block of keys the values start ([first, end), empty when
    // none; first is where the nearest key stands). Range gives the positions from Low to High,
    // each end open when its values are empty and inclusive or not of the keys it stands for.
    std::pair<std::size_t, std::size_t> Find(const std::vector<TValue>& Values, bool Partial) const;
    std::pair<std::size_t, std::size_t> Range(const std::vector<TValue>& Low, bool LowIncluded,
                                              const std::vector<TValue>& High, bool HighIncluded,
                                              bool Partial) const;

    // Orders are built on first use; until then changes pass them by.
    bool Built() const { return FBuilt; }
    void Discard();
    TOrder& Order() { return FOrder; }
    const TOrder& Order() const { return FOrder; }

    // DBIERR_KEYVIOL, and nothing changed, when a unique index holds the key already.
    DBIResult Insert(const TFieldReader& Record, TRecordId Id);
    void Remove(const TFieldReader& Record, TRecordId Id);

private:
    friend class TIndexBuilder;
    TIndex(TIndexDefinition Definition, std::optional<TExpression> Key, std::optional<TExpression> Condition,
           std::vector<std::size_t> KeyFields);

    TIndexDefinition FDefinition;
    std::optional<TExpression> FKey;
    std::optional<TExpression> FCondition;
    std::vector<std::size_t> FKeyFields; // 0-based, for field-list keys
    TOrder FOrder;
    bool FBuilt = false;
};

// Builds an index's order from a scan of the table (every live record once, any order).
class TIndexBuilder {
public:
    explicit TIndexBuilder(TIndex& Index);
    void Reserve(std::size_t Records);
    void Add(const TFieldReader& Record, TRecordId Id);
    // DBIERR_KEYVIOL when a unique index meets a key twice; the index then stays unbuilt.
    DBIResult Finish();

private:
    TIndex& FIndex;
    TOrderBuilder FBuilder;
    std::string FKey;
};

class TIndexSet {
public:
    TIndexSet() = default;
    TIndexSet(io::TFileSystem& Files, std::string TablePath, std::vector<FLDDesc> Fields);

    // Reads the table's definitions and compiles them; orders come later (TIndexBuilder).
    DBIResult Load(std::string& Message);

    std::size_t Count() const { return FIndexes.size(); }
    TIndex& At(std::size_t I) { return *FIndexes[I]; }
    // By name or tag, any case; null when there is none.
    TIndex* Find(const std::string& Name);

    // Adds an index and saves the definitions; the caller builds it next. DBIERR_INDEXEXISTS when
    // the name or tag is taken.
    DBIResult Add(const TIndexDefinition& Definition, TIndex*& Index, std::string& Message);
    // Forgets an index and saves the definitions; DBIERR_OBJNOTFOUND when there is none.
    DBIResult Drop(const std::string& Name);

    // Keep every built order in step with the table. Insert and Update refuse a duplicate key in
    // a unique index with DBIERR_KEYVIOL, leaving every order as it was.
    DBIResult Insert(const TFieldReader& Record, TRecordId Id);
    DBIResult Update(const TFieldReader& Old, const TFieldReader& New, TRecordId Id);
    void Remove(const TFieldReader& Record, TRecordId Id);
    // After a pack or an empty-table: record identifiers changed, every order is rebuilt on use.
    void DiscardOrders();

private:
    DBIResult Save();

    io::TFileSystem* FFiles = nullptr;
    std::string FTablePath;
    std::vector<FLDDesc> FFields;
    std::vector<std::unique_ptr<TIndex>> FIndexes;
};

} // namespace engine::index

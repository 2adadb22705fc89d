// Index definitions of a table: name ("" for a primary index), key fields, key expression and
// options, as the engine reports them after an explicit Update.
#pragma once

#include "framework/data/db_types.h"

#include <vector>

namespace fw {

class TTable;

struct TIndexDef {
    String Name;
    String Fields; // semicolon-separated
    String Expression;
    TIndexOptions Options;
};

class TIndexDefs {
public:
    explicit TIndexDefs(TTable* Table) : FTable(Table) {}

    // Reads the table's indexes from the engine (opening the table briefly when it is closed).
    void Update();
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    const TIndexDef& Items(Integer Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
    void Clear() { FItems.clear(); }
    void Add(const String& Name, const String& Fields, TIndexOptions Options);
    // -1 when no index has the name.
    Integer IndexOf(const String& Name) const;
    // The index whose key starts with the fields; raises when there is none.
    const TIndexDef& FindIndexForFields(const String& Fields) const;

private:
    friend class TTable;
    TTable* FTable;
    std::vector<TIndexDef> FItems;
};

} // namespace fw

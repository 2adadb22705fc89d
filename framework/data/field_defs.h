// Field definitions: the columns a dataset kind offers (name, type, size, number), from which a
// dataset without persistent fields makes its default fields.
#pragma once

#include "framework/data/db_types.h"

#include <vector>

namespace fw {

class TComponent;
class TField;

struct TFieldDef {
    String Name;
    TFieldType DataType = ftUnknown;
    Integer Size = 0;      // characters, bytes, or decimals of a BCD
    Integer Precision = 0; // digits of a number, where the kind declares them
    Integer FieldNo = 0;   // 1-based column number
    bool Required = false;
    bool ReadOnly = false;
    // A field of this definition, owned by AOwner.
    TField* CreateField(TComponent* AOwner) const;
};

class TFieldDefs {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    const TFieldDef& Items(Integer Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
    void Clear() { FItems.clear(); }
    TFieldDef& Add(const String& Name, TFieldType DataType, Integer Size = 0, bool Required = false);
    // -1 when no definition has the name (compared without case).
    Integer IndexOf(const String& Name) const;
    const TFieldDef* Find(const String& Name) const;

private:
    std::vector<TFieldDef> FItems;
};

} // namespace fw

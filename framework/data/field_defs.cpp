/*
 * Keeps column definitions in order and builds from a definition a field object with the same
 * name, number and flags.
 */
#include "framework/data/field_defs.h"

#include "framework/core/sysutils.h"
#include "framework/data/db_errors.h"
#include "framework/data/field_kinds.h"

namespace fw {

TField* TFieldDef::CreateField(TComponent* AOwner) const {
    TField* Field = CreateFieldOfType(DataType, AOwner);
    if (!Field) throw EDatabaseError("Field '" + Name + "' is of an unknown type");
    Field->SetFieldName(Name);
    if (DataType == ftString || DataType == ftBytes || DataType == ftVarBytes || DataType == ftBCD)
        Field->SetSize(Size);
    // One blob class serves several blob types, so the exact type is set after creation.
    if (auto* Blob = dynamic_cast<TBlobField*>(Field)) Blob->SetBlobType(DataType);
    Field->SetFieldNo(FieldNo);
    Field->SetRequired(Required);
    // Only ever switched on, so a TAutoIncField keeps the read-only state its constructor gave it.
    if (ReadOnly) Field->SetReadOnly(true);
    return Field;
}

// The returned reference lasts only until the next Add or Clear, since the vector may move its
// items.
TFieldDef& TFieldDefs::Add(const String& Name, TFieldType DataType, Integer Size, bool Required) {
    TFieldDef& Def = FItems.emplace_back();
    Def.Name = Name;
    Def.DataType = DataType;
    Def.Size = Size;
    Def.Required = Required;
    // Counted after the append, so the first definition gets number 1.
    Def.FieldNo = Count();
    return Def;
}

Integer TFieldDefs::IndexOf(const String& Name) const {
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (SameText(FItems[I].Name, Name)) return static_cast<Integer>(I);
    return -1;
}

const TFieldDef* TFieldDefs::Find(const String& Name) const {
    Integer I = IndexOf(Name);
    return I < 0 ? nullptr : &FItems[static_cast<std::size_t>(I)];
}

} // namespace fw

// Persistent fields for an orders table whose PERSON holds a person's ID, with WHO: a lookup of
// that person's NAME in a people table.
#pragma once

#include "framework/data/field_kinds.h"

#include <initializer_list>
#include <utility>

namespace fw::test {

// Gives the (closed) Orders persistent fields of these names and types (strings 20 characters
// long) and then WHO, which it answers.
inline TField* AddPersonLookup(TDataSet* Orders, TDataSet* People,
                               std::initializer_list<std::pair<const char*, TFieldType>> Fields) {
    for (const auto& [name, type] : Fields) {
        TField* field = CreateFieldOfType(type, Orders);
        field->SetFieldName(name);
        if (type == ftString) field->SetSize(20);
        field->SetDataSet(Orders);
    }
    auto* who = new TStringField(Orders);
    who->SetFieldName("WHO");
    who->SetFieldKind(fkLookup);
    who->SetLookupDataSet(People);
    who->SetKeyFields("PERSON");
    who->SetLookupKeyFields("ID");
    who->SetLookupResultField("NAME");
    who->SetDataSet(Orders);
    return who;
}

} // namespace fw::test

/*
 * Keeps a list of index definitions, which Update fills from the engine and Add extends by hand,
 * and searches it by name or by key fields. The searches read this list alone and do not ask the
 * engine. The reference FindIndexForFields returns points into the list, so it must not be used
 * after the list changes.
 */
#include "framework/data/index_defs.h"

#include "framework/core/sysutils.h"
#include "framework/data/db_errors.h"
#include "framework/data/table.h"

namespace fw {

void TIndexDefs::Update() {
    FTable->WithCursor([this](engine::hDBIDb, engine::hDBICur Cursor) {
        engine::CURProps Props;
        Check(engine::DbiGetCursorProps(Cursor, Props));
        std::vector<engine::IDXDesc> Descs(Props.iIndexes);
        if (!Descs.empty()) Check(engine::DbiGetIndexDescs(Cursor, Descs.data()));
        std::vector<engine::FLDDesc> Fields(Props.iFields);
        Check(engine::DbiGetFieldDescs(Cursor, Fields.data()));
        // The old list goes only after the engine calls above have succeeded, so an error in one
        // of them leaves it as it was.
        FItems.clear();
        for (const engine::IDXDesc& Desc : Descs) {
            TIndexDef& Def = FItems.emplace_back();
            Def.Name = Desc.bPrimary ? String() : String(Desc.szTagName[0] ? Desc.szTagName : Desc.szName);
            if (Desc.bExpIdx) {
                Def.Expression = Desc.szKeyExp;
                Def.Options += ixExpression;
            }
            for (std::uint16_t I = 0; I < Desc.iFldsInKey && !Desc.bExpIdx; ++I) {
                std::size_t Number = Desc.aiKeyFld[I];
                // Field numbers count from 1: a key of 2, 1 over the fields ID and NAME gives
                // "NAME;ID".
                if (Number < 1 || Number > Fields.size()) continue;
                Def.Fields += (Def.Fields.empty() ? "" : ";") + String(Fields[Number - 1].szName);
            }
            if (Desc.bPrimary) Def.Options += ixPrimary;
            if (Desc.bUnique) Def.Options += ixUnique;
            if (Desc.bDescending) Def.Options += ixDescending;
            if (Desc.bCaseInsensitive) Def.Options += ixCaseInsensitive;
        }
    });
}

void TIndexDefs::Add(const String& Name, const String& Fields, TIndexOptions Options) {
    FItems.push_back({Name, Options.Contains(ixExpression) ? String() : Fields,
                      Options.Contains(ixExpression) ? Fields : String(), Options});
}

Integer TIndexDefs::IndexOf(const String& Name) const {
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (SameText(FItems[I].Name, Name)) return static_cast<Integer>(I);
    return -1;
}

const TIndexDef& TIndexDefs::FindIndexForFields(const String& Fields) const {
    String Wanted = UpperCase(Fields);
    for (const TIndexDef& Def : FItems) {
        String Key = UpperCase(Def.Fields);
        // The added ";" keeps the match to whole names: CUST finds "CUST;DATE" but not "CUSTNO".
        // An expression index has no fields and is passed over.
        if (!Key.empty() && (Key == Wanted || Key.starts_with(Wanted + ";"))) return Def;
    }
    DatabaseError("No index for fields '" + Fields + "'");
}

} // namespace fw

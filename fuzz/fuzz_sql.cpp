// Local SQL, dBASE key expressions and index definition files from untrusted text: parsing each
// must end in a result or an error, never a crash or a hang. Whatever parses is also bound and evaluated
// against a small table, so that evaluation of anything the compilers accept is exercised too.
#include "engine/index/definition.h"
#include "engine/index/expression.h"
#include "engine/sql/sql.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

engine::FLDDesc Field(const char* Name, std::uint16_t Type, std::int16_t Units) {
    engine::FLDDesc f;
    std::strcpy(f.szName, Name);
    f.iFldType = Type;
    f.iUnits1 = Units;
    return f;
}

const std::vector<engine::FLDDesc> Fields = {
    Field("NAME", engine::fldZSTRING, 10), Field("AMT", engine::fldFLOAT, 0),
    Field("BORN", engine::fldDATE, 0),     Field("OK", engine::fldBOOL, 0),
    Field("QTY", engine::fldINT32, 0),     Field("NOTES", engine::fldBLOB, 0),
};

engine::TValue Value(std::size_t Field) {
    switch (Field) {
    case 0:
        return engine::TValue("Sm\xC3\xBCth");
    case 1:
        return engine::TValue(-12.5);
    case 2:
        return engine::TValue(engine::TDate{728'783});
    case 3:
        return engine::TValue(true);
    case 4:
        return engine::TValue(std::int64_t{7});
    default:
        return engine::TValue();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    std::string_view text(reinterpret_cast<const char*>(Data), Size);
    engine::index::TFieldReader reader = Value;

    engine::sql::TStatement statement;
    std::string message;
    if (engine::sql::Parse(text, statement, message) == engine::DBIERR_NONE) {
        if (auto* select = std::get_if<engine::sql::TSelect>(&statement)) {
            if (engine::sql::Bind(*select, Fields, message) == engine::DBIERR_NONE) {
                engine::sql::Matches(*select, reader);
                engine::sql::CompareForOrder(*select, reader, reader);
            }
        } else if (auto* create = std::get_if<engine::sql::TCreateTable>(&statement)) {
            engine::sql::TTableShape shape;
            engine::sql::ToTableShape(*create, engine::szDBASE, shape, message);
            engine::sql::ToTableShape(*create, engine::szPARADOX, shape, message);
            engine::sql::TStatement again;
            if (engine::sql::Parse(engine::sql::FormatCreateTable(*create), again, message) !=
                engine::DBIERR_NONE)
                __builtin_trap(); // what the writer writes must parse
        }
    }

    try {
        engine::index::TExpression expression = engine::index::TExpression::Compile(text, Fields);
        expression.Evaluate(reader);
    } catch (const engine::index::TSyntaxError&) {
    }

    std::vector<engine::index::TIndexDefinition> definitions;
    if (engine::index::ParseDefinitions(text, definitions) == engine::DBIERR_NONE) {
        std::vector<engine::index::TIndexDefinition> again;
        if (engine::index::ParseDefinitions(engine::index::FormatDefinitions(definitions), again) !=
                engine::DBIERR_NONE ||
            again != definitions)
            __builtin_trap(); // what is written must read back the same
    }
    return 0;
}

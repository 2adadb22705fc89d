// A small table shape shared by the index tests: every field kind an expression can use.
#pragma once

#include "engine/index/expression.h"
#include "engine/types.h"

#include <cstring>
#include <vector>

namespace engine::index::testing {

inline FLDDesc Field(const char* Name, std::uint16_t Type, std::int16_t Units = 0) {
    FLDDesc f;
    std::strncpy(f.szName, Name, DBIMAXNAMELEN);
    f.iFldType = Type;
    f.iUnits1 = Units;
    return f;
}

// NAME C(10), FIRST C(8), AMT float, QTY int32, BORN date, OK bool, NOTES memo.
inline std::vector<FLDDesc> PeopleFields() {
    return {Field("NAME", fldZSTRING, 10), Field("FIRST", fldZSTRING, 8), Field("AMT", fldFLOAT),
            Field("QTY", fldINT32),        Field("BORN", fldDATE),        Field("OK", fldBOOL),
            Field("NOTES", fldBLOB)};
}

using TRow = std::vector<TValue>;

inline TFieldReader Reader(const TRow& Row) {
    return [&Row](std::size_t I) { return Row[I]; };
}

} // namespace engine::index::testing

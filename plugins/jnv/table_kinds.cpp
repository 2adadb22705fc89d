#include "plugins/jnv/table_kinds.h"

#include <cctype>
#include <cstring>

namespace jnv {

namespace {

// -1, 1 and 2 are the places the table-creation form gives Clipper, FoxPro and Klonda.
constexpr TTableKind Kinds[] = {
    {-1, "Clipper", 437, "CNDLM"},
    {0, "dBASE", 1252, "CNFDLMBG"},
    {1, "FoxPro", 850, "CNFDLMG"},
    {2, "Klonda", 1252, "CNFDLMBG"},
};

} // namespace

const TTableKind* TableKindOf(int Number) {
    for (const TTableKind& Kind : Kinds)
        if (Kind.Number == Number) return &Kind;
    return nullptr;
}

bool AcceptsType(const TTableKind& Kind, char Letter) {
    const char Upper = char(std::toupper(static_cast<unsigned char>(Letter)));
    return Upper && std::strchr(Kind.Letters, Upper);
}

} // namespace jnv

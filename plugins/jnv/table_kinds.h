// The table kinds of the work-area engine. Every kind is a dBASE-family table the dBASE driver
// writes (version 0x03, 0x83 with text memos in a dBASE III .dbt, 0x8B with binary or general
// memos in a dBASE IV .dbt); the kinds differ in the code page their text is stored in, which the
// language-driver byte of the header records, and in the field type letters they accept.
#pragma once

#include <cstdint>
#include <string_view>

namespace jnv {

struct TTableKind {
    int Number;       // as jn_CreateNew takes it
    const char* Name; // "Clipper", "FoxPro", "Klonda", "dBASE"
    std::uint16_t CodePage;
    const char* Letters; // the field type letters it accepts
};

// The kind of a kind number; null for a number the engine does not know.
const TTableKind* TableKindOf(int Number);
// Whether the kind accepts the type letter (any case).
bool AcceptsType(const TTableKind& Kind, char Letter);

} // namespace jnv

// Work areas: numbered slots 1 to 255, each holding at most one open table under an alias, with
// one of them current. A table is an engine cursor (engine/dbi.h) on its own database; its orders
// are the engine's indexes of the table, numbered from 1 in the order the engine lists them, and 0
// is natural record order. A work area may run its order backwards (flipped) and carry a filter,
// a dBASE condition compiled against its fields.
#pragma once

#include "engine/dbi.h"
#include "engine/index/expression.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jnv {

constexpr int MaxWorkArea = 255;

struct TWorkArea {
    std::string Alias;
    std::string Path;
    engine::hDBIDb Database = 0;
    engine::hDBICur Cursor = 0;
    std::vector<engine::FLDDesc> Fields;
    bool Flipped = false;
    std::string FilterText;
    std::optional<engine::index::TExpression> Filter;

    ~TWorkArea();
    // Whether the record (a buffer of the cursor's layout) passes the filter.
    bool Accepts(const std::uint8_t* Record) const;
    // Compiles Condition as the filter ("" removes it); false with the compiler's message, the
    // filter unchanged, when it is not a logical expression over the fields.
    bool SetFilter(const std::string& Condition, std::string& Problem);
};

class TWorkAreas {
public:
    static TWorkAreas& Instance();

    int Current() const { return FCurrent; }
    // Makes Number current; 0 picks the lowest free area. Answers the area that was current, or
    // -1 (nothing changed) for a number outside 0..255 or no free area.
    int Select(int Number);
    // The open table of an area; null when the number is outside 1..255 or the area is empty.
    TWorkArea* Area(int Number);
    TWorkArea* CurrentArea() { return Area(FCurrent); }
    // The area whose table has this alias (any case); 0 when none.
    int Find(const std::string& Alias) const;
    int LowestFree() const;

    // Opens Path into area Number (closing what it held) under Alias; an alias another area holds
    // is refused. With no alias: the file's base name, with "_" and the number added when another
    // area has that name (the same table open twice). An engine result code; 0 on success.
    engine::DBIResult Open(int Number, const std::string& Path, std::string Alias, bool Exclusive);
    void Close(int Number);

private:
    std::array<std::unique_ptr<TWorkArea>, MaxWorkArea + 1> FAreas;
    int FCurrent = 1;
};

// The directory and the file name of a path, for the engine's database and table names.
std::string DirectoryOf(const std::string& Path);
std::string FileNameOf(const std::string& Path);
// The file name without directory and extension, upper case: the default alias.
std::string DefaultAlias(const std::string& Path);

} // namespace jnv

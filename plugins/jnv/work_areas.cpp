/*
 * Keeps open tables in one process-wide array of owned slots and finds them by number or alias.
 * Opening builds a whole area outside the array, first the database, then the cursor, then the
 * field list, and moves it into its slot after the last engine call has succeeded, so a failed
 * open leaves the slot's earlier table in place. Closing is destruction: emptying a slot runs the
 * area's destructor, which gives its handles back. Filters are compiled against the field list
 * read at opening.
 */
#include "plugins/jnv/work_areas.h"

#include "engine/index/syntax.h"

#include <cctype>
#include <strings.h>

namespace jnv {

using namespace engine;

// The cursor goes before the database it was opened on. Zero handles are skipped, so an area that
// Open abandons halfway closes just what it had obtained.
TWorkArea::~TWorkArea() {
    if (Cursor) DbiCloseCursor(Cursor);
    if (Database) DbiCloseDatabase(Database);
}

bool TWorkArea::Accepts(const std::uint8_t* Record) const {
    return !Filter || Filter->Test(index::BufferReader(Fields, Record));
}

bool TWorkArea::SetFilter(const std::string& Condition, std::string& Problem) {
    if (Condition.find_first_not_of(' ') == std::string::npos) {
        Filter.reset();
        FilterText.clear();
        return true;
    }
    try {
        // A syntax error is thrown before the assignment, so the old filter and its text stay a
        // matching pair.
        Filter = index::TExpression::CompileCondition(Condition, Fields);
    } catch (const index::TSyntaxError& Error) {
        Problem = Error.what();
        return false;
    }
    FilterText = Condition;
    return true;
}

TWorkAreas& TWorkAreas::Instance() {
    static TWorkAreas Areas;
    return Areas;
}

int TWorkAreas::Select(int Number) {
    // With every area taken LowestFree answers 0, which the range check below turns into -1.
    if (Number == 0) Number = LowestFree();
    if (Number < 1 || Number > MaxWorkArea) return -1;
    const int Previous = FCurrent;
    FCurrent = Number;
    return Previous;
}

TWorkArea* TWorkAreas::Area(int Number) {
    return Number >= 1 && Number <= MaxWorkArea ? FAreas[std::size_t(Number)].get() : nullptr;
}

int TWorkAreas::Find(const std::string& Alias) const {
    for (int Number = 1; Number <= MaxWorkArea; ++Number) {
        const TWorkArea* Area = FAreas[std::size_t(Number)].get();
        if (Area && strcasecmp(Area->Alias.c_str(), Alias.c_str()) == 0) return Number;
    }
    return 0;
}

int TWorkAreas::LowestFree() const {
    for (int Number = 1; Number <= MaxWorkArea; ++Number)
        if (!FAreas[std::size_t(Number)]) return Number;
    return 0;
}

DBIResult TWorkAreas::Open(int Number, const std::string& Path, std::string Alias, bool Exclusive) {
    if (Number < 1 || Number > MaxWorkArea || Path.empty()) return DBIERR_INVALIDPARAM;
    if (Alias.empty()) {
        Alias = DefaultAlias(Path);
        // With PARTS held by area 1, opening parts.dbf into area 3 gives PARTS_3. The check below
        // still runs, since that name may be taken too.
        if (Find(Alias) && Find(Alias) != Number) Alias += "_" + std::to_string(Number);
    }
    const int Holder = Find(Alias);
    if (Holder && Holder != Number) return DBIERR_INVALIDPARAM;
    auto Area = std::make_unique<TWorkArea>();
    Area->Alias = Alias;
    Area->Path = Path;
    const std::string Directory = DirectoryOf(Path);
    if (DBIResult Code =
            DbiOpenDatabase(Directory.c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Area->Database))
        return Code;
    if (DBIResult Code = DbiOpenTable(Area->Database, FileNameOf(Path).c_str(), szDBASE, nullptr, nullptr, 0,
                                      dbiREADWRITE, Exclusive ? dbiOPENEXCL : dbiOPENSHARED, Area->Cursor))
        return Code;
    CURProps Props;
    if (DBIResult Code = DbiGetCursorProps(Area->Cursor, Props)) return Code;
    Area->Fields.assign(Props.iFields, FLDDesc());
    if (DBIResult Code = DbiGetFieldDescs(Area->Cursor, Area->Fields.data())) return Code;
    // The assignment destroys the slot's previous area, closing its table.
    FAreas[std::size_t(Number)] = std::move(Area);
    return DBIERR_NONE;
}

void TWorkAreas::Close(int Number) {
    if (Number >= 1 && Number <= MaxWorkArea) FAreas[std::size_t(Number)].reset();
}

std::string DirectoryOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string FileNameOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string DefaultAlias(const std::string& Path) {
    std::string Name = FileNameOf(Path);
    const std::size_t Dot = Name.rfind('.');
    // A leading dot is no extension: ".dbf" stays whole, while "a.b.dbf" becomes "A.B".
    if (Dot != std::string::npos && Dot > 0) Name.resize(Dot);
    for (char& C : Name) C = char(std::toupper(static_cast<unsigned char>(C)));
    return Name;
}

} // namespace jnv

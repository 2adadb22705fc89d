/*
 * Creates dBASE tables, either through three successive calls or as a listing of the current
 * table's structure. BeginCreation stores a single process-wide pending table, AddField appends to
 * it or marks it refused, and ExecuteCreation takes it out, checks it, writes the file and opens
 * it in the chosen area. CopyStructureExtended leaves the pending table alone. Both writers note
 * which files are absent beforehand, so that a failure deletes none that were already there.
 */
#include "plugins/jnv/table_creation.h"

#include "engine/record.h"
#include "plugins/jnv/gauge.h"
#include "plugins/jnv/work_areas.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace jnv {

using namespace engine;

namespace {

std::optional<TPendingTable> Pending;

bool Exists(const std::string& Path) {
    return access(Path.c_str(), F_OK) == 0;
}

std::string WithoutExtension(const std::string& Path) {
    // A dot counts when it follows the last slash: /d.v1/cust stays whole, while /d/cust.dbf
    // becomes /d/cust.
    const std::size_t Dot = Path.rfind('.'), Slash = Path.rfind('/');
    return Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash) ? Path
                                                                                   : Path.substr(0, Dot);
}

// The companion files a failed creation may have left; those present before are not touched.
class TLeftovers {
public:
    // Has to be built before the creation starts, since it lists the names that do not exist at
    // that moment. For /d/a.dbf these can be /d/a.dbt, /d/a.DBT, /d/a.dbf.ord, /d/a.dbf.journal
    // and /d/a.dbf.
    explicit TLeftovers(const std::string& Path) {
        for (const std::string& File : {WithoutExtension(Path) + ".dbt", WithoutExtension(Path) + ".DBT",
                                        Path + ".ord", Path + ".journal", Path})
            if (!Exists(File)) FNew.push_back(File);
    }
    void Remove() const {
        for (const std::string& File : FNew) std::remove(File.c_str());
    }

private:
    std::vector<std::string> FNew;
};

FLDDesc NativeField(const std::string& Name, char Type, int Size, int Decimals) {
    FLDDesc Field;
    std::snprintf(Field.szName, sizeof Field.szName, "%s", Name.c_str());
    Field.cNativeType = char(std::toupper(static_cast<unsigned char>(Type)));
    Field.iUnits1 = std::int16_t(Size);
    Field.iUnits2 = std::int16_t(Decimals);
    return Field;
}

DBIResult CreateTable(const std::string& Path, const std::vector<FLDDesc>& Fields, std::uint16_t CodePage) {
    hDBIDb Database = 0;
    const std::string Directory = DirectoryOf(Path);
    if (DBIResult Code = DbiOpenDatabase(Directory.c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Database))
        return Code;
    CRTblDesc Desc;
    std::snprintf(Desc.szTblName, sizeof Desc.szTblName, "%s", FileNameOf(Path).c_str());
    std::snprintf(Desc.szTblType, sizeof Desc.szTblType, "%s", szDBASE);
    Desc.iFldCount = std::uint16_t(Fields.size());
    // Desc borrows the array, so Fields must live until DbiCreateTable returns.
    Desc.pfldDesc = Fields.data();
    Desc.iCodePage = CodePage;
    const DBIResult Code = DbiCreateTable(Database, false, Desc);
    DbiCloseDatabase(Database);
    return Code;
}

// The path with the .dbf extension when it has none, as the dBASE driver names its tables.
std::string TablePath(const std::string& Path) {
    return WithoutExtension(Path) == Path ? Path + ".dbf" : Path;
}

} // namespace

int BeginCreation(const std::string& Path, const std::string& Alias, int Kind, int FieldCount) {
    TWorkAreas& Areas = TWorkAreas::Instance();
    const TTableKind* TableKind = TableKindOf(Kind);
    const int Number = Areas.LowestFree();
    // Refusals come before Pending is assigned, so a refused call leaves an earlier pending table
    // in place, while an accepted one replaces it.
    if (Path.empty() || !TableKind || FieldCount < 1 || FieldCount > 255 || !Number) return 0;
    if (!Alias.empty() && Areas.Find(Alias)) return 0;
    Pending = TPendingTable{Number, TablePath(Path), Alias, TableKind, std::size_t(FieldCount), {}, false};
    Areas.Select(Number);
    return Number;
}

void AddField(const std::string& Name, const std::string& Type, int Size, int Decimals) {
    if (!Pending) return;
    if (Type.size() != 1 || !AcceptsType(*Pending->Kind, Type[0])) {
        // One bad field spoils the whole creation, though the caller learns of it from
        // ExecuteCreation.
        Pending->Refused = true;
        return;
    }
    Pending->Fields.push_back(NativeField(Name, Type[0], Size, Decimals));
}

bool ExecuteCreation() {
    if (!Pending) return false;
    const TPendingTable Table = std::move(*Pending);
    // Cleared before the checks, so a failed attempt also ends this creation and BeginCreation has
    // to be called again.
    Pending.reset();
    // With three fields announced, two or four are refused here.
    if (Table.Refused || Table.Fields.size() != Table.DeclaredFields || Exists(Table.Path)) return false;
    TWorkAreas& Areas = TWorkAreas::Instance();
    // The area or the alias may have been taken since BeginCreation checked them.
    if (Areas.Area(Table.WorkArea) || (!Table.Alias.empty() && Areas.Find(Table.Alias))) return false;
    const TLeftovers Leftovers(Table.Path);
    TGaugeScope Gauge;
    // Both calls answer non-zero on failure, and the table is opened only when its creation
    // succeeded.
    if (CreateTable(Table.Path, Table.Fields, Table.Kind->CodePage) ||
        Areas.Open(Table.WorkArea, Table.Path, Table.Alias, false)) {
        Leftovers.Remove();
        return false;
    }
    return true;
}

bool CopyStructureExtended(const std::string& Given) {
    TWorkArea* Source = TWorkAreas::Instance().CurrentArea();
    const std::string Path = TablePath(Given);
    if (!Source || Given.empty() || Exists(Path)) return false;
    const std::vector<FLDDesc> Structure = {
        NativeField("FIELD_NAME", 'C', 10, 0), NativeField("FIELD_TYPE", 'C', 1, 0),
        NativeField("FIELD_LEN", 'N', 3, 0), NativeField("FIELD_DEC", 'N', 3, 0)};
    const TLeftovers Leftovers(Path);
    if (CreateTable(Path, Structure, 0)) {
        Leftovers.Remove();
        return false;
    }
    // A local area outside TWorkAreas, so the copy takes no area number and the current area stays
    // selected.
    TWorkArea Target;
    DBIResult Code =
        DbiOpenDatabase(DirectoryOf(Path).c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Target.Database);
    if (!Code)
        Code = DbiOpenTable(Target.Database, FileNameOf(Path).c_str(), szDBASE, nullptr, nullptr, 0,
                            dbiREADWRITE, dbiOPENEXCL, Target.Cursor);
    CURProps Props;
    if (!Code) Code = DbiGetCursorProps(Target.Cursor, Props);
    // SetField works with the descriptors read back from the opened table, not with those in
    // Structure.
    std::vector<FLDDesc> Fields(Props.iFields);
    if (!Code) Code = DbiGetFieldDescs(Target.Cursor, Fields.data());
    std::vector<std::uint8_t> Record(Props.iRecBufSize);
    // Writes one record per source field: CITY of type C with units 20 and 0 gives CITY, C, 20, 0.
    // The first error ends both loops.
    for (std::size_t I = 0; I < Source->Fields.size() && !Code; ++I) {
        const FLDDesc& Field = Source->Fields[I];
        const std::vector<TValue> Values = {TValue(std::string(Field.szName)),
                                            TValue(std::string(1, Field.cNativeType)),
                                            TValue(double(Field.iUnits1)), TValue(double(Field.iUnits2))};
        Code = DbiInitRecord(Target.Cursor, Record.data());
        for (std::size_t F = 0; F < Values.size() && !Code; ++F)
            Code = SetField(Fields[F], Record.data(), Values[F]);
        if (!Code) Code = DbiAppendRecord(Target.Cursor, Record.data());
    }
    if (Code) {
        DbiCloseCursor(Target.Cursor);
        Leftovers.Remove();
        return false;
    }
    return true;
}

} // namespace jnv

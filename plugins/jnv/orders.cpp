/*
 * Numbers a table's indexes from 1 by their place in the engine's list and finds the current one
 * by comparing names. Adding an order and packing both go through WithTableAlone, which records
 * the area's state, closes it, runs the given work on a database handle of its own and reopens the
 * table under the same number. The engine's result codes are passed up, zero meaning success;
 * AddOrder turns them into a message.
 */
#include "plugins/jnv/orders.h"

#include "engine/index/expression.h"
#include "engine/index/syntax.h"

#include <cstdio>
#include <functional>

namespace jnv {

using namespace engine;

namespace {

std::string OrderName(const IDXDesc& Desc) {
    return *Desc.szTagName ? Desc.szTagName : Desc.szName;
}

// Closes the area's cursor, runs Work on its table and opens it again as it was; the area is
// empty afterwards only when the table cannot be opened again.
DBIResult WithTableAlone(TWorkArea& Area,
                         const std::function<DBIResult(hDBIDb Database, const char* Table)>& Work,
                         const std::string& OrderAfter) {
    TWorkAreas& Areas = TWorkAreas::Instance();
    int Number = 0;
    for (int N = 1; N <= MaxWorkArea && !Number; ++N)
        if (Areas.Area(N) == &Area) Number = N;
    const std::string Path = Area.Path, Alias = Area.Alias, Filter = Area.FilterText;
    const bool Flipped = Area.Flipped;
    const int Order = CurrentOrder(Area);
    // Remembered by name, because adding an index may change the numbers. Order 2 is element 1 of
    // the list.
    const std::string OrderBefore = Order ? OrderName(Orders(Area)[std::size_t(Order - 1)]) : std::string();
    Areas.Close(Number);

    hDBIDb Database = 0;
    DBIResult Code =
        DbiOpenDatabase(DirectoryOf(Path).c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Database);
    if (!Code) Code = Work(Database, FileNameOf(Path).c_str());
    if (Database) DbiCloseDatabase(Database);

    // The reopening is tried even after failed work, and the work's error is the one reported when
    // both fail.
    if (DBIResult Reopen = Areas.Open(Number, Path, Alias, false)) return Code ? Code : Reopen;
    TWorkArea& Again = *Areas.Area(Number);
    std::string Ignored;
    Again.SetFilter(Filter, Ignored);
    Again.Flipped = Flipped;
    // The new order is chosen when the work succeeded and named one; after a failure, or for
    // Pack's empty name, the earlier order returns.
    const std::string Wanted = Code || OrderAfter.empty() ? OrderBefore : OrderAfter;
    if (!Wanted.empty()) DbiSwitchToIndex(Again.Cursor, nullptr, Wanted.c_str(), 0, false);
    DbiSetToBegin(Again.Cursor);
    return Code;
}

} // namespace

std::vector<IDXDesc> Orders(const TWorkArea& Area) {
    CURProps Props;
    // A failed read looks the same to callers as a table without indexes.
    if (DbiGetCursorProps(Area.Cursor, Props) || !Props.iIndexes) return {};
    std::vector<IDXDesc> Descs(Props.iIndexes);
    if (DbiGetIndexDescs(Area.Cursor, Descs.data())) return {};
    return Descs;
}

int CurrentOrder(const TWorkArea& Area) {
    IDXDesc Current;
    // Index 0 asks for the current index; an error code is taken as natural order.
    if (DbiGetIndexDesc(Area.Cursor, 0, Current)) return 0;
    const std::vector<IDXDesc> Descs = Orders(Area);
    for (std::size_t I = 0; I < Descs.size(); ++I)
        if (OrderName(Descs[I]) == OrderName(Current)) return int(I + 1);
    return 0;
}

std::string CurrentOrderKey(const TWorkArea& Area) {
    IDXDesc Current;
    if (DbiGetIndexDesc(Area.Cursor, 0, Current)) return std::string();
    if (Current.bExpIdx) return Current.szKeyExp;
    std::string Key;
    for (std::uint16_t I = 0; I < Current.iFldsInKey; ++I) {
        const std::uint16_t Field = Current.aiKeyFld[I];
        // Key fields are numbered from 1. Fields 2 and 3 named LAST and FIRST give LAST+FIRST; a
        // number outside the field list is skipped.
        if (Field < 1 || Field > Area.Fields.size()) continue;
        Key += (Key.empty() ? "" : "+") + std::string(Area.Fields[Field - 1].szName);
    }
    return Key;
}

DBIResult SwitchOrder(TWorkArea& Area, int Order) {
    // With two orders, 0 to 2 pass and 3 is refused before the switch.
    if (Order < 0 || std::size_t(Order) > Orders(Area).size()) return DBIERR_OBJNOTFOUND;
    return DbiSwitchToIndex(Area.Cursor, nullptr, nullptr, std::uint16_t(Order), true);
}

bool AddOrder(TWorkArea& Area, const std::string& Tag, const std::string& Key, bool Descending,
              std::string& Problem) {
    IDXDesc Desc;
    std::snprintf(Desc.szName, sizeof Desc.szName, "%s", Tag.c_str());
    std::snprintf(Desc.szTagName, sizeof Desc.szTagName, "%s", Tag.c_str());
    std::snprintf(Desc.szKeyExp, sizeof Desc.szKeyExp, "%s", Key.c_str());
    Desc.bExpIdx = true;
    Desc.bMaintained = true;
    Desc.bDescending = Descending;
    // The lengths are tested on the original strings, since snprintf has already cut the copies to
    // fit.
    if (Tag.empty() || Key.empty() || Tag.size() >= sizeof Desc.szTagName ||
        Key.size() >= sizeof Desc.szKeyExp) {
        Problem = "An order needs a tag of up to " + std::to_string(sizeof Desc.szTagName - 1) +
                  " characters and a key expression";
        return false;
    }
    try {
        // Compiled before the table is closed, so a key with a syntax error leaves the area open
        // and untouched.
        index::TExpression::Compile(Key, Area.Fields);
    } catch (const index::TSyntaxError& Error) {
        Problem = Error.what();
        return false;
    }
    const DBIResult Code = WithTableAlone(
        Area,
        [&](hDBIDb Database, const char* Table) {
            return DbiAddIndex(Database, 0, Table, szDBASE, Desc, nullptr);
        },
        Tag);
    if (Code) Problem = ErrorMessage(Code);
    return Code == DBIERR_NONE;
}

DBIResult Pack(TWorkArea& Area) {
    return WithTableAlone(
        Area,
        [](hDBIDb Database, const char* Table) {
            hDBICur Cursor = 0;
            DBIResult Code = DbiOpenTable(Database, Table, szDBASE, nullptr, nullptr, 0, dbiREADWRITE,
                                          dbiOPENEXCL, Cursor);
            if (!Code) Code = DbiPackTable(Database, Cursor, nullptr, nullptr, true);
            // The exclusive cursor has to go before WithTableAlone opens the table again.
            if (Cursor) DbiCloseCursor(Cursor);
            return Code;
        },
        std::string());
}

} // namespace jnv

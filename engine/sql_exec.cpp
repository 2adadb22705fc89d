/*
 * Runs one CREATE TABLE or DROP TABLE straight from its text, without a cursor. The text is
 * parsed, the table name goes through DbiCheckSqlTable, and then the table is deleted, or a driver
 * is chosen from its path and the columns become descriptors for DbiCreateTable. The first step
 * that fails ends the call with its code.
 */
#include "engine/dbi.h"

#include "engine/driver.h"
#include "engine/sql/sql.h"

#include <cstdio>

namespace engine {

DBIResult DbiQExecDirect(hDBIDb hDb, const char* pszQuery, std::string& Message) {
    Message.clear();
    if (!pszQuery) return DBIERR_INVALIDPARAM;
    sql::TStatement Statement;
    if (DBIResult Code = sql::Parse(pszQuery, Statement, Message)) return Code;
    const auto* Drop = std::get_if<sql::TDropTable>(&Statement);
    const auto* Create = std::get_if<sql::TCreateTable>(&Statement);
    if (!Drop && !Create) {
        Message = "only CREATE TABLE and DROP TABLE run here; a SELECT needs a query cursor";
        return DBIERR_SQLUNSUPPORTED;
    }
    if (DBIResult Code = DbiCheckSqlTable(hDb, (Drop ? Drop->Table : Create->Table).c_str(), Message))
        return Code;
    if (Drop) return DbiDeleteTable(hDb, Drop->Table.c_str(), nullptr);
    TDriverKind* Kind = DriverForPath(Create->Table);
    if (!Kind) return DBIERR_UNKNOWNTBLTYPE;
    sql::TTableShape Shape;
    if (DBIResult Code = sql::ToTableShape(*Create, Kind->Name(), Shape, Message)) return Code;
    CRTblDesc Desc;
    std::snprintf(Desc.szTblName, sizeof Desc.szTblName, "%s", Create->Table.c_str());
    std::snprintf(Desc.szTblType, sizeof Desc.szTblType, "%s", Kind->Name());
    Desc.iFldCount = std::uint16_t(Shape.Fields.size());
    // Desc only points into Shape.Fields, so Shape must stay alive and unchanged until
    // DbiCreateTable returns.
    Desc.pfldDesc = Shape.Fields.data();
    Desc.iKeyFldCount = Shape.KeyFieldCount;
    return DbiCreateTable(hDb, false, Desc);
}

} // namespace engine

/*
 * Checks how a parsed CREATE TABLE becomes the field descriptors of a dBASE or Paradox table. Each
 * test builds statement text, runs it through ParseStatement, and hands the result to ToTableShape
 * with a table kind, which returns a code and fills in a shape or a message. The same clause is
 * tried for both kinds because native types, units and limits differ between them. The refusal
 * cases use statements that parse, so their errors come from the conversion.
 */
#include "engine/sql/sql.h"

#include <gtest/gtest.h>

namespace engine::sql {
namespace {

// One column clause and the descriptor it must give. Units1 and Units2 are the size and decimals
// as the table kind keeps them, which need not be the numbers in the clause.
struct TShapeCase {
    const char* Clause;
    char Native;
    std::uint16_t Type, SubType;
    int Units1, Units2;
};

// Tries each clause as the sole column F of a table.
void ExpectShapes(const char* Kind, const std::vector<TShapeCase>& Cases) {
    for (const TShapeCase& c : Cases) {
        std::string sql = std::string("CREATE TABLE \"t\" (F ") + c.Clause + ")";
        TTableShape shape;
        std::string message;
        // ASSERT returns from this helper on the first failed conversion, so later clauses are
        // skipped, but the calling test goes on. The descriptor checks below use EXPECT and report
        // all differences.
        ASSERT_EQ(ToTableShape(std::get<TCreateTable>(ParseStatement(sql)), Kind, shape, message),
                  DBIERR_NONE)
            << Kind << " " << c.Clause << ": " << message;
        // at throws if the shape has no field, where [] would read past the end.
        const FLDDesc& f = shape.Fields.at(0);
        EXPECT_STREQ(f.szName, "F");
        EXPECT_EQ(f.iFldNum, 1);
        EXPECT_EQ(f.cNativeType, c.Native) << Kind << " " << c.Clause;
        EXPECT_EQ(f.iFldType, c.Type) << Kind << " " << c.Clause;
        EXPECT_EQ(f.iSubType, c.SubType) << Kind << " " << c.Clause;
        EXPECT_EQ(f.iUnits1, c.Units1) << Kind << " " << c.Clause;
        EXPECT_EQ(f.iUnits2, c.Units2) << Kind << " " << c.Clause;
    }
}

TEST(SqlCreateTest, DBaseFieldsForEachClause) {
    // dBASE keeps numbers as text of a fixed width, so types without a size still get one:
    // SMALLINT 6, INTEGER 11, CURRENCY 20 with 4 decimals. Several types share a native letter,
    // and iFldType and iSubType keep them apart: binary and graphic blobs are both B.
    ExpectShapes(szDBASE, {
                              {"CHAR(20)", 'C', fldZSTRING, fldstNONE, 20, 0},
                              {"NUMERIC(10,2)", 'N', fldFLOAT, fldstNONE, 10, 2},
                              {"FLOAT(20,0)", 'F', fldFLOAT, fldstNONE, 20, 0},
                              {"BCD(12,4)", 'N', fldBCD, fldstNONE, 12, 4},
                              {"BOOLEAN", 'L', fldBOOL, fldstNONE, 1, 0},
                              {"DATE", 'D', fldDATE, fldstNONE, 8, 0},
                              {"SMALLINT", 'N', fldINT16, fldstNONE, 6, 0},
                              {"INTEGER", 'N', fldINT32, fldstNONE, 11, 0},
                              {"CURRENCY", 'N', fldFLOAT, fldstMONEY, 20, 4},
                              {"BLOB(10,1)", 'M', fldBLOB, fldstMEMO, 10, 0},
                              {"BLOB(10,2)", 'B', fldBLOB, fldstBINARY, 10, 0},
                              {"BLOB(10,4)", 'G', fldBLOB, fldstOLEOBJ, 10, 0},
                              {"BLOB(10,5)", 'B', fldBLOB, fldstGRAPHIC, 10, 0},
                          });
}

TEST(SqlCreateTest, ParadoxFieldsForEachClause) {
    // Types of fixed size report 0 units even when the clause gives numbers, as with
    // NUMERIC(10,2), while a bare BCD gets 32 digits. The letters do not carry over from dBASE: G
    // is a graphic here but an OLE object there, and F a formatted memo instead of a float.
    ExpectShapes(szPARADOX, {
                                {"CHAR(255)", 'A', fldZSTRING, fldstNONE, 255, 0},
                                {"NUMERIC(10,2)", 'N', fldFLOAT, fldstNONE, 0, 0},
                                {"FLOAT(20,0)", 'N', fldFLOAT, fldstNONE, 0, 0},
                                {"BCD(32,4)", '#', fldBCD, fldstNONE, 32, 4},
                                {"BCD", '#', fldBCD, fldstNONE, 32, 0},
                                {"BOOLEAN", 'L', fldBOOL, fldstNONE, 0, 0},
                                {"DATE", 'D', fldDATE, fldstNONE, 0, 0},
                                {"TIME", 'T', fldTIME, fldstNONE, 0, 0},
                                {"TIMESTAMP", '@', fldTIMESTAMP, fldstNONE, 0, 0},
                                {"SMALLINT", 'S', fldINT16, fldstNONE, 0, 0},
                                {"INTEGER", 'I', fldINT32, fldstNONE, 0, 0},
                                {"CURRENCY", '$', fldFLOAT, fldstMONEY, 0, 0},
                                {"AUTOINC", '+', fldINT32, fldstAUTOINC, 0, 0},
                                {"BYTES(16)", 'Y', fldBYTES, fldstNONE, 16, 0},
                                {"BLOB(10,1)", 'M', fldBLOB, fldstMEMO, 10, 0},
                                {"BLOB(0,2)", 'B', fldBLOB, fldstBINARY, 0, 0},
                                {"BLOB(10,3)", 'F', fldBLOB, fldstFMTMEMO, 10, 0},
                                {"BLOB(10,4)", 'O', fldBLOB, fldstOLEOBJ, 10, 0},
                                {"BLOB(10,5)", 'G', fldBLOB, fldstGRAPHIC, 10, 0},
                            });
}

// Positions count from 1. The text before the columns is 18 characters long, so the first column
// starts at 19.
TEST(SqlCreateTest, WhatAKindCannotHoldIsRefusedWithThePosition) {
    struct TCase {
        const char* Kind;
        const char* Columns;
        DBIResult Expected;
        // A part of the expected message, so a case can check the wording, the position or both.
        const char* Message;
    };
    // A field error points at the column's name, not at its type: TIME stands at 21, but 19 is
    // reported. In the duplicate case the second a is at 19 + 11 + 8 = 38, and it clashes with A
    // because names ignore case. The decimals limit depends on the kind: dBASE NUMERIC(5,4) allows
    // size less two, so 3, while Paradox BCD(4,5) allows up to the size, 4. A Paradox memo needs a
    // size of at least 1, but a binary blob may have 0.
    const TCase cases[] = {
        {szDBASE, "A TIME", DBIERR_INVALIDFLDTYPE, "TIME is not a field type of dBASE tables at position 19"},
        {szDBASE, "A TIMESTAMP", DBIERR_INVALIDFLDTYPE, "TIMESTAMP is not a field type"},
        {szDBASE, "A AUTOINC", DBIERR_INVALIDFLDTYPE, "AUTOINC is not"},
        {szDBASE, "A BYTES(4)", DBIERR_INVALIDFLDTYPE, "BYTES(4) is not"},
        {szDBASE, "A BLOB(10,3)", DBIERR_INVALIDFLDTYPE, "BLOB(10,3) is not"},
        {szDBASE, "A CHAR(255)", DBIERR_OUTOFRANGE, "Size of field 'A' must be 1 to 254"},
        {szDBASE, "A CHAR(0)", DBIERR_OUTOFRANGE, "must be 1 to 254"},
        {szDBASE, "A NUMERIC", DBIERR_OUTOFRANGE, "Size of field 'A' must be 1 to 20"},
        {szDBASE, "A NUMERIC(21,0)", DBIERR_OUTOFRANGE, "must be 1 to 20"},
        {szDBASE, "A NUMERIC(5,4)", DBIERR_OUTOFRANGE, "Decimals of field 'A' must be 0 to 3"},
        {szDBASE, "A CHAR(1), B DATE, a DATE", DBIERR_INVALIDFIELDNAME,
         "Field 'a' is defined twice at position 38"},
        {szDBASE, "A CHAR(1), PRIMARY KEY (A)", DBIERR_NOTSUPPORTED, "dBASE tables have no primary key"},
        {szPARADOX, "A BYTES(256)", DBIERR_OUTOFRANGE, "must be 1 to 255"},
        {szPARADOX, "A BLOB(0,1)", DBIERR_OUTOFRANGE, "Blob size of field 'A' must be 1 to 240"},
        {szPARADOX, "A BLOB(241,2)", DBIERR_OUTOFRANGE, "must be 0 to 240"},
        {szPARADOX, "A BCD(4,5)", DBIERR_OUTOFRANGE, "Decimals of field 'A' must be 0 to 4"},
        {szPARADOX, "A CHAR(1), B DATE, PRIMARY KEY (B)", DBIERR_NOTSUPPORTED,
         "first fields, in order at position 38"},
        {szPARADOX, "A CHAR(1), PRIMARY KEY (Z)", DBIERR_INVALIDFIELDNAME, "Key field 'Z' is not defined"},
        {szPARADOX, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456 CHAR(1)", DBIERR_INVALIDFIELDNAME, "is too long"},
        {"ACCESS", "A CHAR(1)", DBIERR_UNKNOWNTBLTYPE, "Unknown table type ACCESS"},
    };
    for (const TCase& c : cases) {
        std::string sql = std::string("CREATE TABLE \"t\" (") + c.Columns + ")";
        TTableShape shape;
        std::string message;
        // The statement itself must be a valid CREATE TABLE, or std::get throws and ends the test
        // before the remaining cases.
        EXPECT_EQ(ToTableShape(std::get<TCreateTable>(ParseStatement(sql)), c.Kind, shape, message),
                  c.Expected)
            << sql;
        // EXPECT lets the other cases run after a mismatch, and the message received is printed
        // with the statement.
        EXPECT_NE(message.find(c.Message), std::string::npos) << sql << ": " << message;
    }
}

// A Paradox key is stored as a count of leading fields, so the key list has to name the first
// fields in order. Here id and Sub match ID and SUB without regard to case and give a count of 2.
TEST(SqlCreateTest, ParadoxPrimaryKeyOverTheFirstFields) {
    TTableShape shape;
    std::string message;
    auto create = std::get<TCreateTable>(ParseStatement(
        "CREATE TABLE \"k.db\" (ID INTEGER, SUB SMALLINT, NAME CHAR(10), PRIMARY KEY (id, Sub))"));
    ASSERT_EQ(ToTableShape(create, szPARADOX, shape, message), DBIERR_NONE) << message;
    EXPECT_EQ(shape.KeyFieldCount, 2);
    EXPECT_EQ(shape.Fields.size(), 3u);
    // Field numbers start at 1, so the field at index 2 has number 3.
    EXPECT_EQ(shape.Fields[2].iFldNum, 3);
}

} // namespace
} // namespace engine::sql

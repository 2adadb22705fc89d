/*
 * Translates column definitions into field descriptors, and definitions back into statement text.
 * ToTableShape picks the column mapper for the table kind, turns each mapped column into an
 * FLDDesc and checks the primary key last. Its helpers report a bad definition by throwing
 * TFailure, which it catches and returns as a code and message. FormatCreateTable goes the other
 * way through QuoteIdentifier and TypeClause and checks nothing, so a definition that ToTableShape
 * would refuse is still written out.
 */
#include "engine/sql/create.h"

#include <algorithm>
#include <cstring>

namespace engine::sql {

namespace {

// Indexed by the column type, so the order has to follow that enumeration.
const char* const TypeNames[] = {"CHAR",     "NUMERIC", "FLOAT",    "BOOLEAN", "DATE", "TIME",  "TIMESTAMP",
                                 "SMALLINT", "INTEGER", "CURRENCY", "AUTOINC", "BCD",  "BYTES", "BLOB"};

// What a column becomes in a table of one kind.
struct TMapped {
    char Native = 0; // 0: the kind has no such type
    std::uint16_t Type = fldUNKNOWN;
    std::uint16_t SubType = fldstNONE;
    int Units1 = 0, Units2 = 0;
};

struct TFailure {
    DBIResult Code;
    std::string Message;
};

// Returns the failure, leaving the throw to the caller. Offset counts from 0 and the message from
// 1: offset 13 reads "at position 14".
TFailure Fail(DBIResult Code, std::size_t Offset, const std::string& Text) {
    return {Code, Text + " at position " + std::to_string(Offset + 1)};
}

// Checks a size against a range; the range is named in the message.
void CheckRange(const TColumnDef& C, const char* What, int Value, int Low, int High) {
    if (Value < Low || Value > High)
        throw Fail(DBIERR_OUTOFRANGE, C.Offset,
                   std::string(What) + " of field '" + C.Name + "' must be " + std::to_string(Low) + " to " +
                       std::to_string(High));
}

TMapped DBaseColumn(const TColumnDef& C) {
    auto numeric = [&](char native, std::uint16_t type) {
        CheckRange(C, "Size", C.Size, 1, 20);
        // Decimals leave room for the point and one digit before it, up to 15: size 10 allows 8,
        // size 20 allows 15, sizes 1 and 2 allow none. The size is checked first because this
        // limit derives from it.
        CheckRange(C, "Decimals", C.Decimals, 0, C.Size > 2 ? std::min(C.Size - 2, 15) : 0);
        return TMapped{native, type, fldstNONE, C.Size, C.Decimals};
    };
    switch (C.Type) {
    case stChar:
        CheckRange(C, "Size", C.Size, 1, 254);
        return {'C', fldZSTRING, fldstNONE, C.Size, 0};
    case stNumeric:
        return numeric('N', fldFLOAT);
    case stFloat:
        return numeric('F', fldFLOAT);
    case stBcd:
        // Shares the native letter N with NUMERIC, but the logical type holds the value as decimal
        // text instead of a double.
        return numeric('N', fldBCD);
    case stBoolean:
        return {'L', fldBOOL, fldstNONE, 1, 0};
    case stDate:
        return {'D', fldDATE, fldstNONE, 8, 0};
    case stSmallint:
        // Six characters hold "-32768", as the 11 of INTEGER hold "-2147483648".
        return {'N', fldINT16, fldstNONE, 6, 0};
    case stInteger:
        return {'N', fldINT32, fldstNONE, 11, 0};
    case stCurrency:
        return {'N', fldFLOAT, fldstMONEY, 20, 4};
    case stBlob:
        // The field takes 10 characters whatever size the definition gives. Binary and graphic
        // share the letter B and differ in the subtype alone.
        switch (C.Blob) {
        case bkMemo:
            return {'M', fldBLOB, fldstMEMO, 10, 0};
        case bkBinary:
            return {'B', fldBLOB, fldstBINARY, 10, 0};
        case bkOle:
            return {'G', fldBLOB, fldstOLEOBJ, 10, 0};
        case bkGraphic:
            return {'B', fldBLOB, fldstGRAPHIC, 10, 0};
        default:
            return {};
        }
    // TIME, TIMESTAMP, AUTOINC and BYTES end up here; the zero Native makes ToTableShape refuse
    // them.
    default:
        return {};
    }
}

TMapped ParadoxColumn(const TColumnDef& C) {
    switch (C.Type) {
    case stChar:
        CheckRange(C, "Size", C.Size, 1, 255);
        return {'A', fldZSTRING, fldstNONE, C.Size, 0};
    case stNumeric:
    case stFloat:
        // A size or decimal count in the definition is dropped without a range check.
        return {'N', fldFLOAT, fldstNONE, 0, 0};
    case stBcd: {
        // Without a size the column gets the full 32 digits, and the limit on decimals follows
        // from this value, not from C.Size.
        int precision = C.Size ? C.Size : 32;
        CheckRange(C, "Size", precision, 1, 32);
        CheckRange(C, "Decimals", C.Decimals, 0, precision);
        return {'#', fldBCD, fldstNONE, precision, C.Decimals};
    }
    case stBoolean:
        return {'L', fldBOOL, fldstNONE, 0, 0};
    case stDate:
        return {'D', fldDATE, fldstNONE, 0, 0};
    case stTime:
        return {'T', fldTIME, fldstNONE, 0, 0};
    case stTimestamp:
        return {'@', fldTIMESTAMP, fldstNONE, 0, 0};
    case stSmallint:
        return {'S', fldINT16, fldstNONE, 0, 0};
    case stInteger:
        return {'I', fldINT32, fldstNONE, 0, 0};
    case stCurrency:
        return {'$', fldFLOAT, fldstMONEY, 0, 0};
    case stAutoinc:
        return {'+', fldINT32, fldstAUTOINC, 0, 0};
    case stBytes:
        CheckRange(C, "Size", C.Size, 1, 255);
        return {'Y', fldBYTES, fldstNONE, C.Size, 0};
    default: { // stBlob
        // The entries have to follow the order of the blob kinds, which count from 1, hence the
        // minus one in the lookup. C.Blob has to be 1 to 5 on arrival.
        static constexpr struct {
            char Native;
            std::uint16_t SubType;
        } blobs[] = {{'M', fldstMEMO},
                     {'B', fldstBINARY},
                     {'F', fldstFMTMEMO},
                     {'O', fldstOLEOBJ},
                     {'G', fldstGRAPHIC}};
        CheckRange(C, "Blob size", C.Size, C.Blob == bkMemo ? 1 : 0, 240);
        auto& b = blobs[C.Blob - 1];
        return {b.Native, fldBLOB, b.SubType, C.Size, 0};
    }
    }
}

// The shape records the key as a mere count, so it has to be the leading columns in order. With
// columns a, b the key (b, a) fails because b is found at 1, not 0; a name given twice fails the
// same way.
std::uint16_t KeyFieldCount(const TCreateTable& Create, bool Paradox) {
    if (Create.PrimaryKey.empty()) return 0;
    if (!Paradox)
        throw Fail(DBIERR_NOTSUPPORTED, Create.PrimaryKeyOffset, "dBASE tables have no primary key");
    for (std::size_t i = 0; i < Create.PrimaryKey.size(); ++i) {
        const std::string& name = Create.PrimaryKey[i];
        auto found = std::find_if(Create.Columns.begin(), Create.Columns.end(),
                                  [&](const TColumnDef& c) { return SameText(c.Name, name); });
        if (found == Create.Columns.end())
            throw Fail(DBIERR_INVALIDFIELDNAME, Create.PrimaryKeyOffset,
                       "Key field '" + name + "' is not defined");
        if (std::size_t(found - Create.Columns.begin()) != i)
            throw Fail(DBIERR_NOTSUPPORTED, Create.PrimaryKeyOffset,
                       "The primary key must be made of the first fields, in order");
    }
    return std::uint16_t(Create.PrimaryKey.size());
}

} // namespace

DBIResult ToTableShape(const TCreateTable& Create, const std::string& Kind, TTableShape& Shape,
                       std::string& Message) {
    bool paradox = SameText(Kind, szPARADOX);
    if (!paradox && !SameText(Kind, szDBASE)) {
        Message = "Unknown table type " + Kind;
        return DBIERR_UNKNOWNTBLTYPE;
    }
    try {
        // Built aside and moved out at the end, so a failure leaves the caller's Shape unchanged.
        TTableShape shape;
        for (std::size_t i = 0; i < Create.Columns.size(); ++i) {
            const TColumnDef& c = Create.Columns[i];
            // This test has to come before the memcpy below, which copies the whole name into
            // szName.
            if (c.Name.size() > DBIMAXNAMELEN)
                throw Fail(DBIERR_INVALIDFIELDNAME, c.Offset, "Field name '" + c.Name + "' is too long");
            // Looks at earlier columns only, so the second of two equal names is the one reported.
            for (std::size_t j = 0; j < i; ++j)
                if (SameText(Create.Columns[j].Name, c.Name))
                    throw Fail(DBIERR_INVALIDFIELDNAME, c.Offset, "Field '" + c.Name + "' is defined twice");
            TMapped m = paradox ? ParadoxColumn(c) : DBaseColumn(c);
            if (!m.Native)
                throw Fail(DBIERR_INVALIDFLDTYPE, c.Offset,
                           std::string(TypeClause(c)) + " is not a field type of " +
                               (paradox ? "Paradox" : "dBASE") + " tables");
            FLDDesc f;
            std::memcpy(f.szName, c.Name.data(), c.Name.size());
            f.iFldNum = std::uint16_t(i + 1);
            f.iFldType = m.Type;
            f.iSubType = m.SubType;
            f.iUnits1 = std::int16_t(m.Units1);
            f.iUnits2 = std::int16_t(m.Units2);
            f.cNativeType = m.Native;
            shape.Fields.push_back(f);
        }
        // Runs after the loop, when the column names are known to differ and a key name can match
        // just one of them.
        shape.KeyFieldCount = KeyFieldCount(Create, paradox);
        Shape = std::move(shape);
    } catch (const TFailure& f) {
        Message = f.Message;
        return f.Code;
    }
    Message.clear();
    return DBIERR_NONE;
}

// The name a"b becomes "a""b".
std::string QuoteIdentifier(const std::string& Name) {
    std::string quoted = "\"";
    for (char c : Name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

std::string TypeClause(const TColumnDef& C) {
    std::string clause = TypeNames[C.Type];
    switch (C.Type) {
    case stChar:
    case stBytes:
        return clause + "(" + std::to_string(C.Size) + ")";
    case stNumeric:
    case stFloat:
    case stBcd:
        // Size 0 leaves out the brackets and any decimals with them: NUMERIC, not NUMERIC(0,0).
        if (C.Size == 0) return clause;
        return clause + "(" + std::to_string(C.Size) + "," + std::to_string(C.Decimals) + ")";
    case stBlob:
        // The blob kind is written as its number: size 10 and kind 1 give BLOB(10,1).
        return clause + "(" + std::to_string(C.Size) + "," + std::to_string(int(C.Blob)) + ")";
    default:
        return clause;
    }
}

// Table t with an INTEGER column a as its key gives CREATE TABLE "t" ("a" INTEGER, PRIMARY KEY
// ("a")).
std::string FormatCreateTable(const TCreateTable& Create) {
    std::string text = "CREATE TABLE " + QuoteIdentifier(Create.Table) + " (";
    for (std::size_t i = 0; i < Create.Columns.size(); ++i) {
        if (i) text += ", ";
        text += QuoteIdentifier(Create.Columns[i].Name) + " " + TypeClause(Create.Columns[i]);
    }
    if (!Create.PrimaryKey.empty()) {
        text += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < Create.PrimaryKey.size(); ++i) {
            if (i) text += ", ";
            text += QuoteIdentifier(Create.PrimaryKey[i]);
        }
        text += ")";
    }
    return text + ")";
}

} // namespace engine::sql

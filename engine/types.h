// The engine's shared vocabulary: result codes and their texts, logical field types with their
// subtypes, and the descriptor records the API and the drivers exchange (fields, tables, cursors,
// records, indexes, progress reports). Everything here is plain data; behaviour lives in record.h,
// driver.h and dbi.h.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Result codes. 0 is success; the high byte is the error category, the low byte the error.

using DBIResult = std::uint16_t;

inline constexpr DBIResult DBIERR_NONE = 0x0000;

// Not found / positioning
inline constexpr DBIResult DBIERR_BOF = 0x2201;         // before the first record
inline constexpr DBIResult DBIERR_EOF = 0x2202;         // after the last record
inline constexpr DBIResult DBIERR_RECMOVED = 0x2203;    // the record moved out of the current range or order
inline constexpr DBIResult DBIERR_RECDELETED = 0x2204;  // the record was deleted by another cursor
inline constexpr DBIResult DBIERR_NOCURRREC = 0x2205;   // the cursor is not on a record
inline constexpr DBIResult DBIERR_RECNOTFOUND = 0x2206; // no record has the key searched for
inline constexpr DBIResult DBIERR_ENDOFBLOB = 0x2207;   // read past the end of a blob
inline constexpr DBIResult DBIERR_OBJNOTFOUND = 0x2208; // no index, field or alias of that name
inline constexpr DBIResult DBIERR_BLOBFILEMISSING = 0x220A;

// Damaged files
inline constexpr DBIResult DBIERR_HEADERCORRUPT = 0x2301;
inline constexpr DBIResult DBIERR_FILECORRUPT = 0x2302;
inline constexpr DBIResult DBIERR_MEMOCORRUPT = 0x2303;
inline constexpr DBIResult DBIERR_INDEXCORRUPT = 0x2305;

// Input / output
inline constexpr DBIResult DBIERR_READERR = 0x2401;
inline constexpr DBIResult DBIERR_WRITEERR = 0x2402;
inline constexpr DBIResult DBIERR_DIRNOACCESS = 0x2403;
inline constexpr DBIResult DBIERR_FILEDELETEFAIL = 0x2404;
inline constexpr DBIResult DBIERR_FILENOACCESS = 0x2405;

// Limits
inline constexpr DBIResult DBIERR_NOMEMORY = 0x2501;
inline constexpr DBIResult DBIERR_RECTOOBIG = 0x2508;
inline constexpr DBIResult DBIERR_TOOMANYFIELDS = 0x2509;

// Integrity
inline constexpr DBIResult DBIERR_KEYVIOL = 0x2601; // a unique or primary key already holds this value
inline constexpr DBIResult DBIERR_REQDERR = 0x2604; // a field that needs a value has none

// Invalid requests
inline constexpr DBIResult DBIERR_INVALIDPARAM = 0x2702;
inline constexpr DBIResult DBIERR_INVALIDHNDL = 0x2706;
inline constexpr DBIResult DBIERR_BLOBNOTOPENED = 0x2707;
inline constexpr DBIResult DBIERR_OUTOFRANGE =
    0x2709; // a value or position outside what the field or table holds
inline constexpr DBIResult DBIERR_INVALIDFLDTYPE = 0x270A;
inline constexpr DBIResult DBIERR_INVALIDRECSTRUCT = 0x2713;
inline constexpr DBIResult DBIERR_TABLEREADONLY =
    0x2715; // opened read-only, or in a format the engine does not maintain
inline constexpr DBIResult DBIERR_PRODINDEXREADONLY = 0x2716; // its production .mdx is not maintained
inline constexpr DBIResult DBIERR_NOTSUPPORTED = 0x2726;
inline constexpr DBIResult DBIERR_NOSUCHTABLE = 0x2729;
inline constexpr DBIResult DBIERR_NOTINITIALIZED = 0x2730;
inline constexpr DBIResult DBIERR_NOTINDEXED = 0x2733; // a key operation on a cursor in natural order
inline constexpr DBIResult DBIERR_NEEDEXCLACCESS = 0x2734;
inline constexpr DBIResult DBIERR_TABLEEXISTS = 0x2735;
inline constexpr DBIResult DBIERR_INVALIDFIELDNAME = 0x2736;
inline constexpr DBIResult DBIERR_UNKNOWNTBLTYPE = 0x2737;
inline constexpr DBIResult DBIERR_INDEXEXISTS = 0x2738;
inline constexpr DBIResult DBIERR_UNKNOWNALIAS = 0x2739;

// Lock conflicts
inline constexpr DBIResult DBIERR_LOCKED = 0x2801;     // the record is locked by another cursor or process
inline constexpr DBIResult DBIERR_FILELOCKED = 0x2803; // the table is open exclusively elsewhere
inline constexpr DBIResult DBIERR_TABLEINUSE =
    0x2804; // an exclusive open was asked while others have it open

// Other
inline constexpr DBIResult DBIERR_USERABORT = 0x2E01; // a progress callback answered abort
inline constexpr DBIResult DBIERR_SQLSYNTAX =
    0x2E02; // local SQL could not be parsed; the text names the position
inline constexpr DBIResult DBIERR_SQLUNSUPPORTED = 0x2E03;
inline constexpr DBIResult DBIERR_ACTIVETRAN = 0x2E04;   // a transaction is in progress already
inline constexpr DBIResult DBIERR_NOACTIVETRAN = 0x2E05; // commit or rollback without a transaction

// The engine's text for a result code ("Unknown error 0xNNNN." for codes it does not know).
std::string ErrorMessage(DBIResult Code);

// The specific reason behind a failure ("field AMOUNT (type O) is 1 byte long; the type takes 8"),
// noted by the call that failed for the thread that made it. FailureMessage gives the code's text
// followed by the reason noted with that code since the last ClearFailure (as a sentence), or the
// text alone.
DBIResult NoteFailure(DBIResult Code, std::string Reason); // answers Code
void ClearFailure();
std::string FailureMessage(DBIResult Code);

constexpr int DBIMAXNAMELEN = 31;
constexpr int DBIMAXPATHLEN = 260;
constexpr int DBIMAXMSGLEN = 127;
constexpr int DBIMAXFLDSINKEY = 16;
constexpr int DBIMAXKEYEXPLEN = 220;

// ---------------------------------------------------------------------------------------------
// Logical field types and subtypes (iFldType / iSubType). How each is held in a record buffer is
// in record.h.

enum : std::uint16_t {
    fldUNKNOWN = 0,
    fldZSTRING = 1, // text, UTF-8, NUL-terminated
    fldDATE = 2,    // TDate
    fldBLOB = 3,    // see the blob subtypes
    fldBOOL = 4,
    fldINT16 = 5,
    fldINT32 = 6,
    fldFLOAT = 7,      // double; subtype fldstMONEY for currency
    fldBCD = 8,        // exact decimal, held as text
    fldBYTES = 9,      // fixed-length raw bytes
    fldTIME = 10,      // TTime
    fldTIMESTAMP = 11, // TTimestamp
    fldUINT16 = 12,
    fldUINT32 = 13,
};

enum : std::uint16_t {
    fldstNONE = 0,
    fldstMONEY = 21,   // fldFLOAT holding currency
    fldstMEMO = 22,    // text blob
    fldstBINARY = 23,  // raw blob
    fldstFMTMEMO = 24, // formatted-text blob
    fldstOLEOBJ = 25,  // OLE storage blob
    fldstGRAPHIC = 26, // picture blob
    fldstAUTOINC = 29, // fldINT32 the table numbers itself
};

// One field as a table presents it (FLDDesc). iUnits1/iUnits2 are the field's declared size and
// decimals in the table's own terms (characters, digits, blob leader bytes); iOffset/iLen place the
// logical value in the record buffer, iNullOffset the field's null flag (record.h).
struct FLDDesc {
    std::uint16_t iFldNum = 0; // 1-based
    char szName[DBIMAXNAMELEN + 1] = {};
    std::uint16_t iFldType = fldUNKNOWN;
    std::uint16_t iSubType = fldstNONE;
    std::int16_t iUnits1 = 0;
    std::int16_t iUnits2 = 0;
    std::uint16_t iOffset = 0;
    std::uint16_t iLen = 0;
    std::uint16_t iNullOffset = 0;
    char cNativeType = 0; // the table kind's own type letter (dBASE 'C', 'N', Paradox 'A', '#', ...)
};

// ---------------------------------------------------------------------------------------------
// Opening and sharing.

enum DBIOpenMode : std::uint8_t {
    dbiREADWRITE = 0,
    dbiREADONLY = 1,
};

enum DBIShareMode : std::uint8_t {
    dbiOPENSHARED = 0,
    dbiOPENEXCL = 1,
};

enum DBILockType : std::uint8_t {
    dbiNOLOCK = 0,
    dbiREADLOCK = 1,
    dbiWRITELOCK = 2,
};

// Table kinds by name, as driver types and CURProps::szTableType give them.
inline constexpr const char* szDBASE = "DBASE";
inline constexpr const char* szPARADOX = "PARADOX";

// ---------------------------------------------------------------------------------------------
// Cursor and record properties.

struct CURProps {
    char szName[DBIMAXPATHLEN + 1] = {}; // the table's file path
    char szTableType[DBIMAXNAMELEN + 1] = {};
    std::uint16_t iFields = 0;
    std::uint16_t iRecSize = 0;    // bytes of the table's physical record
    std::uint16_t iRecBufSize = 0; // bytes of the logical record buffer (record.h)
    std::uint16_t iKeySize = 0;
    std::uint16_t iIndexes = 0;
    std::uint16_t iBookMarkSize = 0;
    bool bBookMarkStable = true;
    DBIOpenMode eOpenMode = dbiREADWRITE;
    DBIShareMode eShareMode = dbiOPENSHARED;
    bool bIndexed = false;     // a current index other than natural order
    std::int16_t iSeqNums = 0; // 1: sequence numbers (Paradox); 0: physical record numbers (dBASE)
    bool bSoftDeletes = false; // deleted records stay in the file until a pack (dBASE)
    std::uint16_t iCodePage = 0;
    std::uint16_t iTblLevel = 0;  // dBASE version byte, Paradox file version
    std::uint16_t iBlockSize = 0; // memo or data block size, where the kind has one
    char szLangDriver[DBIMAXNAMELEN + 1] = {};
};

struct RECProps {
    std::uint32_t iSeqNum = 0;    // 1-based position in the current order
    std::uint32_t iPhyRecNum = 0; // dBASE: physical record number, 1-based; 0 for other kinds
    bool bDeleteFlag = false;     // dBASE: marked deleted, not yet packed
};

// ---------------------------------------------------------------------------------------------
// Index description (IDXDesc). Zero it, fill what applies: a dBASE index names its key by
// szKeyExp (bExpIdx) or by field numbers (aiKeyFld); szTagName is the order's name inside the
// table's index set, szName the index set (file) name.

struct IDXDesc {
    char szName[DBIMAXPATHLEN + 1] = {};
    std::uint16_t iIndexId = 0;
    char szTagName[DBIMAXNAMELEN + 1] = {};
    bool bPrimary = false;
    bool bUnique = false;
    bool bDescending = false;
    bool bMaintained = false;
    bool bSubset = false; // szKeyCond limits which records the order holds
    bool bExpIdx = false; // the key is szKeyExp, not aiKeyFld
    bool bCaseInsensitive = false;
    std::uint16_t iFldsInKey = 0;
    std::uint16_t iKeyLen = 0;
    std::uint16_t aiKeyFld[DBIMAXFLDSINKEY] = {};
    char szKeyExp[DBIMAXKEYEXPLEN + 1] = {};
    char szKeyCond[DBIMAXKEYEXPLEN + 1] = {};
};

// How a key search places the cursor.
enum DBISearchCond : std::uint8_t {
    keySEARCHEQ = 0,  // on the first record with the key; DBIERR_RECNOTFOUND, cursor unmoved, when none
    keySEARCHGT = 1,  // on the first record whose key comes after it; DBIERR_EOF, cursor at EOF, when none
    keySEARCHGEQ = 2, // on the first record with the key or the nearest after it; DBIERR_EOF when none
};

// ---------------------------------------------------------------------------------------------
// Callbacks. The general-progress callback receives a CBPROGRESSDesc in the registered buffer.

enum CBType : std::uint16_t {
    cbGENPROGRESS = 23,
};

enum CBRType : std::uint16_t {
    cbrUSEDEF = 0,
    cbrCONTINUE = 1,
    cbrABORT = 2,
};

struct CBPROGRESSDesc {
    std::int16_t iPercentDone = 0; // -1 when only the message is meaningful
    char szMsg[128] = {};          // NUL-terminated
};
static_assert(sizeof(CBPROGRESSDesc) == 130);

using pfDBICallBack = CBRType (*)(CBType ecbType, std::uintptr_t iClientData, void* pCbInfo);

} // namespace engine

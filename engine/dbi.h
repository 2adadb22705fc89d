// The Dbi API: sessions, databases and cursors over tables of every kind the engine has a driver
// for. Every call answers a DBIResult (0 = success; texts through DbiGetErrorString). Handles are
// integers whose low 16 bits are always above 255, so that callers can tell engine cursors from the
// small work-area numbers of other table engines.
//
// Positions: a cursor is before the first record (BOF), on a record, or after the last (EOF).
// Moves answer DBIERR_BOF / DBIERR_EOF when they leave the records and leave the cursor there.
// dBASE cursors hide records marked deleted unless DbiSetShowDeleted says otherwise.
// Record buffers have the layout of record.h and CURProps::iRecBufSize bytes.
//
// Orders: a cursor walks natural order or one index (DbiSwitchToIndex), optionally limited to a key
// range; record counts, sequence numbers (RECProps::iSeqNum, DbiSetToSeqNo), relative moves,
// fractions and bookmark comparisons all follow the current order and range.
//
// Calls beyond the classic set, for the dataset layer (each described where it is declared):
//   DbiDeleteIndex, DbiRegenIndexes, DbiGetIndexDescs, DbiGetIndexDesc     index upkeep and lists
//   DbiSetToKeyValues, DbiGetRecordForKeyValues                              key search (FindKey,
//                                                                            GotoKey, GotoNearest)
//   DbiSetRangeValues, DbiResetRange                                         ranges (SetRange)
//   DbiGetFraction, DbiSetToFraction                                         scroll-bar positions
//   DbiQExecDirect with Params and a cursor                                  SELECT as a cursor
// Keys travel as TValue lists (value.h), one value per key field, so that callers need no key
// buffer layout.
#pragma once

#include "engine/io/file.h"
#include "engine/types.h"
#include "engine/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using hDBISes = std::uint32_t;
using hDBIDb = std::uint32_t;
using hDBICur = std::uint32_t;

// Engine, sessions, configuration -------------------------------------------------------------

DBIResult DbiInit(const void* pEnv);
DBIResult DbiExit();
DBIResult DbiStartSession(const char* pszName, hDBISes& phSes);
DBIResult DbiCloseSession(hDBISes hSes);
DBIResult DbiGetCurrSession(hDBISes& phSes);
DBIResult DbiSetCurrSession(hDBISes hSes);
// Tests point a session at a fault-injecting file system; null restores the real one. The file
// system must outlive the tables opened through it.
DBIResult DbiSetSessionFileSystem(hDBISes hSes, io::TFileSystem* pFiles);
// Reads dBASE text in this code page whatever the tables declare; 0 honours the tables again.
DBIResult DbiSetCodePageOverride(hDBISes hSes, std::uint16_t iCodePage);

// The configuration file of aliases and drivers (config.h describes the format).
DBIResult DbiLoadConfigFile(const char* pszPath);
DBIResult DbiGetAliasNames(std::vector<std::string>& Names);
// "PATH=..." first, then the alias's other parameters, as NAME=VALUE lines.
DBIResult DbiGetAliasParams(const char* pszAlias, std::vector<std::string>& Params);
DBIResult DbiAddAlias(const char* pszAlias, const char* pszDriverType,
                      const std::vector<std::string>& Params);
DBIResult DbiGetDriverNames(std::vector<std::string>& Names);
DBIResult DbiGetDriverParams(const char* pszDriverType, std::vector<std::string>& Params);

// Progress and other callbacks: one registration per type per process, the last one wins;
// registering with no callback removes it. General progress (cbGENPROGRESS) fills the registered
// buffer with a CBPROGRESSDesc before each call; answering cbrABORT fails the running call with
// DBIERR_USERABORT and leaves the table as it was.
DBIResult DbiRegisterCallBack(hDBICur hCursor, CBType ecbType, std::uintptr_t iClientData,
                              std::uint16_t iCbBufLen, void* pCbBuf, pfDBICallBack pfCb);
// The registration of a type, so that a caller can put its own in for one call and restore this
// one after; no callback (and zeros) when none is registered.
DBIResult DbiGetCallBack(hDBICur hCursor, CBType ecbType, std::uintptr_t& iClientData,
                         std::uint16_t& iCbBufLen, void*& pCbBuf, pfDBICallBack& pfCb);

// The message text of a result code, at most DBIMAXMSGLEN characters plus the NUL.
DBIResult DbiGetErrorString(DBIResult rslt, char* pszError);

// Databases ------------------------------------------------------------------------------------

// pszDbName: an alias, or a directory, or null / "" for the current directory.
DBIResult DbiOpenDatabase(const char* pszDbName, const char* pszDbType, DBIOpenMode eOpenMode,
                          DBIShareMode eShareMode, hDBIDb& phDb);
DBIResult DbiCloseDatabase(hDBIDb& phDb);
DBIResult DbiGetDirectory(hDBIDb hDb, std::string& Directory);

// Local transactions (engine/transaction.h): the changes a database's cursors make between
// DbiBeginTran and DbiEndTran are stored together at the commit, or none of them. Local tables
// take dirty-read isolation only (DBIERR_NOTSUPPORTED for the others); one transaction at a time
// per database (DBIERR_ACTIVETRAN). A table written in the transaction stays locked against other
// writers until it ends; pack and empty wait for its end (DBIERR_ACTIVETRAN). Closing the
// database rolls back.
using hDBIXact = std::uint32_t;
enum eXILType : std::uint8_t {
    xilDIRTYREAD,
    xilREADCOMMITTED,
    xilREPEATABLEREAD,
};
enum eXEnd : std::uint8_t {
    xendCOMMIT,
    xendCOMMITKEEP,
    xendABORT,
};
DBIResult DbiBeginTran(hDBIDb hDb, eXILType eXIL, hDBIXact& hXact);
// DBIERR_NOACTIVETRAN when there is none. A commit that fails before it is durable rolls back.
DBIResult DbiEndTran(hDBIDb hDb, hDBIXact hXact, eXEnd eEnd);
DBIResult DbiGetTranInfo(hDBIDb hDb, bool& bInTransaction);

// Tables -----------------------------------------------------------------------------------------

// The table kind comes from pszDriverType, else from the name's extension (.dbf, .db); a name
// without one is looked up as .dbf, then .db. Names resolve against the database's directory and
// case-insensitively when the exact name is missing.
DBIResult DbiOpenTable(hDBIDb hDb, const char* pszTableName, const char* pszDriverType,
                       const char* pszIndexName, const char* pszIndexTagName, std::uint16_t iIndexId,
                       DBIOpenMode eOpenMode, DBIShareMode eShareMode, hDBICur& phCursor);
DBIResult DbiCloseCursor(hDBICur& phCursor);

struct CRTblDesc {
    char szTblName[DBIMAXPATHLEN + 1] = {};
    char szTblType[DBIMAXNAMELEN + 1] = {};
    std::uint16_t iFldCount = 0;
    const FLDDesc* pfldDesc = nullptr; // logical types, or native letters in cNativeType
    std::uint16_t iKeyFldCount = 0;    // Paradox primary key over the first fields
    std::uint16_t iCodePage = 0;       // 0: the kind's default
};
DBIResult DbiCreateTable(hDBIDb hDb, bool bOverWrite, const CRTblDesc& crTblDsc);
DBIResult DbiDeleteTable(hDBIDb hDb, const char* pszTableName, const char* pszDriverType);
DBIResult DbiEmptyTable(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType);
DBIResult DbiPackTable(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                       bool bRegenIdxs);

// Cursor properties and fields ---------------------------------------------------------------

DBIResult DbiGetCursorProps(hDBICur hCursor, CURProps& curProps);
DBIResult DbiGetFieldDescs(hDBICur hCursor, FLDDesc* pfldDesc); // iFields entries
DBIResult DbiGetRecordCount(hDBICur hCursor, std::uint32_t& iRecCount);
DBIResult DbiSetShowDeleted(hDBICur hCursor, bool bShow);
// Why a table that was asked for read-write opened read-only ("" when it did not).
DBIResult DbiGetReadOnlyReason(hDBICur hCursor, std::string& Reason);

// Moves and records -------------------------------------------------------------------------

DBIResult DbiSetToBegin(hDBICur hCursor);
DBIResult DbiSetToEnd(hDBICur hCursor);
DBIResult DbiGetNextRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps);
DBIResult DbiGetPriorRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps);
DBIResult DbiGetRelativeRecord(hDBICur hCursor, std::int32_t iPosOffset, DBILockType eLock,
                               std::uint8_t* pRecBuff, RECProps* precProps);
// The current record; a write lock locks it for this cursor. Buffer and properties may be null.
DBIResult DbiGetRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps);
// Sequence numbers count from 1 in the current order.
DBIResult DbiSetToSeqNo(hDBICur hCursor, std::int32_t iSeqNo);
// Physical record numbers count from 1 (dBASE). Below 1: DBIERR_BOF, cursor before the first
// record; past the last: DBIERR_EOF, cursor after the last.
DBIResult DbiSetToRecordNo(hDBICur hCursor, std::uint32_t iRecNo);

DBIResult DbiGetBookMark(hDBICur hCursor, std::uint8_t* pBookMark); // CURProps::iBookMarkSize bytes
DBIResult DbiSetToBookMark(hDBICur hCursor, const std::uint8_t* pBookMark);
DBIResult DbiCompareBookMarks(hDBICur hCursor, const std::uint8_t* pBookMark1, const std::uint8_t* pBookMark2,
                              std::int32_t& CmpBkmkResult);

DBIResult DbiInitRecord(hDBICur hCursor, std::uint8_t* pRecBuff); // every field null
DBIResult DbiInsertRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff);
DBIResult DbiAppendRecord(hDBICur hCursor, std::uint8_t* pRecBuff);
DBIResult DbiModifyRecord(hDBICur hCursor, std::uint8_t* pRecBuff, bool bFreeLock);
DBIResult DbiDeleteRecord(hDBICur hCursor, std::uint8_t* pRecBuff);
DBIResult DbiRelRecordLock(hDBICur hCursor, bool bAll);

// Blobs --------------------------------------------------------------------------------------
// A blob is opened on a record buffer; writes are held by the cursor and stored with the next
// DbiModifyRecord / DbiInsertRecord of that buffer.

DBIResult DbiOpenBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, DBIOpenMode eOpenMode);
DBIResult DbiGetBlobSize(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t& iSize);
DBIResult DbiGetBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t iOffSet,
                     std::uint32_t iLen, std::uint8_t* pDest, std::uint32_t& iRead);
DBIResult DbiPutBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t iOffSet,
                     std::uint32_t iLen, const std::uint8_t* pSrc);
DBIResult DbiTruncateBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t iLen);
DBIResult DbiFreeBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField);

// Local SQL ----------------------------------------------------------------------------------

// Table names in local SQL, as everywhere in the engine, are paths: a name with a folder part
// ("../x.dbf", "/data/x.db") opens, creates or drops the table where it points, as a desktop
// program's own files should. A database whose SQL comes from elsewhere can confine it:
// DbiSetSqlConfined(hDb, true) makes every statement naming a table outside the database's
// directory (by an absolute path, "..", or a link leading out) fail with DBIERR_FILENOACCESS and
// Message saying so. DbiCheckSqlTable answers the same for a name. Off by default.
DBIResult DbiSetSqlConfined(hDBIDb hDb, bool Confined);
DBIResult DbiCheckSqlTable(hDBIDb hDb, const char* pszTableName, std::string& Message);
// Runs CREATE TABLE (the quoted name's extension picks the table kind) or DROP TABLE against the
// database's directory. Bad SQL gives DBIERR_SQLSYNTAX with Message naming the position.
DBIResult DbiQExecDirect(hDBIDb hDb, const char* pszQuery, std::string& Message);
// Runs a SELECT (columns or *, one table of the database, WHERE, ORDER BY) and opens a read-only
// cursor on its rows: a snapshot taken now, with sequence numbers, bookmarks and the blob calls
// as on a table; close it with DbiCloseCursor. Params give the placeholders' values (? or :name,
// each occurrence one value, in statement order); they are values, never SQL text. Bad SQL or a
// name the table lacks gives DBIERR_SQLSYNTAX / DBIERR_INVALIDFIELDNAME with Message naming the
// position; a wrong number of parameters DBIERR_INVALIDPARAM.
DBIResult DbiQExecDirect(hDBIDb hDb, const char* pszQuery, const std::vector<TValue>& Params, hDBICur& phCur,
                         std::string& Message);

// Indexes ------------------------------------------------------------------------------------
// A table's indexes are named by szTagName (or szName when it has no tag); their definitions live
// beside the table (index/definition.h) and every cursor keeps their orders in step with the
// changes it makes. An insert or change that would repeat a key of a unique index fails with
// DBIERR_KEYVIOL and changes nothing. A keyed Paradox table's primary key is listed first, with an
// empty name: its natural order is key order, and key searches and ranges work there too.

// Builds an index on a table open exclusively through hCursor (pszTableName and pszDriverType
// are then null), or on a table named by pszTableName, opened exclusively for the call. Reports
// progress through cbGENPROGRESS; an abort gives DBIERR_USERABORT, keys repeated in a unique index
// DBIERR_KEYVIOL, and either leaves no index behind. DBIERR_NEEDEXCLACCESS on a shared cursor,
// DBIERR_INDEXEXISTS for a name in use, DBIERR_INVALIDPARAM for a bad expression or condition.
DBIResult DbiAddIndex(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                      const IDXDesc& IdxDesc, const char* pszKeyviolName);
// Removes an index by name or tag (exclusive use); a cursor on it goes back to natural order.
DBIResult DbiDeleteIndex(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                         const char* pszIndexName, const char* pszIndexTagName, std::uint16_t iIndexId);
// Rebuilds every index of the cursor's table from its records, reporting progress.
DBIResult DbiRegenIndexes(hDBICur hCursor);
// Null or empty names: natural order (a keyed Paradox table's natural order is its key order);
// otherwise an index by name or tag, any case, or by its 1-based place in DbiGetIndexDescs when
// both names are empty and iIndexId is not 0. bCurrRec keeps the current record when the new
// order holds it; otherwise the cursor is before the first record. Any range is dropped.
DBIResult DbiSwitchToIndex(hDBICur& hCursor, const char* pszIndexName, const char* pszTagName,
                           std::uint16_t iIndexId, bool bCurrRec);
// CURProps::iIndexes descriptions: name, tag, flags, key fields or expression, condition.
DBIResult DbiGetIndexDescs(hDBICur hCursor, IDXDesc* pidxDesc);
// One description by its 1-based place; 0 gives the current index (DBIERR_NOTINDEXED in natural
// order of a table without a primary key).
DBIResult DbiGetIndexDesc(hDBICur hCursor, std::uint16_t iIndexSeqNo, IDXDesc& idxDesc);

// Key search and ranges ------------------------------------------------------------------------
// Over the current index (or a keyed Paradox table's primary key in natural order); DBIERR_NOTINDEXED
// otherwise. Values give the key one value per key field (the expression's value for an expression
// index); fewer values than fields search on the leading fields. bPartial: the last text value only
// has to start the key. Values convert as in SetField (text, numbers, TDate, ...).

DBIResult DbiSetToKeyValues(hDBICur hCursor, DBISearchCond eSearchCond, bool bPartial,
                            const std::vector<TValue>& Values);
// keySEARCHEQ and the record, in one call.
DBIResult DbiGetRecordForKeyValues(hDBICur hCursor, bool bPartial, const std::vector<TValue>& Values,
                                   DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps);
// Limits the cursor to the keys from Low to High, each end included or not; an empty side is open.
// Record counts, sequence numbers and fractions then count within the range. The cursor goes to BOF.
DBIResult DbiSetRangeValues(hDBICur hCursor, const std::vector<TValue>& Low, bool bLowIncluded,
                            const std::vector<TValue>& High, bool bHighIncluded, bool bPartial);
DBIResult DbiResetRange(hDBICur hCursor);

// Fractions: the place of the current record in the current order (and range), 0.0 for the first
// record and 1.0 for the last; going to a fraction lands on the nearest record. O(log n) under an
// index, for scroll bars over large tables. DBIERR_NOCURRREC off a record; DBIERR_OUTOFRANGE
// outside 0..1; DBIERR_EOF when there are no records.
DBIResult DbiGetFraction(hDBICur hCursor, double& Fraction);
DBIResult DbiSetToFraction(hDBICur hCursor, double Fraction);

} // namespace engine

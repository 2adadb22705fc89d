// The Dbi API: sessions, databases and cursors over tables of every kind the engine has a driver
// for. Every call answers a DBIResult (0 = success; texts through DbiGetErrorString). Handles are
// integers whose low 16 bits are always above 255, so that callers can tell engine cursors from the
// small work-area numbers of other table engines.
//
// Positions: a cursor is before the first record (BOF), on a record, or after the last (EOF).
// Moves answer DBIERR_BOF / DBIERR_EOF when they leave the records and leave the cursor there.
// dBASE cursors hide records marked deleted unless DbiSetShowDeleted says otherwise.
// Record buffers have the layout of record.h and CURProps::iRecBufSize bytes.
#pragma once

#include "engine/io/file.h"
#include "engine/types.h"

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

// The message text of a result code, at most DBIMAXMSGLEN characters plus the NUL.
DBIResult DbiGetErrorString(DBIResult rslt, char* pszError);

// Databases ------------------------------------------------------------------------------------

// pszDbName: an alias, or a directory, or null / "" for the current directory.
DBIResult DbiOpenDatabase(const char* pszDbName, const char* pszDbType, DBIOpenMode eOpenMode,
                          DBIShareMode eShareMode, hDBIDb& phDb);
DBIResult DbiCloseDatabase(hDBIDb& phDb);
DBIResult DbiGetDirectory(hDBIDb hDb, std::string& Directory);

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

// Runs CREATE TABLE (the quoted name's extension picks the table kind) or DROP TABLE against the
// database's directory. Bad SQL gives DBIERR_SQLSYNTAX with Message naming the position.
DBIResult DbiQExecDirect(hDBIDb hDb, const char* pszQuery, std::string& Message);

// Indexes ------------------------------------------------------------------------------------

// Builds an index on a table open exclusively through hCursor (pszTableName and pszDriverType
// are then null); reports progress. DBIERR_NEEDEXCLACCESS on a shared cursor.
DBIResult DbiAddIndex(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                      const IDXDesc& IdxDesc, const char* pszKeyviolName);
// Null or empty names: natural order (a keyed Paradox table's natural order is its key order).
DBIResult DbiSwitchToIndex(hDBICur& hCursor, const char* pszIndexName, const char* pszTagName,
                           std::uint16_t iIndexId, bool bCurrRec);

} // namespace engine

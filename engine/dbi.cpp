/*
 * Offers the engine as functions on numeric handles for sessions, databases and cursors. One
 * TEngine holds the handle tables, and a recursive lock guards them while a call runs. A database
 * is opened from an alias or a directory; opening a table then resolves its name to a path and a
 * driver kind, wraps the driver in a TCursor and registers it under a new handle. Later calls look
 * up the cursor and pass the work on to it. A transaction belongs to a database, and a cursor
 * joins it at its first insert, change or deletion.
 */
#include "engine/dbi.h"

#include "engine/config.h"
#include "engine/cursor.h"
#include "engine/driver.h"
#include "engine/query.h"
#include "engine/record.h"
#include "engine/sql/parser.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <strings.h>
#include <unistd.h>

namespace engine {

namespace {

// Settings that apply to tables opened later through the session. Files is not owned, and a
// CodePage of 0 means no override.
struct TSession {
    io::TFileSystem* Files = &io::RealFileSystem();
    std::uint16_t CodePage = 0;
};

// Lives in a std::map, so a pointer from DatabaseOf stays good until its entry is erased, even
// while others are added.
struct TDatabase {
    hDBISes Session = 0;
    std::string Directory;
    std::string Driver; // default table kind, from the alias
    DBIOpenMode OpenMode = dbiREADWRITE;
    bool SqlConfined = false; // local SQL may name tables in Directory only
    std::unique_ptr<TTransaction> Transaction;
    std::set<hDBICur> Enlisted; // cursors whose tables joined it
};

// Owns the cursor: erasing the entry closes the table. Db stays 0 for a query's cursor, which
// therefore never takes part in a transaction.
struct TCursorEntry {
    hDBISes Session = 0;
    std::unique_ptr<TCursor> Cursor;
    hDBIDb Db = 0; // of a table cursor
};

// A registered callback with its optional buffer. The buffer belongs to whoever registered it and
// must last as long as the registration.
struct TCallback {
    std::uintptr_t ClientData = 0;
    std::uint16_t BufferLength = 0;
    void* Buffer = nullptr;
    pfDBICallBack Function = nullptr;
};

// Handles: a serial number in the high bits, a constant above 255 in the low 16.
constexpr std::uint32_t HandleLowBits = 0x1000;

struct TEngine {
    // Recursive because calls here use one another while holding it: DbiOpenTable calls
    // DbiSwitchToIndex, DbiCloseDatabase calls DbiEndTran, and a progress report looks up its
    // callback in the middle of a long operation.
    std::recursive_mutex Lock;
    std::uint32_t NextSerial = 1;
    std::map<hDBISes, TSession> Sessions;
    std::map<hDBIDb, TDatabase> Databases;
    std::map<hDBICur, TCursorEntry> Cursors;
    std::map<CBType, TCallback> Callbacks;
    TConfiguration Configuration;
    hDBISes Current = 0;

    // The first handle is 1 << 16 | 0x1000, or 0x11000. The low bits keep a handle from being 0,
    // which callers use for "none". Sessions, databases, cursors and transactions draw from the
    // same series.
    std::uint32_t NewHandle() { return (NextSerial++ << 16) | HandleLowBits; }
    // Creates a default session at the first need, also after the current one was closed, so
    // callers need not start one themselves.
    hDBISes CurrentSession() {
        if (!Current) {
            Current = NewHandle();
            Sessions[Current];
        }
        return Current;
    }
};

// Built at the first call, which the language makes safe even when several threads arrive
// together.
TEngine& Engine() {
    static TEngine Instance;
    return Instance;
}

using TGuard = std::lock_guard<std::recursive_mutex>;

// The caller must hold the lock, and the pointer is good until the cursor's entry is erased. An
// unknown handle gives null.
TCursor* CursorOf(hDBICur Handle) {
    auto Found = Engine().Cursors.find(Handle);
    return Found == Engine().Cursors.end() ? nullptr : Found->second.Cursor.get();
}

TDatabase* DatabaseOf(hDBIDb Handle) {
    auto Found = Engine().Databases.find(Handle);
    return Found == Engine().Databases.end() ? nullptr : &Found->second;
}

// The [] operator would add a default session for an unknown handle, so callers taking a handle
// from outside check it first. Handle 0 stands for the current session.
TSession& SessionOf(hDBISes Handle) {
    return Engine().Sessions[Handle ? Handle : Engine().CurrentSession()];
}

// Reports progress to the registered general-progress callback.
class TCallbackProgress : public TProgress {
public:
    // Returns false when the callback asks to abort, and true when none is registered. The entry
    // is copied before the call, so a callback may register another one or remove itself while it
    // runs.
    bool Report(int Percent, const std::string& Message) override {
        TCallback Callback;
        {
            TGuard Guard(Engine().Lock);
            auto Found = Engine().Callbacks.find(cbGENPROGRESS);
            if (Found == Engine().Callbacks.end()) return true;
            Callback = Found->second;
        }
        CBPROGRESSDesc Report;
        Report.iPercentDone = std::int16_t(Percent);
        // Cuts a message that is too long for szMsg and still ends it with a zero.
        std::snprintf(Report.szMsg, sizeof Report.szMsg, "%s", Message.c_str());
        if (Callback.Buffer && Callback.BufferLength >= sizeof Report)
            std::memcpy(Callback.Buffer, &Report, sizeof Report);
        // The callback gets the registered buffer if that is large enough, else the local
        // structure, which is gone once Report returns.
        void* Info = Callback.Buffer && Callback.BufferLength >= sizeof Report ? Callback.Buffer : &Report;
        return Callback.Function(cbGENPROGRESS, Callback.ClientData, Info) != cbrABORT;
    }
};

// Includes the dot: "/data/orders.dbf" gives ".dbf". A dot in a directory name does not count, so
// "/data.old/orders" gives an empty string.
std::string Extension(const std::string& Path) {
    std::size_t Dot = Path.rfind('.'), Slash = Path.rfind('/');
    return Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash) ? std::string()
                                                                                   : Path.substr(Dot);
}

// An absolute name is taken as it is and leaves Directory out of play. Nothing is normalised here,
// so ".." stays in the path.
std::string Join(const std::string& Directory, const std::string& Name) {
    if (Name.empty() || Name[0] == '/' || Directory.empty()) return Name;
    return Directory.back() == '/' ? Directory + Name : Directory + "/" + Name;
}

// The table's path and kind: by driver type, by extension, else .dbf or .db where one exists.
DBIResult Resolve(const TDatabase& Db, io::TFileSystem& Files, const char* TableName, const char* DriverType,
                  std::string& Path, TDriverKind*& Kind) {
    // DbiCreateTable relies on this too, so a name without an existing file is not an error at
    // this point.
    if (!TableName || !*TableName) return DBIERR_INVALIDPARAM;
    Path = Join(Db.Directory, TableName);
    std::string Type = DriverType && *DriverType ? DriverType : Db.Driver;
    Kind = nullptr;
    // A known extension decides first, even against a driver type given by the caller. The type,
    // or else the database's default, counts only when the extension is absent or unknown.
    if (!Extension(Path).empty()) Kind = DriverForPath(Path);
    if (!Kind && !Type.empty()) {
        Kind = DriverByName(Type);
        if (!Kind) return DBIERR_UNKNOWNTBLTYPE;
        // A name that already has an extension keeps it, even one the driver does not use by
        // default.
        if (Extension(Path).empty()) Path += Kind->DefaultExtension();
    }
    if (!Kind && !Extension(Path).empty()) return DBIERR_UNKNOWNTBLTYPE;
    if (!Kind) {
        // With neither extension nor type, existing files decide. dBASE is tried first, so it wins
        // where "orders.dbf" and "orders.db" both exist.
        for (const char* Name : {szDBASE, szPARADOX}) {
            TDriverKind* Candidate = DriverByName(Name);
            if (!Candidate) continue;
            std::string Found = io::FindCaseInsensitive(Files, Path + Candidate->DefaultExtension());
            if (Files.Exists(Found)) {
                Path = Found, Kind = Candidate;
                return DBIERR_NONE;
            }
        }
        // Nothing was found, so the name is taken as a dBASE table: "orders" becomes "orders.dbf".
        Kind = DriverByName(szDBASE);
        Path += Kind->DefaultExtension();
    }
    Path = io::FindCaseInsensitive(Files, Path);
    return DBIERR_NONE;
}

// A cursor on the table with its index definitions loaded.
DBIResult OpenCursor(TDriverKind& Kind, TSession& Session, const std::string& Path,
                     const TOpenOptions& Options, std::unique_ptr<TCursor>& Cursor) {
    std::unique_ptr<TTableDriver> Table;
    if (DBIResult Code = Kind.Open(*Session.Files, Path, Options, Table)) return Code;
    // The cursor takes over the table here. If LoadIndexes then fails, both go away with Opened
    // and the caller's pointer is left alone.
    auto Opened = std::make_unique<TCursor>(std::move(Table), Path, Options, *Session.Files);
    std::string Message;
    if (DBIResult Code = Opened->LoadIndexes(Message)) return Code;
    Cursor = std::move(Opened);
    return DBIERR_NONE;
}

// The cursor a table-level call works on: the one given, or a temporary exclusive one by name.
struct TTableTarget {
    // Points either into the engine's cursor table or at Owned. In the second case the table is
    // closed when this structure goes out of scope.
    TCursor* Cursor = nullptr;
    std::unique_ptr<TCursor> Owned;
};

// A cursor handle takes precedence, and the database and the names are then ignored. Without one
// the table is opened exclusively, so the call fails while anyone else has it open.
DBIResult Target(hDBIDb hDb, hDBICur hCursor, const char* TableName, const char* DriverType,
                 TTableTarget& Out) {
    if (hCursor) {
        Out.Cursor = CursorOf(hCursor);
        return Out.Cursor ? DBIERR_NONE : DBIERR_INVALIDHNDL;
    }
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    TSession& Session = SessionOf(Db->Session);
    std::string Path;
    TDriverKind* Kind;
    if (DBIResult Code = Resolve(*Db, *Session.Files, TableName, DriverType, Path, Kind)) return Code;
    TOpenOptions Options{dbiREADWRITE, dbiOPENEXCL, Session.CodePage};
    if (DBIResult Code = OpenCursor(*Kind, Session, Path, Options, Out.Owned)) return Code;
    Out.Cursor = Out.Owned.get();
    return DBIERR_NONE;
}

} // namespace

// Engine, sessions, configuration ---------------------------------------------------------------

DBIResult DbiInit(const void*) {
    TGuard Guard(Engine().Lock);
    Engine().CurrentSession();
    return DBIERR_NONE;
}

// Cursors go before databases, so that each table is closed while the transaction it may have
// joined still exists. Sessions, callbacks and the configuration remain.
DBIResult DbiExit() {
    TGuard Guard(Engine().Lock);
    Engine().Cursors.clear();
    Engine().Databases.clear();
    return DBIERR_NONE;
}

// The new session does not become the current one; that takes DbiSetCurrSession.
DBIResult DbiStartSession(const char*, hDBISes& phSes) {
    TGuard Guard(Engine().Lock);
    phSes = Engine().NewHandle();
    Engine().Sessions[phSes];
    return DBIERR_NONE;
}

// Closes the cursors and databases opened under the session as well. If it was the current one,
// Current goes back to 0 and the next call that needs a session creates a fresh one.
DBIResult DbiCloseSession(hDBISes hSes) {
    TGuard Guard(Engine().Lock);
    if (!Engine().Sessions.erase(hSes)) return DBIERR_INVALIDHNDL;
    std::erase_if(Engine().Cursors, [&](const auto& Entry) { return Entry.second.Session == hSes; });
    std::erase_if(Engine().Databases, [&](const auto& Entry) { return Entry.second.Session == hSes; });
    if (Engine().Current == hSes) Engine().Current = 0;
    return DBIERR_NONE;
}

DBIResult DbiGetCurrSession(hDBISes& phSes) {
    TGuard Guard(Engine().Lock);
    phSes = Engine().CurrentSession();
    return DBIERR_NONE;
}

// Handle 0 is refused here, unlike in the two setters below, where it means the current session.
DBIResult DbiSetCurrSession(hDBISes hSes) {
    TGuard Guard(Engine().Lock);
    if (!Engine().Sessions.count(hSes)) return DBIERR_INVALIDHNDL;
    Engine().Current = hSes;
    return DBIERR_NONE;
}

// Null brings back the real file system. The pointer is kept but not owned, so the object must
// outlive its use by the session and by the tables opened through it.
DBIResult DbiSetSessionFileSystem(hDBISes hSes, io::TFileSystem* pFiles) {
    TGuard Guard(Engine().Lock);
    if (hSes && !Engine().Sessions.count(hSes)) return DBIERR_INVALIDHNDL;
    SessionOf(hSes).Files = pFiles ? pFiles : &io::RealFileSystem();
    return DBIERR_NONE;
}

// Takes effect for tables opened from now on, as the value is copied into the open options. Zero
// removes the override.
DBIResult DbiSetCodePageOverride(hDBISes hSes, std::uint16_t iCodePage) {
    TGuard Guard(Engine().Lock);
    if (hSes && !Engine().Sessions.count(hSes)) return DBIERR_INVALIDHNDL;
    SessionOf(hSes).CodePage = iCodePage;
    return DBIERR_NONE;
}

DBIResult DbiLoadConfigFile(const char* pszPath) {
    TGuard Guard(Engine().Lock);
    return pszPath ? Engine().Configuration.Load(pszPath) : DBIERR_INVALIDPARAM;
}

DBIResult DbiGetAliasNames(std::vector<std::string>& Names) {
    TGuard Guard(Engine().Lock);
    Names = Engine().Configuration.AliasNames();
    return DBIERR_NONE;
}

// A null name is reported like an unknown one, and Params is then left unchanged.
DBIResult DbiGetAliasParams(const char* pszAlias, std::vector<std::string>& Params) {
    TGuard Guard(Engine().Lock);
    const TAlias* Alias = pszAlias ? Engine().Configuration.FindAlias(pszAlias) : nullptr;
    if (!Alias) return DBIERR_UNKNOWNALIAS;
    Params = Engine().Configuration.AliasParams(*Alias);
    return DBIERR_NONE;
}

// Expects lines of the form KEY=VALUE. The alias is added after all of them have been read, so one
// bad line means nothing is added.
DBIResult DbiAddAlias(const char* pszAlias, const char* pszDriverType,
                      const std::vector<std::string>& Params) {
    TGuard Guard(Engine().Lock);
    if (!pszAlias || !*pszAlias) return DBIERR_INVALIDPARAM;
    TAlias Alias{pszAlias, "", pszDriverType ? pszDriverType : "", {}};
    for (const std::string& Line : Params) {
        std::size_t Equals = Line.find('=');
        if (Equals == std::string::npos) return DBIERR_INVALIDPARAM;
        // Split at the first equals sign, so "PATH=/data/a=b" gives the value "/data/a=b".
        std::string Key = Line.substr(0, Equals), Value = Line.substr(Equals + 1);
        // PATH, in any letter case, becomes the alias's directory, which DbiOpenDatabase uses; the
        // rest is stored as ordinary parameters.
        if (strcasecmp(Key.c_str(), "PATH") == 0)
            Alias.Path = Value;
        else
            Alias.Params.push_back({Key, Value});
    }
    Engine().Configuration.AddAlias(std::move(Alias));
    return DBIERR_NONE;
}

DBIResult DbiGetDriverNames(std::vector<std::string>& Names) {
    TGuard Guard(Engine().Lock);
    Names = Engine().Configuration.DriverNames();
    return DBIERR_NONE;
}

// Joins the stored pairs back into KEY=VALUE lines, the form DbiAddAlias takes.
DBIResult DbiGetDriverParams(const char* pszDriverType, std::vector<std::string>& Params) {
    TGuard Guard(Engine().Lock);
    const TParams* Found = pszDriverType ? Engine().Configuration.DriverParams(pszDriverType) : nullptr;
    if (!Found) return DBIERR_UNKNOWNTBLTYPE;
    Params.clear();
    for (const auto& [Key, Value] : *Found) Params.push_back(Key + "=" + Value);
    return DBIERR_NONE;
}

// The cursor argument is ignored: there is one callback per type for the whole engine, and a new
// one replaces the old. A null function removes it, even if none was set.
DBIResult DbiRegisterCallBack(hDBICur, CBType ecbType, std::uintptr_t iClientData, std::uint16_t iCbBufLen,
                              void* pCbBuf, pfDBICallBack pfCb) {
    TGuard Guard(Engine().Lock);
    if (!pfCb) {
        Engine().Callbacks.erase(ecbType);
        return DBIERR_NONE;
    }
    // A progress buffer must hold a whole CBPROGRESSDesc. No buffer at all is fine, since Report
    // then passes its own structure.
    if (ecbType == cbGENPROGRESS && pCbBuf && iCbBufLen < sizeof(CBPROGRESSDesc)) return DBIERR_INVALIDPARAM;
    Engine().Callbacks[ecbType] = {iClientData, iCbBufLen, pCbBuf, pfCb};
    return DBIERR_NONE;
}

// If nothing is registered, the caller gets zeros and null pointers together with DBIERR_NONE, so
// the function pointer is what to test.
DBIResult DbiGetCallBack(hDBICur, CBType ecbType, std::uintptr_t& iClientData, std::uint16_t& iCbBufLen,
                         void*& pCbBuf, pfDBICallBack& pfCb) {
    TGuard Guard(Engine().Lock);
    auto Found = Engine().Callbacks.find(ecbType);
    const TCallback Callback = Found == Engine().Callbacks.end() ? TCallback() : Found->second;
    iClientData = Callback.ClientData, iCbBufLen = Callback.BufferLength;
    pCbBuf = Callback.Buffer, pfCb = Callback.Function;
    return DBIERR_NONE;
}

// The caller's buffer must have room for DBIMAXMSGLEN characters and the closing zero; longer
// messages are cut. No handle or session is involved, so the lock is not taken.
DBIResult DbiGetErrorString(DBIResult rslt, char* pszError) {
    if (!pszError) return DBIERR_INVALIDPARAM;
    std::snprintf(pszError, DBIMAXMSGLEN + 1, "%s", ErrorMessage(rslt).c_str());
    return DBIERR_NONE;
}

// Databases ----------------------------------------------------------------------------------------

DBIResult DbiOpenDatabase(const char* pszDbName, const char* pszDbType, DBIOpenMode eOpenMode, DBIShareMode,
                          hDBIDb& phDb) {
    // The database always belongs to the current session. phDb is set at the very end, so on an
    // error it keeps its old value.
    TGuard Guard(Engine().Lock);
    TDatabase Db;
    Db.Session = Engine().CurrentSession();
    Db.OpenMode = eOpenMode;
    Db.Driver = pszDbType ? pszDbType : "";
    std::string Name = pszDbName ? pszDbName : "";
    // An alias is tried first, then a directory. A bare word that is no alias is refused rather
    // than taken for a path: "data" gives DBIERR_UNKNOWNALIAS, while "./data" opens the directory.
    // An empty name means the working directory.
    if (const TAlias* Alias = Name.empty() ? nullptr : Engine().Configuration.FindAlias(Name)) {
        Db.Directory = Alias->Path;
        // A type passed by the caller wins over the one stored in the alias.
        if (Db.Driver.empty()) Db.Driver = Alias->Driver;
    } else if (Name.empty() || Name.find('/') != std::string::npos || Name == ".") {
        Db.Directory = Name.empty() ? "." : Name;
    } else {
        return DBIERR_UNKNOWNALIAS;
    }
    // Asks the operating system directly and not the session's file system, so the directory must
    // exist on disk. Only its existence is tested, not the right to write.
    if (access(Db.Directory.c_str(), F_OK) != 0) return DBIERR_DIRNOACCESS;
    // Deals with whatever an interrupted transaction left in the directory before any table can be
    // opened through this handle. If that fails, the database is not opened.
    if (DBIResult Code = TTransaction::Recover(*SessionOf(Db.Session).Files, Db.Directory)) return Code;
    phDb = Engine().NewHandle();
    Engine().Databases[phDb] = std::move(Db);
    return DBIERR_NONE;
}

// A transaction still running is rolled back, not committed, and this must happen before the entry
// that owns it is erased. Cursors opened through the database stay open; their Db handle then
// leads nowhere, so they count as outside any transaction.
DBIResult DbiCloseDatabase(hDBIDb& phDb) {
    TGuard Guard(Engine().Lock);
    if (TDatabase* Db = DatabaseOf(phDb); Db && Db->Transaction) DbiEndTran(phDb, 0, xendABORT);
    if (!Engine().Databases.erase(phDb)) return DBIERR_INVALIDHNDL;
    phDb = 0;
    return DBIERR_NONE;
}

// Only stores the flag. DbiCheckSqlTable is what enforces it, so ordinary calls such as
// DbiOpenTable are not restricted by it.
DBIResult DbiSetSqlConfined(hDBIDb hDb, bool Confined) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    Db->SqlConfined = Confined;
    return DBIERR_NONE;
}

// Returns at once for a database that is not confined. Message is filled in only when the table is
// refused.
DBIResult DbiCheckSqlTable(hDBIDb hDb, const char* pszTableName, std::string& Message) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    if (!pszTableName) return DBIERR_INVALIDPARAM;
    if (!Db->SqlConfined) return DBIERR_NONE;
    // Compared as the file system resolves them, so that neither ".." nor a link leads out.
    namespace fs = std::filesystem;
    std::error_code Error;
    const fs::path Root = fs::weakly_canonical(fs::absolute(Db->Directory, Error) / ".", Error);
    const fs::path Table =
        fs::weakly_canonical(fs::absolute(Join(Db->Directory, pszTableName), Error), Error);
    // Compares whole path components, not characters: below "/data", "/data/orders.dbf" passes,
    // while "/database/orders.dbf" already differs in the first component. Something must also
    // follow the root, so the directory itself is refused.
    const auto Mismatch = std::mismatch(Root.begin(), Root.end(), Table.begin(), Table.end());
    if (!Error && Mismatch.first == Root.end() && Mismatch.second != Table.end()) return DBIERR_NONE;
    Message = std::string("the table \"") + pszTableName + "\" lies outside the database's directory";
    return DBIERR_FILENOACCESS;
}

// One transaction per database at a time, and xilDIRTYREAD is the only isolation level accepted.
// No table joins yet; that happens in EnlistInTransaction. The handle returned is not stored,
// since DbiEndTran finds the transaction through the database.
DBIResult DbiBeginTran(hDBIDb hDb, eXILType eXIL, hDBIXact& hXact) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    if (eXIL != xilDIRTYREAD) return DBIERR_NOTSUPPORTED;
    if (Db->Transaction) return DBIERR_ACTIVETRAN;
    Db->Transaction = std::make_unique<TTransaction>(*SessionOf(Db->Session).Files, Db->Directory);
    hXact = Engine().NewHandle();
    return DBIERR_NONE;
}

// Ends the transaction whatever the outcome. If Commit fails, its code is returned, but the
// cursors are still released and the transaction is gone, so calling again gives
// DBIERR_NOACTIVETRAN.
DBIResult DbiEndTran(hDBIDb hDb, hDBIXact, eXEnd eEnd) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    if (!Db->Transaction) return DBIERR_NOACTIVETRAN;
    DBIResult Code = DBIERR_NONE;
    if (eEnd == xendABORT)
        Db->Transaction->Rollback();
    else
        Code = Db->Transaction->Commit();
    // A failed commit counts as a rollback for the cursors, which makes a dBASE table reread its
    // size and record count.
    const bool Committed = eEnd != xendABORT && Code == DBIERR_NONE;
    // Has to come before the reset below, because leaving calls back into the transaction object
    // to withdraw the files.
    for (hDBICur Handle : Db->Enlisted)
        if (TCursor* Cursor = CursorOf(Handle)) Cursor->LeaveTransaction(Committed);
    Db->Enlisted.clear();
    Db->Transaction.reset();
    return Code;
}

DBIResult DbiGetTranInfo(hDBIDb hDb, bool& bInTransaction) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    bInTransaction = Db->Transaction != nullptr;
    return DBIERR_NONE;
}

DBIResult DbiGetDirectory(hDBIDb hDb, std::string& Directory) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    Directory = Db->Directory;
    return DBIERR_NONE;
}

// Tables ---------------------------------------------------------------------------------------------

DBIResult DbiOpenTable(hDBIDb hDb, const char* pszTableName, const char* pszDriverType,
                       const char* pszIndexName, const char* pszIndexTagName, std::uint16_t iIndexId,
                       DBIOpenMode eOpenMode, DBIShareMode eShareMode, hDBICur& phCursor) {
    // phCursor is set only once everything has worked, the choice of index included.
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    TSession& Session = SessionOf(Db->Session);
    std::string Path;
    TDriverKind* Kind;
    if (DBIResult Code = Resolve(*Db, *Session.Files, pszTableName, pszDriverType, Path, Kind)) return Code;
    // A read-only database overrides the mode asked for. In a writable one the caller may still
    // choose to read only.
    DBIOpenMode Mode = Db->OpenMode == dbiREADONLY ? dbiREADONLY : eOpenMode;
    TOpenOptions Options{Mode, eShareMode, Session.CodePage};
    std::unique_ptr<TCursor> Cursor;
    if (DBIResult Code = OpenCursor(*Kind, Session, Path, Options, Cursor)) return Code;
    hDBICur Handle = Engine().NewHandle();
    // Registered before the index is chosen, because DbiSwitchToIndex finds the cursor by its
    // handle. If that fails, the entry is erased again, which closes the table.
    Engine().Cursors[Handle] = {Db->Session, std::move(Cursor), hDb};
    if ((pszIndexName && *pszIndexName) || (pszIndexTagName && *pszIndexTagName) || iIndexId) {
        if (DBIResult Code = DbiSwitchToIndex(Handle, pszIndexName, pszIndexTagName, iIndexId, false)) {
            Engine().Cursors.erase(Handle);
            return Code;
        }
    }
    phCursor = Handle;
    return DBIERR_NONE;
}

// Sets the caller's handle to 0, so closing the same variable twice gives DBIERR_INVALIDHNDL the
// second time.
DBIResult DbiCloseCursor(hDBICur& phCursor) {
    TGuard Guard(Engine().Lock);
    auto Found = Engine().Cursors.find(phCursor);
    if (Found == Engine().Cursors.end()) return DBIERR_INVALIDHNDL;
    // A table closed within a transaction leaves its changes in it.
    if (TDatabase* Db = DatabaseOf(Found->second.Db)) Db->Enlisted.erase(phCursor);
    // Destroys the cursor and with it the open table.
    Engine().Cursors.erase(Found);
    phCursor = 0;
    return DBIERR_NONE;
}

// The field list is checked before an existing table is touched, so a call without fields does not
// cost the old table. With bOverWrite the old one is deleted first and is not brought back if
// Create then fails.
DBIResult DbiCreateTable(hDBIDb hDb, bool bOverWrite, const CRTblDesc& crTblDsc) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    TSession& Session = SessionOf(Db->Session);
    std::string Path;
    TDriverKind* Kind;
    if (DBIResult Code = Resolve(*Db, *Session.Files, crTblDsc.szTblName, crTblDsc.szTblType, Path, Kind))
        return Code;
    if (!crTblDsc.pfldDesc || crTblDsc.iFldCount == 0) return DBIERR_INVALIDRECSTRUCT;
    if (Session.Files->Exists(Path)) {
        if (!bOverWrite) return DBIERR_TABLEEXISTS;
        if (DBIResult Code = Kind->Delete(*Session.Files, Path)) return Code;
    }
    std::vector<FLDDesc> Fields(crTblDsc.pfldDesc, crTblDsc.pfldDesc + crTblDsc.iFldCount);
    TCreateOptions Options{crTblDsc.iCodePage, crTblDsc.iKeyFldCount};
    TCallbackProgress Progress;
    return Kind->Create(*Session.Files, Path, Fields, Options, &Progress);
}

// The kind found by Resolve does the deletion, so it decides which files belong to the table.
DBIResult DbiDeleteTable(hDBIDb hDb, const char* pszTableName, const char* pszDriverType) {
    TGuard Guard(Engine().Lock);
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    TSession& Session = SessionOf(Db->Session);
    std::string Path;
    TDriverKind* Kind;
    if (DBIResult Code = Resolve(*Db, *Session.Files, pszTableName, pszDriverType, Path, Kind)) return Code;
    return Kind->Delete(*Session.Files, Path);
}

namespace {

// Whether the database (or the cursor's) has a transaction under way.
bool InTransaction(hDBIDb hDb, hDBICur hCursor) {
    // For a known cursor its own database counts and hDb is ignored. A query's cursor has database
    // 0 and so is never in a transaction.
    auto Found = Engine().Cursors.find(hCursor);
    const TDatabase* Db = DatabaseOf(Found != Engine().Cursors.end() ? Found->second.Db : hDb);
    return Db && Db->Transaction;
}

} // namespace

// Refused during a transaction: for a dBASE table, emptying replaces the file as a whole instead
// of changing it through patches. A cursor passed in must have been opened exclusively, or the
// table answers DBIERR_NEEDEXCLACCESS; a table given by name is opened that way by Target.
DBIResult DbiEmptyTable(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType) {
    TGuard Guard(Engine().Lock);
    if (InTransaction(hDb, hCursor)) return DBIERR_ACTIVETRAN;
    TTableTarget Table;
    if (DBIResult Code = Target(hDb, hCursor, pszTableName, pszDriverType, Table)) return Code;
    DBIResult Code = Table.Cursor->Table().Empty();
    // Done after a failure as well, since the cursor may otherwise stand on a record that is gone.
    Table.Cursor->Reset();
    return Code;
}

// Runs under the same conditions as DbiEmptyTable. The registered progress callback can cancel it,
// and a dBASE table then keeps its old contents. The last argument has no effect.
DBIResult DbiPackTable(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                       bool) {
    TGuard Guard(Engine().Lock);
    if (InTransaction(hDb, hCursor)) return DBIERR_ACTIVETRAN;
    TTableTarget Table;
    if (DBIResult Code = Target(hDb, hCursor, pszTableName, pszDriverType, Table)) return Code;
    TCallbackProgress Progress;
    DBIResult Code = Table.Cursor->Table().Pack(&Progress);
    // Packing moves records to lower positions, so a position held from before could mean another
    // record.
    Table.Cursor->Reset();
    return Code;
}

// Cursor properties and fields ---------------------------------------------------------------------

#define WITH_CURSOR(Handle)                                                                                  \
    TGuard Guard(Engine().Lock);                                                                             \
    TCursor* Cursor = CursorOf(Handle);                                                                      \
    if (!Cursor) return DBIERR_INVALIDHNDL;                                                                  \
    Cursor->Refresh()

DBIResult DbiGetCursorProps(hDBICur hCursor, CURProps& curProps) {
    // The macro declares Guard and Cursor in the function itself, so the lock is held until the
    // function returns and Cursor can be used below. It also returns DBIERR_INVALIDHNDL for an
    // unknown handle and refreshes the cursor before the actual work.
    WITH_CURSOR(hCursor);
    Cursor->Properties(curProps);
    return DBIERR_NONE;
}

// Copies all the field descriptions without knowing the size of the array, so the caller must
// provide room for as many as the table has.
DBIResult DbiGetFieldDescs(hDBICur hCursor, FLDDesc* pfldDesc) {
    WITH_CURSOR(hCursor);
    if (!pfldDesc) return DBIERR_INVALIDPARAM;
    std::copy(Cursor->Desc().Fields.begin(), Cursor->Desc().Fields.end(), pfldDesc);
    return DBIERR_NONE;
}

DBIResult DbiGetRecordCount(hDBICur hCursor, std::uint32_t& iRecCount) {
    WITH_CURSOR(hCursor);
    iRecCount = Cursor->RecordCount();
    return DBIERR_NONE;
}

DBIResult DbiSetShowDeleted(hDBICur hCursor, bool bShow) {
    WITH_CURSOR(hCursor);
    Cursor->SetShowDeleted(bShow);
    return DBIERR_NONE;
}

// May be empty for a read-only table: the dBASE driver gives no text when read-only access was
// what the caller asked for.
DBIResult DbiGetReadOnlyReason(hDBICur hCursor, std::string& Reason) {
    WITH_CURSOR(hCursor);
    Reason = Cursor->Desc().ReadOnlyReason;
    return DBIERR_NONE;
}

// Moves and records ----------------------------------------------------------------------------------

DBIResult DbiSetToBegin(hDBICur hCursor) {
    WITH_CURSOR(hCursor);
    Cursor->ToBegin();
    return DBIERR_NONE;
}

DBIResult DbiSetToEnd(hDBICur hCursor) {
    WITH_CURSOR(hCursor);
    Cursor->ToEnd();
    return DBIERR_NONE;
}

// The basis of the next and prior calls below, which pass 1 and -1. Move, lock and read are one
// call on the cursor, made under one hold of the engine's lock.
DBIResult DbiGetRelativeRecord(hDBICur hCursor, std::int32_t iPosOffset, DBILockType eLock,
                               std::uint8_t* pRecBuff, RECProps* precProps) {
    WITH_CURSOR(hCursor);
    return Cursor->MoveAndRead(iPosOffset, eLock, pRecBuff, precProps);
}

DBIResult DbiGetNextRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps) {
    return DbiGetRelativeRecord(hCursor, 1, eLock, pRecBuff, precProps);
}

DBIResult DbiGetPriorRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps) {
    return DbiGetRelativeRecord(hCursor, -1, eLock, pRecBuff, precProps);
}

// Reads where the cursor stands, without moving it first.
DBIResult DbiGetRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps) {
    WITH_CURSOR(hCursor);
    return Cursor->Current(eLock, pRecBuff, precProps);
}

DBIResult DbiSetToSeqNo(hDBICur hCursor, std::int32_t iSeqNo) {
    WITH_CURSOR(hCursor);
    return Cursor->ToSequenceNumber(iSeqNo);
}

DBIResult DbiSetToRecordNo(hDBICur hCursor, std::uint32_t iRecNo) {
    WITH_CURSOR(hCursor);
    return Cursor->ToRecordNumber(iRecNo);
}

// The buffer's size is not passed, so the caller must make it large enough for this cursor's
// bookmarks.
DBIResult DbiGetBookMark(hDBICur hCursor, std::uint8_t* pBookMark) {
    WITH_CURSOR(hCursor);
    return pBookMark ? Cursor->Bookmark(pBookMark) : DBIERR_INVALIDPARAM;
}

DBIResult DbiSetToBookMark(hDBICur hCursor, const std::uint8_t* pBookMark) {
    WITH_CURSOR(hCursor);
    return pBookMark ? Cursor->ToBookmark(pBookMark) : DBIERR_INVALIDPARAM;
}

DBIResult DbiCompareBookMarks(hDBICur hCursor, const std::uint8_t* pBookMark1, const std::uint8_t* pBookMark2,
                              std::int32_t& CmpBkmkResult) {
    WITH_CURSOR(hCursor);
    if (!pBookMark1 || !pBookMark2) return DBIERR_INVALIDPARAM;
    return Cursor->CompareBookmarks(pBookMark1, pBookMark2, CmpBkmkResult);
}

// Prepares an empty record in the caller's buffer, which must be RecordBufferSize bytes long.
// Nothing is written to the table until the record is inserted.
DBIResult DbiInitRecord(hDBICur hCursor, std::uint8_t* pRecBuff) {
    WITH_CURSOR(hCursor);
    if (!pRecBuff) return DBIERR_INVALIDPARAM;
    ClearRecord(Cursor->Desc().Fields, pRecBuff, Cursor->Desc().RecordBufferSize);
    return DBIERR_NONE;
}

namespace {

// A cursor's table joins its database's transaction at its first change there.
DBIResult EnlistInTransaction(hDBICur Handle, TCursor& Cursor) {
    // The handle must be that of an open cursor, because [] would otherwise add an empty entry.
    // The callers have made sure of that through WITH_CURSOR.
    TDatabase* Db = DatabaseOf(Engine().Cursors[Handle].Db);
    // Nothing to do without a transaction or when the cursor has joined already, so this can
    // precede each change at little cost.
    if (!Db || !Db->Transaction || Db->Enlisted.contains(Handle)) return DBIERR_NONE;
    if (DBIResult Code = Cursor.JoinTransaction(*Db->Transaction)) return Code;
    // Noted only after joining has worked. After a failure the next change tries again, and
    // DbiEndTran does not ask this cursor to leave.
    Db->Enlisted.insert(Handle);
    return DBIERR_NONE;
}

} // namespace

// Joining comes before the insert, so that the very first change already belongs to the
// transaction. If joining fails, nothing is inserted.
DBIResult DbiInsertRecord(hDBICur hCursor, DBILockType eLock, std::uint8_t* pRecBuff) {
    WITH_CURSOR(hCursor);
    if (DBIResult Code = EnlistInTransaction(hCursor, *Cursor)) return Code;
    return pRecBuff ? Cursor->Insert(eLock, pRecBuff) : DBIERR_INVALIDPARAM;
}

// The same as an insert without a record lock; there is no separate path for appending.
DBIResult DbiAppendRecord(hDBICur hCursor, std::uint8_t* pRecBuff) {
    return DbiInsertRecord(hCursor, dbiNOLOCK, pRecBuff);
}

// Changes the record the cursor stands on. bFreeLock is handed to the cursor along with the new
// contents.
DBIResult DbiModifyRecord(hDBICur hCursor, std::uint8_t* pRecBuff, bool bFreeLock) {
    WITH_CURSOR(hCursor);
    if (DBIResult Code = EnlistInTransaction(hCursor, *Cursor)) return Code;
    return pRecBuff ? Cursor->Modify(pRecBuff, bFreeLock) : DBIERR_INVALIDPARAM;
}

// Works on the cursor's current record; the buffer argument is ignored.
DBIResult DbiDeleteRecord(hDBICur hCursor, std::uint8_t*) {
    WITH_CURSOR(hCursor);
    if (DBIResult Code = EnlistInTransaction(hCursor, *Cursor)) return Code;
    return Cursor->Delete();
}

DBIResult DbiRelRecordLock(hDBICur hCursor, bool bAll) {
    WITH_CURSOR(hCursor);
    return Cursor->ReleaseLocks(bAll);
}

// Blobs ------------------------------------------------------------------------------------------------

DBIResult DbiOpenBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, DBIOpenMode eOpenMode) {
    WITH_CURSOR(hCursor);
    return Cursor->OpenBlob(pRecBuf, iField, eOpenMode);
}

DBIResult DbiGetBlobSize(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t& iSize) {
    WITH_CURSOR(hCursor);
    return Cursor->BlobSize(pRecBuf, iField, iSize);
}

// A null destination is accepted when iLen is 0. In a dBASE table, iRead falls short of iLen where
// the blob ends early, and an offset beyond the end is an error.
DBIResult DbiGetBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t iOffSet,
                     std::uint32_t iLen, std::uint8_t* pDest, std::uint32_t& iRead) {
    WITH_CURSOR(hCursor);
    if (!pDest && iLen) return DBIERR_INVALIDPARAM;
    return Cursor->ReadBlob(pRecBuf, iField, iOffSet, iLen, pDest, iRead);
}

// As when reading, a null source is allowed only together with a length of 0.
DBIResult DbiPutBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t iOffSet,
                     std::uint32_t iLen, const std::uint8_t* pSrc) {
    WITH_CURSOR(hCursor);
    if (!pSrc && iLen) return DBIERR_INVALIDPARAM;
    return Cursor->WriteBlob(pRecBuf, iField, iOffSet, iLen, pSrc);
}

DBIResult DbiTruncateBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField, std::uint32_t iLen) {
    WITH_CURSOR(hCursor);
    return Cursor->TruncateBlob(pRecBuf, iField, iLen);
}

DBIResult DbiFreeBlob(hDBICur hCursor, std::uint8_t* pRecBuf, std::uint16_t iField) {
    WITH_CURSOR(hCursor);
    return Cursor->FreeBlob(pRecBuf, iField);
}

// Local SQL queries --------------------------------------------------------------------------------------

DBIResult DbiQExecDirect(hDBIDb hDb, const char* pszQuery, const std::vector<TValue>& Params, hDBICur& phCur,
                         std::string& Message) {
    TGuard Guard(Engine().Lock);
    // Cleared first, so that a text left from an earlier query is not taken for this one's.
    Message.clear();
    TDatabase* Db = DatabaseOf(hDb);
    if (!Db) return DBIERR_INVALIDHNDL;
    if (!pszQuery) return DBIERR_INVALIDPARAM;
    sql::TStatement Statement;
    if (DBIResult Code = sql::Parse(pszQuery, Statement, Message)) return Code;
    // Other statements parse without error but give no rows to stand on, so they are turned away
    // here with an explanation.
    auto* Select = std::get_if<sql::TSelect>(&Statement);
    if (!Select) {
        Message = "only a SELECT opens a cursor; CREATE TABLE and DROP TABLE run without one";
        return DBIERR_SQLUNSUPPORTED;
    }
    // Parameters are bound before any file is opened, so a mismatch costs no table access.
    if (DBIResult Code = BindParameters(*Select, Params, Message)) return Code;
    // Must stay ahead of Resolve and Open: it keeps a confined database from even opening a table
    // outside its directory.
    if (DBIResult Code = DbiCheckSqlTable(hDb, Select->Table.c_str(), Message)) return Code;
    TSession& Session = SessionOf(Db->Session);
    std::string Path;
    TDriverKind* Kind;
    if (DBIResult Code = Resolve(*Db, *Session.Files, Select->Table.c_str(), nullptr, Path, Kind))
        return Code;
    // The base table is opened read-only and shared, so a query can run while others have the
    // table open for changes.
    TOpenOptions Options{dbiREADONLY, dbiOPENSHARED, Session.CodePage};
    std::unique_ptr<TTableDriver> Base, Result;
    if (DBIResult Code = Kind->Open(*Session.Files, Path, Options, Base)) return Code;
    TCallbackProgress Progress;
    // Base and the statement are moved into the query and must not be used afterwards. The result
    // is a TTableDriver like any table, which is why an ordinary TCursor can wrap it.
    if (DBIResult Code = OpenQuery(std::move(Base), std::move(*Select), &Progress, Result, Message))
        return Code;
    hDBICur Handle = Engine().NewHandle();
    // Db is left at 0, which marks the cursor as not belonging to a table of the database.
    Engine().Cursors[Handle] = {Db->Session,
                                std::make_unique<TCursor>(std::move(Result), Path, Options, *Session.Files)};
    phCur = Handle;
    return DBIERR_NONE;
}

// Indexes ------------------------------------------------------------------------------------------------

DBIResult DbiAddIndex(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                      const IDXDesc& IdxDesc, const char*) {
    TGuard Guard(Engine().Lock);
    TTableTarget Table;
    if (DBIResult Code = Target(hDb, hCursor, pszTableName, pszDriverType, Table)) return Code;
    // Matters for a cursor passed in by the caller, since the one Target opens by name is
    // exclusive anyway.
    if (Table.Cursor->Options().ShareMode != dbiOPENEXCL) return DBIERR_NEEDEXCLACCESS;
    // A key is made either of fields, up to DBIMAXFLDSINKEY, or of an expression. With neither
    // there is nothing to index.
    if (IdxDesc.iFldsInKey > DBIMAXFLDSINKEY || (IdxDesc.iFldsInKey == 0 && !*IdxDesc.szKeyExp))
        return DBIERR_INVALIDPARAM;
    TCallbackProgress Progress;
    std::string Message;
    return Table.Cursor->AddIndex(IdxDesc, &Progress, Message);
}

namespace {

// The tag name wins over the index name when both are given, and null counts as empty.
std::string IndexNameOf(const char* pszIndexName, const char* pszTagName) {
    return pszTagName && *pszTagName ? pszTagName : pszIndexName ? pszIndexName : "";
}

} // namespace

// Needs an exclusive open, as adding does. The index is found by name alone; the number in the
// last argument is ignored.
DBIResult DbiDeleteIndex(hDBIDb hDb, hDBICur hCursor, const char* pszTableName, const char* pszDriverType,
                         const char* pszIndexName, const char* pszIndexTagName, std::uint16_t) {
    TGuard Guard(Engine().Lock);
    TTableTarget Table;
    if (DBIResult Code = Target(hDb, hCursor, pszTableName, pszDriverType, Table)) return Code;
    if (Table.Cursor->Options().ShareMode != dbiOPENEXCL) return DBIERR_NEEDEXCLACCESS;
    return Table.Cursor->DeleteIndex(IndexNameOf(pszIndexName, pszIndexTagName));
}

// Takes an open cursor only and, unlike adding and deleting, does not test the share mode here.
DBIResult DbiRegenIndexes(hDBICur hCursor) {
    WITH_CURSOR(hCursor);
    TCallbackProgress Progress;
    return Cursor->Reindex(&Progress);
}

DBIResult DbiSwitchToIndex(hDBICur& hCursor, const char* pszIndexName, const char* pszTagName,
                           std::uint16_t iIndexId, bool bCurrRec) {
    WITH_CURSOR(hCursor);
    std::string Name = IndexNameOf(pszIndexName, pszTagName);
    // The number is used only when no name was given, and it counts from 1: 2 picks Descs[1]. A
    // number beyond the list gives DBIERR_OBJNOTFOUND. With neither name nor number, an empty name
    // goes on to the cursor.
    if (Name.empty() && iIndexId) {
        std::vector<IDXDesc> Descs;
        int Current;
        Cursor->IndexDescs(Descs, Current);
        if (iIndexId > Descs.size()) return DBIERR_OBJNOTFOUND;
        Name = IndexNameOf(Descs[iIndexId - 1].szName, Descs[iIndexId - 1].szTagName);
    }
    return Cursor->SwitchToIndex(Name, bCurrRec);
}

// Writes one description per index without a bound, so the caller's array must be large enough for
// all of them.
DBIResult DbiGetIndexDescs(hDBICur hCursor, IDXDesc* pidxDesc) {
    WITH_CURSOR(hCursor);
    if (!pidxDesc) return DBIERR_INVALIDPARAM;
    std::vector<IDXDesc> Descs;
    int Current;
    Cursor->IndexDescs(Descs, Current);
    std::copy(Descs.begin(), Descs.end(), pidxDesc);
    return DBIERR_NONE;
}

DBIResult DbiGetIndexDesc(hDBICur hCursor, std::uint16_t iIndexSeqNo, IDXDesc& idxDesc) {
    WITH_CURSOR(hCursor);
    std::vector<IDXDesc> Descs;
    int Current;
    Cursor->IndexDescs(Descs, Current);
    // Number 0 asks for the index in use. Current is negative when there is none, so it is tested
    // before it serves as a subscript.
    if (iIndexSeqNo == 0) {
        if (Current < 0) return DBIERR_NOTINDEXED;
        idxDesc = Descs[std::size_t(Current)];
        return DBIERR_NONE;
    }
    if (iIndexSeqNo > Descs.size()) return DBIERR_OBJNOTFOUND;
    // Other numbers count from 1 and were checked against the list above, so 1 gives the first
    // entry.
    idxDesc = Descs[iIndexSeqNo - 1u];
    return DBIERR_NONE;
}

// Key search and ranges -----------------------------------------------------------------------------

DBIResult DbiSetToKeyValues(hDBICur hCursor, DBISearchCond eSearchCond, bool bPartial,
                            const std::vector<TValue>& Values) {
    WITH_CURSOR(hCursor);
    return Cursor->SetToKey(eSearchCond, Values, bPartial);
}

// An exact search followed by a read of the record found. If the search fails, its code is
// returned and pRecBuff is not touched. Both steps run under the same lock, so no other thread can
// move the cursor between them.
DBIResult DbiGetRecordForKeyValues(hDBICur hCursor, bool bPartial, const std::vector<TValue>& Values,
                                   DBILockType eLock, std::uint8_t* pRecBuff, RECProps* precProps) {
    WITH_CURSOR(hCursor);
    if (DBIResult Code = Cursor->SetToKey(keySEARCHEQ, Values, bPartial)) return Code;
    return Cursor->Current(eLock, pRecBuff, precProps);
}

// Each end of the range has its own flag for whether the key itself belongs to it, while bPartial
// is passed once for both ends.
DBIResult DbiSetRangeValues(hDBICur hCursor, const std::vector<TValue>& Low, bool bLowIncluded,
                            const std::vector<TValue>& High, bool bHighIncluded, bool bPartial) {
    WITH_CURSOR(hCursor);
    return Cursor->SetRange(Low, bLowIncluded, High, bHighIncluded, bPartial);
}

DBIResult DbiResetRange(hDBICur hCursor) {
    WITH_CURSOR(hCursor);
    return Cursor->ResetRange();
}

// Fractions ----------------------------------------------------------------------------------------------

DBIResult DbiGetFraction(hDBICur hCursor, double& Fraction) {
    WITH_CURSOR(hCursor);
    return Cursor->Fraction(Fraction);
}

// The value is passed on unchecked, so what happens outside the usual range is up to the cursor.
DBIResult DbiSetToFraction(hDBICur hCursor, double Fraction) {
    WITH_CURSOR(hCursor);
    return Cursor->ToFraction(Fraction);
}

} // namespace engine

/*
 * Keeps one process-wide list of sessions, each with the databases that belong to it, and turns
 * changes of Active and Connected into engine calls. A session enters the list in its constructor
 * and leaves it in Destroy; a database joins its session once it has a name and leaves it when
 * renamed to another session or destroyed. OpenDatabase makes the session current, finds or makes
 * the database, connects it and counts the use, which CloseDatabase gives back. In both classes a
 * nonzero FHandle is the only sign of being open, so it is set after the engine has succeeded.
 */
#include "framework/data/session.h"

#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/data/bde_dataset.h"
#include "framework/data/db_errors.h"

#include <algorithm>

namespace fw {

namespace {

// Fills List with the lines an engine call gives, raising when it fails.
void Fill(TStrings* List, const std::function<engine::DBIResult(std::vector<std::string>& Lines)>& Read) {
    // The lines are read in full before List is touched, so a failed call raises with the old
    // contents still in place.
    std::vector<std::string> Lines;
    Check(Read(Lines));
    List->BeginUpdate();
    List->Clear();
    for (const std::string& Line : Lines) List->Add(Line);
    List->EndUpdate();
}

// A database name that names a directory rather than an alias.
bool IsDirectory(const String& Name) {
    // Only the spelling is looked at, not the disk: "C:", "sub/tables" and "." count as
    // directories, while "Orders" counts as an alias.
    return Name.find('/') != String::npos || Name.find(':') != String::npos ||
           Name.find('\\') != String::npos || Name == ".";
}

} // namespace

// ---- sessions ---------------------------------------------------------------------------------------

TSessionList& Sessions() {
    // Lives to the end of the process with its sessions, which the engine outlives.
    static TSessionList* List = new TSessionList;
    return *List;
}

// A default session that was closed is opened again here, so the result is active or the call
// raises.
TSession* Session() {
    return Sessions().OpenSession("Default");
}

// An empty name stands for "Default", and names match whatever their case. The default session is
// made on demand, which is why the const is cast away; any other unknown name gives null. A
// session found in the list is returned as it is, open or not.
TSession* TSessionList::FindSession(const String& SessionName) const {
    String Name = SessionName.empty() ? String("Default") : SessionName;
    for (TSession* Item : FSessions)
        if (SameText(Item->SessionName(), Name)) return Item;
    if (SameText(Name, "Default")) return const_cast<TSessionList*>(this)->OpenSession(Name);
    return nullptr;
}

TSession* TSessionList::OpenSession(const String& SessionName) {
    for (TSession* Item : FSessions)
        if (SameText(Item->SessionName(), SessionName)) {
            Item->Open();
            return Item;
        }
    // The constructor puts the new session in the list. Its name must be set before Open, because
    // SetActive chooses the engine session by name and SetSessionName refuses an active session.
    auto* Made = new TSession(nullptr);
    Made->SetSessionName(SessionName);
    Made->Open();
    return Made;
}

TSession::TSession(TComponent* AOwner) : TComponent(AOwner) {
    Sessions().FSessions.push_back(this);
}

// Each pass must take one database off FDatabases or the loop would not end: a temporary one
// leaves through its own Destroy, any other through LeaveSession, which detaches it but leaves it
// alive for its owner. The session closes after its databases, while their handles no longer
// depend on it.
void TSession::Destroy() {
    while (!FDatabases.empty()) {
        TDatabase* Database = FDatabases.back();
        Database->Close();
        if (Database->Temporary())
            Database->Free();
        else
            Database->LeaveSession();
    }
    Close();
    std::erase(Sessions().FSessions, this);
    inherited::Destroy();
}

void TSession::Published(TPublisher<TSession>& P) {
    P.Bool("Active", &TSession::Active, &TSession::SetActive, false);
    P.Bool("KeepConnections", &TSession::KeepConnections, &TSession::SetKeepConnections, true);
    P.String("NetFileDir", &TSession::NetFileDir, &TSession::SetNetFileDir, "");
    P.String("PrivateDir", &TSession::PrivateDir, &TSession::SetPrivateDir, "");
    P.String("SessionName", &TSession::SessionName, &TSession::SetSessionName, "");
}

FW_IMPLEMENT_CLASS(TSession)

void TSession::SetSessionName(const String& Value) {
    // The comparison is exact, so setting the same name again is accepted on an active session,
    // but a change of case is not.
    if (Value == FSessionName) return;
    if (Active()) DatabaseError("Cannot perform this operation on an active session");
    FSessionName = Value;
}

void TSession::SetActive(bool Value) {
    if (Value == Active()) return;
    if (Value) {
        Check(engine::DbiInit(nullptr));
        engine::hDBISes Handle = 0;
        // The default session is the engine's own first session.
        if (SameText(FSessionName, "Default"))
            Check(engine::DbiGetCurrSession(Handle));
        else
            Check(engine::DbiStartSession(FSessionName.c_str(), Handle));
        // Stored only after the engine calls have passed, so a failure leaves the session
        // inactive.
        FHandle = Handle;
    } else {
        // The loop runs over a copy, since FDatabases may shrink on the way: a temporary database
        // that is freed erases itself from it.
        for (TDatabase* Database : std::vector<TDatabase*>(FDatabases)) Database->Close();
        // The default session was borrowed from the engine with DbiGetCurrSession rather than
        // started here, so it is forgotten, not closed.
        if (!SameText(FSessionName, "Default")) engine::DbiCloseSession(FHandle);
        FHandle = 0;
    }
}

// Turning this off also frees the temporary databases that are idle already; turning it on affects
// later closes only.
void TSession::SetKeepConnections(bool Value) {
    if (Value == FKeepConnections) return;
    FKeepConnections = Value;
    if (!Value) DropConnections();
}

// Opens the session first, because a closed one has no handle to make current. Whatever calls this
// therefore activates the session as a side effect.
void TSession::MakeCurrent() {
    Open();
    Check(engine::DbiSetCurrSession(FHandle));
}

// An index out of range raises std::out_of_range; a negative one becomes a huge unsigned number
// and raises too.
TDatabase* TSession::Databases(Integer Index) const {
    return FDatabases.at(static_cast<std::size_t>(Index));
}

TDatabase* TSession::FindDatabase(const String& DatabaseName) const {
    for (TDatabase* Database : FDatabases)
        if (SameText(Database->DatabaseName(), DatabaseName)) return Database;
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const String& DatabaseName) {
    MakeCurrent();
    TDatabase* Database = FindDatabase(DatabaseName);
    if (!Database) {
        Database = new TDatabase(this);
        Database->FTemporary = true;
        // The session name goes first. The database joins a session as soon as it has a database
        // name, and with the session name still empty it would join the default one.
        Database->SetSessionName(FSessionName);
        Database->SetDatabaseName(DatabaseName);
    }
    try {
        Database->Open();
    } catch (...) {
        // A temporary database that fails to connect and has no users is freed again; one with
        // users, or one that a component stands for, is left alone.
        if (Database->Temporary() && Database->FRefCount == 0) Database->Free();
        throw;
    }
    // Counted only once connected. Two datasets on one alias bring this to 2, and two calls of
    // CloseDatabase bring it back to 0.
    ++Database->FRefCount;
    return Database;
}

// The count stops at zero. A database at zero is freed only if it is temporary and KeepConnections
// is off; otherwise it stays connected, ready for the next OpenDatabase.
void TSession::CloseDatabase(TDatabase* Database) {
    if (Database->FRefCount > 0) --Database->FRefCount;
    if (Database->FRefCount == 0 && Database->Temporary() && !FKeepConnections) Database->Free();
}

void TSession::DropConnections() {
    // Free leads to LeaveSession, which erases from FDatabases, so the loop needs a copy.
    for (TDatabase* Database : std::vector<TDatabase*>(FDatabases))
        if (Database->Temporary() && Database->FRefCount == 0) Database->Free();
}

void TSession::GetAliasNames(TStrings* List) {
    // The engine call takes no session handle, so this session has to be the current one before
    // the aliases are read. The three methods below do the same.
    MakeCurrent();
    Fill(List, [&](std::vector<std::string>& Lines) { return engine::DbiGetAliasNames(Lines); });
}

void TSession::GetAliasParams(const String& AliasName, TStrings* List) {
    MakeCurrent();
    Fill(List, [&](std::vector<std::string>& Lines) {
        return engine::DbiGetAliasParams(AliasName.c_str(), Lines);
    });
}

void TSession::GetDriverNames(TStrings* List) {
    MakeCurrent();
    Fill(List, [&](std::vector<std::string>& Lines) { return engine::DbiGetDriverNames(Lines); });
}

void TSession::GetDriverParams(const String& DriverName, TStrings* List) {
    MakeCurrent();
    Fill(List, [&](std::vector<std::string>& Lines) {
        return engine::DbiGetDriverParams(DriverName.c_str(), Lines);
    });
}

void TSession::GetDatabaseNames(TStrings* List) {
    // Comes first because it clears List. The databases are then added if their name is not there
    // yet, so one named like an alias appears once.
    GetAliasNames(List);
    for (TDatabase* Database : FDatabases)
        if (List->IndexOf(Database->DatabaseName()) < 0) List->Add(Database->DatabaseName());
}

// ---- databases --------------------------------------------------------------------------------------

TDatabase::TDatabase(TComponent* AOwner) : TComponent(AOwner), FParams(new TStringList) {}

void TDatabase::Destroy() {
    // Closing comes before leaving the session, and both do nothing when already done, as when the
    // session's own Destroy has closed this database.
    Close();
    LeaveSession();
    FParams->Free();
    FParams = nullptr;
    inherited::Destroy();
}

void TDatabase::Published(TPublisher<TDatabase>& P) {
    P.String("AliasName", &TDatabase::AliasName, &TDatabase::SetAliasName, "");
    P.Bool("Connected", &TDatabase::Connected, &TDatabase::SetConnected, false);
    P.String("DatabaseName", &TDatabase::DatabaseName, &TDatabase::SetDatabaseName, "");
    P.String("DriverName", &TDatabase::DriverName, &TDatabase::SetDriverName, "");
    P.Bool("KeepConnection", &TDatabase::KeepConnection, &TDatabase::SetKeepConnection, true);
    P.Bool("LoginPrompt", &TDatabase::LoginPrompt, &TDatabase::SetLoginPrompt, true);
    P.Object("Params", &TDatabase::Params, &TDatabase::SetParams);
    P.String("SessionName", &TDatabase::SessionName, &TDatabase::SetSessionName, "");
    P.Set("TraceFlags", &TDatabase::TraceFlags, &TDatabase::SetTraceFlags, TTraceFlags{});
    P.Enum("TransIsolation", &TDatabase::TransIsolation, &TDatabase::SetTransIsolation, tiReadCommitted);
}

FW_IMPLEMENT_CLASS(TDatabase)

void TDatabase::CheckInactive() const {
    // Guards the properties that are read while connecting: a change made later would no longer
    // match the open handle.
    if (Connected()) DatabaseError("Cannot perform this operation on an open database");
}

void TDatabase::SetDatabaseName(const String& Value) {
    if (Value == FDatabaseName) return;
    CheckInactive();
    // A database without a name is in no session yet, so the session it would join is looked up to
    // check the name there.
    TSession* Owner = FSession ? FSession : Sessions().FindSession(FSessionName);
    TDatabase* Other = Owner && !Value.empty() ? Owner->FindDatabase(Value) : nullptr;
    // Finding this same database is no clash, which allows a mere change of case such as "orders"
    // to "Orders".
    if (Other && Other != this) DatabaseError("Duplicate database name '" + Value + "'");
    FDatabaseName = Value;
    JoinSession();
}

void TDatabase::SetAliasName(const String& Value) {
    CheckInactive();
    FAliasName = Value;
}

void TDatabase::SetDriverName(const String& Value) {
    CheckInactive();
    FDriverName = Value;
}

void TDatabase::SetParams(TStrings* Value) {
    // The lines are copied into the list owned here. A new PATH counts from the next connect on.
    FParams->Assign(Value);
}

void TDatabase::SetSessionName(const String& Value) {
    if (Value == FSessionName) return;
    CheckInactive();
    // Leaves the old session before the name changes; joining the new one waits until there is a
    // database name.
    LeaveSession();
    FSessionName = Value;
    JoinSession();
}

void TDatabase::JoinSession() {
    // Safe to repeat: a database already in a session stays there, and an unnamed one joins none.
    if (FSession || FDatabaseName.empty()) return;
    FSession = Sessions().FindSession(FSessionName);
    if (!FSession) DatabaseError("Session '" + FSessionName + "' not found");
    FSession->FDatabases.push_back(this);
}

void TDatabase::LeaveSession() {
    if (!FSession) return;
    std::erase(FSession->FDatabases, this);
    FSession = nullptr;
}

void TDatabase::DetachDataSet(TDBDataSet* DataSet) {
    std::erase(FDataSets, DataSet);
}

void TDatabase::SetConnected(bool Value) {
    if (Value == Connected()) return;
    if (Value) {
        if (FDatabaseName.empty() && FAliasName.empty()) DatabaseError("Missing DatabaseName property");
        JoinSession();
        FSession->MakeCurrent();
        // The alias wins, then PATH from Params, then the database name. With no alias,
        // "PATH=/data/shop" and the name "Shop", the engine opens /data/shop.
        String Target = FAliasName;
        if (Target.empty()) Target = FParams->Values("PATH");
        if (Target.empty()) Target = FDatabaseName;
        engine::hDBIDb Handle = 0;
        Check(engine::DbiOpenDatabase(Target.c_str(), FDriverName.empty() ? nullptr : FDriverName.c_str(),
                                      engine::dbiREADWRITE, engine::dbiOPENSHARED, Handle));
        FHandle = Handle;
    } else {
        // A copy again, because DetachDataSet removes entries from FDataSets.
        for (TDBDataSet* DataSet : std::vector<TDBDataSet*>(FDataSets)) DataSet->Close();
        // FHandle is cleared before the engine closes the database, so Connected() is already
        // false by then.
        engine::hDBIDb Handle = FHandle;
        FHandle = 0;
        engine::DbiCloseDatabase(Handle);
    }
}

void TDatabase::CheckActive() const {
    if (!Connected()) DatabaseError("Cannot perform this operation on a closed database");
}

void TDatabase::StartTransaction() {
    CheckActive();
    // IsSQLBased() is false here and TransIsolation starts as tiReadCommitted, so a caller must
    // set tiDirtyRead before the first transaction.
    if (!IsSQLBased() && FTransIsolation != tiDirtyRead)
        DatabaseError("Transaction isolation level must be dirty read for local databases");
    engine::hDBIXact Transaction = 0;
    // The cast relies on TTransIsolation and the engine's enumeration having matching values. The
    // transaction handle is not kept: Commit and Rollback pass 0 with the database handle.
    Check(engine::DbiBeginTran(FHandle, engine::eXILType(FTransIsolation), Transaction));
}

void TDatabase::Commit() {
    CheckActive();
    Check(engine::DbiEndTran(FHandle, 0, engine::xendCOMMIT));
}

// Only datasets that are browsing are refreshed; one in the middle of an edit or insert keeps its
// buffer.
void TDatabase::Rollback() {
    CheckActive();
    Check(engine::DbiEndTran(FHandle, 0, engine::xendABORT));
    // The tables are as they were: what the datasets show is read again.
    for (TDBDataSet* DataSet : std::vector<TDBDataSet*>(FDataSets))
        if (DataSet->State() == dsBrowse) DataSet->Refresh();
}

bool TDatabase::InTransaction() const {
    bool Active = false;
    // The order matters: the engine is asked only when connected, and Active is read after the
    // call has filled it. An engine error counts as no transaction instead of raising.
    return Connected() && engine::DbiGetTranInfo(FHandle, Active) == engine::DBIERR_NONE && Active;
}

String TDatabase::Directory() const {
    // While closed, a name that looks like a directory is given back as written and an alias gives
    // an empty string. Once open, the engine is asked.
    if (!Connected()) return IsDirectory(FDatabaseName) ? FDatabaseName : String();
    std::string Path;
    engine::DbiGetDirectory(FHandle, Path);
    return Path;
}

} // namespace fw

// Sessions and databases. A TSession is one engine session with its aliases, drivers and open
// databases; Sessions() lists them and Session() is the default one, "Default". A TDatabase is one
// open engine database: a directory or an alias. Datasets open their database through their
// session, which makes a temporary TDatabase when no component of that name exists.
#pragma once

#include "engine/dbi.h"
#include "framework/core/component.h"
#include "framework/core/strings.h"
#include "framework/data/db_types.h"

#include <vector>

namespace fw {

class TDatabase;
class TDBDataSet;

class TSession : public TComponent {
    FW_CLASS(TSession, TComponent)

public:
    explicit TSession(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TSession>& P);

    const String& SessionName() const { return FSessionName; }
    void SetSessionName(const String& Value);
    bool Active() const { return FHandle != 0; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    engine::hDBISes Handle() const { return FHandle; }
    // Whether temporary databases stay connected after their last dataset closes.
    bool KeepConnections() const { return FKeepConnections; }
    void SetKeepConnections(bool Value);
    const String& NetFileDir() const { return FNetFileDir; }
    void SetNetFileDir(const String& Value) { FNetFileDir = Value; }
    const String& PrivateDir() const { return FPrivateDir; }
    void SetPrivateDir(const String& Value) { FPrivateDir = Value; }

    Integer DatabaseCount() const { return static_cast<Integer>(FDatabases.size()); }
    TDatabase* Databases(Integer Index) const;
    TDatabase* FindDatabase(const String& DatabaseName) const;
    // The database of that name, connected; a temporary one when none exists. Pair with CloseDatabase.
    TDatabase* OpenDatabase(const String& DatabaseName);
    void CloseDatabase(TDatabase* Database);
    // Closes the temporary databases no dataset uses.
    void DropConnections();

    void GetAliasNames(TStrings* List);
    // "PATH=<directory>" first, then the alias's other parameters; raises for an unknown alias.
    void GetAliasParams(const String& AliasName, TStrings* List);
    void GetDriverNames(TStrings* List);
    void GetDriverParams(const String& DriverName, TStrings* List);
    // The aliases and the names of this session's databases.
    void GetDatabaseNames(TStrings* List);

protected:
    ~TSession() override = default;

private:
    friend class TDatabase;
    void MakeCurrent();

    String FSessionName;
    engine::hDBISes FHandle = 0;
    bool FKeepConnections = true;
    String FNetFileDir;
    String FPrivateDir;
    std::vector<TDatabase*> FDatabases;
};

class TSessionList {
public:
    Integer Count() const { return static_cast<Integer>(FSessions.size()); }
    TSession* Sessions(Integer Index) const { return FSessions.at(static_cast<std::size_t>(Index)); }
    TSession* FindSession(const String& SessionName) const;
    // The session of that name, made when there is none, and active.
    TSession* OpenSession(const String& SessionName);

private:
    friend class TSession;
    std::vector<TSession*> FSessions;
};

TSessionList& Sessions();
// The default session, "Default".
TSession* Session();

class TDatabase : public TComponent {
    FW_CLASS(TDatabase, TComponent)

public:
    explicit TDatabase(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDatabase>& P);

    const String& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const String& Value);
    const String& AliasName() const { return FAliasName; }
    void SetAliasName(const String& Value);
    const String& DriverName() const { return FDriverName; }
    void SetDriverName(const String& Value);
    TStrings* Params() const { return FParams; }
    void SetParams(TStrings* Value);
    bool Connected() const { return FHandle != 0; }
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    engine::hDBIDb Handle() const { return FHandle; }
    // The directory of the tables; empty for an SQL-based database and while closed.
    String Directory() const;
    bool IsSQLBased() const { return false; }
    // Local transactions over the database's tables: what its datasets post between
    // StartTransaction and Commit is stored together, or (Rollback) not at all. Local tables take
    // tiDirtyRead only.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    bool KeepConnection() const { return FKeepConnection; }
    void SetKeepConnection(bool Value) { FKeepConnection = Value; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }
    // True for a database the session made itself for an alias or a directory.
    bool SessionAlias() const { return FTemporary; }
    const String& SessionName() const { return FSessionName; }
    void SetSessionName(const String& Value);
    TSession* Session() const { return FSession; }
    bool Temporary() const { return FTemporary; }
    TTraceFlags TraceFlags() const { return FTraceFlags; }
    void SetTraceFlags(TTraceFlags Value) { FTraceFlags = Value; }
    TTransIsolation TransIsolation() const { return FTransIsolation; }
    void SetTransIsolation(TTransIsolation Value) { FTransIsolation = Value; }
    Integer DataSetCount() const { return static_cast<Integer>(FDataSets.size()); }
    TDBDataSet* DataSets(Integer Index) const { return FDataSets.at(static_cast<std::size_t>(Index)); }

protected:
    ~TDatabase() override = default;

private:
    friend class TSession;
    friend class TDBDataSet;
    void AttachDataSet(TDBDataSet* DataSet) { FDataSets.push_back(DataSet); }
    void DetachDataSet(TDBDataSet* DataSet);
    void JoinSession();
    void LeaveSession();
    void CheckInactive() const;
    void CheckActive() const;

    String FDatabaseName;
    String FAliasName;
    String FDriverName;
    TStringList* FParams;
    engine::hDBIDb FHandle = 0;
    bool FKeepConnection = true;
    bool FLoginPrompt = true;
    String FSessionName;
    TSession* FSession = nullptr;
    bool FTemporary = false;
    Integer FRefCount = 0;
    TTraceFlags FTraceFlags;
    TTransIsolation FTransIsolation = tiReadCommitted;
    std::vector<TDBDataSet*> FDataSets;
};

} // namespace fw

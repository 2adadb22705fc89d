// Scratch tables for benchmarks: a directory of this run beside the benchmark programs, named
// for the process and removed when the run ends (or is interrupted), and dBASE tables written
// into it through the engine with their files held in memory until closed.
#pragma once

#include "engine/engine.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

// Scratch tables need no durability, so while the engine writes them their files are held in
// memory and stored when closed: appending ten million records one at a time then costs memory
// copies instead of the system calls of each append (the journal's write, sync and truncate, the
// header's re-read). Locks still go to the real file.
class TBufferedFile : public engine::io::TFile {
public:
    TBufferedFile(std::unique_ptr<engine::io::TFile> Real, bool& Failed)
        : FReal(std::move(Real)), FFailed(Failed) {
        std::uint64_t size = 0;
        if (FReal->Size(size) == engine::DBIERR_NONE) FBytes.resize(size);
        if (size && engine::io::ReadExact(*FReal, 0, FBytes.data(), FBytes.size())) FFailed = true;
    }
    ~TBufferedFile() override {
        if (!FChanged) return;
        if (FReal->Write(0, FBytes.data(), FBytes.size()) || FReal->Truncate(FBytes.size())) FFailed = true;
    }
    engine::DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
        Got = Offset < FBytes.size() ? std::min<std::size_t>(Count, FBytes.size() - Offset) : 0;
        if (Got) std::memcpy(Data, FBytes.data() + Offset, Got);
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Write(std::uint64_t Offset, const void* Data, std::size_t Count) override {
        if (Offset + Count > FBytes.size()) FBytes.resize(Offset + Count);
        std::memcpy(FBytes.data() + Offset, Data, Count);
        FChanged = true;
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Sync() override { return engine::DBIERR_NONE; }
    engine::DBIResult Size(std::uint64_t& Bytes) override {
        Bytes = FBytes.size();
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Truncate(std::uint64_t Bytes) override {
        FBytes.resize(Bytes);
        FChanged = true;
        return engine::DBIERR_NONE;
    }
    engine::DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, engine::io::TLockKind Kind) override {
        return FReal->Lock(Offset, Length, Kind);
    }
    engine::DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) override {
        return FReal->Unlock(Offset, Length);
    }
    std::unique_ptr<engine::io::TMapping> Map() override {
        auto mapping = std::make_unique<engine::io::TMapping>();
        mapping->Data = FBytes.data(), mapping->Size = FBytes.size();
        return mapping;
    }

private:
    std::unique_ptr<engine::io::TFile> FReal;
    bool& FFailed;
    std::vector<std::uint8_t> FBytes;
    bool FChanged = false;
};

class TBufferedFileSystem : public engine::io::TFileSystem {
public:
    engine::DBIResult Open(const std::string& Path, unsigned Flags,
                           std::unique_ptr<engine::io::TFile>& File) override {
        std::unique_ptr<engine::io::TFile> real;
        engine::DBIResult code = Real().Open(Path, Flags, real);
        if (code == engine::DBIERR_NONE) File = std::make_unique<TBufferedFile>(std::move(real), FFailed);
        return code;
    }
    engine::DBIResult Rename(const std::string& From, const std::string& To) override {
        return Real().Rename(From, To);
    }
    engine::DBIResult Remove(const std::string& Path) override { return Real().Remove(Path); }
    bool Exists(const std::string& Path) override { return Real().Exists(Path); }
    std::vector<std::string> List(const std::string& Directory) override { return Real().List(Directory); }
    // Whether a file failed to load or to be stored.
    bool Failed() const { return FFailed; }

private:
    static engine::io::TFileSystem& Real() { return engine::io::RealFileSystem(); }
    bool FFailed = false;
};

// The scratch directory of this run. Directories of runs whose process is gone are removed as
// this one starts; an interrupted run removes its files on the way out (Kept lists them ahead, so
// the signal handler only unlinks).
class TScratch {
public:
    // Prefix names the benchmark; the directory is Prefix_<pid> beside the benchmark programs.
    explicit TScratch(const std::string& Prefix) {
        const fs::path root = VANTIC_BENCH_SCRATCH_ROOT;
        const std::string prefix = Prefix + "_";
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(root, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && !fs::exists("/proc/" + name.substr(prefix.size())))
                fs::remove_all(entry.path(), ignored);
        }
        FPath = root / (prefix + std::to_string(getpid()));
        fs::create_directories(FPath);
        std::snprintf(Kept[0], sizeof Kept[0], "%s", FPath.c_str());
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemoveAndDie);
    }
    ~TScratch() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    std::string Path() const { return FPath.string(); }
    // Notes the files the directory holds now, for an interrupted run to remove.
    void KeepTrack() {
        int next = 1;
        for (const fs::directory_entry& entry : fs::directory_iterator(FPath))
            if (next < KeptCount) std::snprintf(Kept[next++], sizeof Kept[0], "%s", entry.path().c_str());
    }

private:
    static constexpr int KeptCount = 16;
    // The directory first, then its files.
    static inline char Kept[KeptCount][4096];

    static void RemoveAndDie(int Signal) {
        for (int i = 1; i < KeptCount && Kept[i][0]; ++i) unlink(Kept[i]);
        rmdir(Kept[0]);
        std::signal(Signal, SIG_DFL);
        std::raise(Signal);
    }

    fs::path FPath;
};

inline engine::FLDDesc Column(const char* Name, std::uint16_t Type, std::int16_t Units1 = 0,
                              std::int16_t Units2 = 0) {
    engine::FLDDesc field;
    std::snprintf(field.szName, sizeof field.szName, "%s", Name);
    field.iFldType = Type, field.iUnits1 = Units1, field.iUnits2 = Units2;
    return field;
}

// Fills one record: Set(Record, Fields, I) for the Ith.
using TRecordFiller =
    std::function<void(std::uint8_t* Record, const std::vector<engine::FLDDesc>& Fields, int I)>;

// Writes a dBASE table of Count records in the scratch directory and answers its name.
inline std::string MakeTable(TScratch& Scratch, const char* Name, const std::vector<engine::FLDDesc>& Columns,
                             int Count, const TRecordFiller& Fill) {
    TBufferedFileSystem files;
    engine::DbiInit(nullptr);
    engine::hDBISes session = 0;
    engine::DbiGetCurrSession(session);
    engine::DbiSetSessionFileSystem(session, &files);
    engine::hDBIDb db = 0;
    engine::DbiOpenDatabase(Scratch.Path().c_str(), nullptr, engine::dbiREADWRITE, engine::dbiOPENSHARED, db);
    engine::CRTblDesc desc;
    std::snprintf(desc.szTblName, sizeof desc.szTblName, "%s", Name);
    desc.iFldCount = static_cast<std::uint16_t>(Columns.size());
    std::vector<engine::FLDDesc> wanted = Columns;
    desc.pfldDesc = wanted.data();
    if (engine::DbiCreateTable(db, true, desc))
        throw std::runtime_error(std::string("cannot create ") + Name);
    engine::hDBICur cursor = 0;
    engine::DbiOpenTable(db, Name, nullptr, nullptr, nullptr, 0, engine::dbiREADWRITE, engine::dbiOPENEXCL,
                         cursor);
    engine::CURProps props;
    engine::DbiGetCursorProps(cursor, props);
    std::vector<engine::FLDDesc> fields(props.iFields);
    engine::DbiGetFieldDescs(cursor, fields.data());
    std::vector<std::uint8_t> record(props.iRecBufSize);
    for (int i = 0; i < Count; ++i) {
        engine::DbiInitRecord(cursor, record.data());
        Fill(record.data(), fields, i);
        if (engine::DbiAppendRecord(cursor, record.data()))
            throw std::runtime_error(std::string("cannot append to ") + Name);
        if (i == 0) Scratch.KeepTrack(); // the table and its journal exist from here on
    }
    engine::DbiCloseCursor(cursor);
    engine::DbiCloseDatabase(db);
    engine::DbiSetSessionFileSystem(session, nullptr);
    if (files.Failed()) throw std::runtime_error(std::string("cannot store ") + Name);
    return Name;
}

} // namespace bench

// Helpers for engine tests: a scratch directory per test, Dbi calls that must succeed, and tables
// made through the API.
#pragma once

#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace enginetest {

// Builds a path from the process id and the running test's name, then empties it, so test
// processes running side by side do not share files. It must be called while a test is running,
// because current_test_info is null otherwise. A second call within the same test returns the same
// path and wipes it, so two scratch databases cannot be alive in one test at once.
inline std::string ScratchDirectory() {
    const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string(Info->test_suite_name()) + "_" + Info->name();
    // Parameterised tests have slashes in their names, which would make nested directories.
    // Kinds/QueryTest and WhereAndOrderBy/dbf become Kinds_QueryTest_WhereAndOrderBy_dbf.
    for (char& C : Name)
        if (C == '/') C = '_';
    std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("vantic_engine_" + std::to_string(getpid())) / Name;
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    return Dir.string();
}

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// vector, not a failure.
inline std::vector<std::uint8_t> ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(In), {});
}

// Replaces the whole file, so older content longer than Bytes leaves no tail behind.
inline void WriteFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

// A name too long for szName is cut to fit and stays terminated.
inline engine::FLDDesc Field(const char* Name, std::uint16_t Type, std::int16_t Units1 = 0,
                             std::int16_t Units2 = 0, std::uint16_t SubType = engine::fldstNONE) {
    engine::FLDDesc F;
    std::snprintf(F.szName, sizeof F.szName, "%s", Name);
    F.iFldType = Type, F.iUnits1 = Units1, F.iUnits2 = Units2, F.iSubType = SubType;
    return F;
}

// An open database on a scratch directory, with helpers to make and fill tables.
struct TScratchDatabase {
    // Declared before Db because the constructor needs the path when it opens the database.
    std::string Directory = ScratchDirectory();
    engine::hDBIDb Db = 0;

    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. A failed open is therefore recorded and the test goes on.
    TScratchDatabase() {
        EXPECT_EQ(engine::DbiInit(nullptr), 0);
        EXPECT_EQ(engine::DbiOpenDatabase(Directory.c_str(), nullptr, engine::dbiREADWRITE,
                                          engine::dbiOPENSHARED, Db),
                  0);
    }
    // Closes only the database handle; the files stay in the directory. An owner that keeps
    // cursors closes them in its own destructor body, which runs before this one.
    ~TScratchDatabase() { engine::DbiCloseDatabase(Db); }

    std::string PathOf(const std::string& Name) const { return Directory + "/" + Name; }

    // Returns the code instead of checking it, so a test can also expect a refusal. No table type
    // is set, which leaves the extension in Name as the only thing here that tells the kinds
    // apart. The descriptor points into Fields, so that vector has to live until the call returns.
    engine::DBIResult Create(const std::string& Name, const std::vector<engine::FLDDesc>& Fields,
                             std::uint16_t Keys = 0) {
        engine::CRTblDesc Desc;
        std::snprintf(Desc.szTblName, sizeof Desc.szTblName, "%s", Name.c_str());
        Desc.iFldCount = std::uint16_t(Fields.size());
        Desc.pfldDesc = Fields.data();
        Desc.iKeyFldCount = Keys;
        return engine::DbiCreateTable(Db, false, Desc);
    }

    engine::hDBICur Open(const std::string& Name, engine::DBIShareMode Share = engine::dbiOPENSHARED,
                         engine::DBIOpenMode Mode = engine::dbiREADWRITE) {
        engine::hDBICur Cursor = 0;
        EXPECT_EQ(engine::DbiOpenTable(Db, Name.c_str(), nullptr, nullptr, nullptr, 0, Mode, Share, Cursor),
                  0);
        return Cursor;
    }
};

// A record buffer for a cursor with typed access by field number.
struct TRecord {
    engine::hDBICur Cursor;
    std::vector<engine::FLDDesc> Fields;
    std::vector<std::uint8_t> Buffer;

    // The cursor's properties come first because they give the number of field descriptors and the
    // size of the record buffer. The buffer is not resized afterwards, so the pointer from Data
    // stays valid as long as the record does.
    explicit TRecord(engine::hDBICur C) : Cursor(C) {
        engine::CURProps Props;
        EXPECT_EQ(engine::DbiGetCursorProps(C, Props), 0);
        Fields.resize(Props.iFields);
        engine::DbiGetFieldDescs(C, Fields.data());
        Buffer.resize(Props.iRecBufSize);
        engine::DbiInitRecord(C, Buffer.data());
    }
    std::uint8_t* Data() { return Buffer.data(); }
    // Field numbers start at 1, as in the Dbi calls, while the vector starts at 0. The number is
    // not checked, so it must lie between 1 and the field count.
    engine::DBIResult Set(int Field, const engine::TValue& Value) {
        return engine::SetField(Fields[Field - 1], Buffer.data(), Value);
    }
    engine::TValue Get(int Field) const { return engine::GetField(Fields[Field - 1], Buffer.data()); }
    // Changes the blob of the record in this buffer; the caller still has to insert or modify the
    // record to store it.
    engine::DBIResult PutBlob(int Field, const std::string& Text) {
        if (auto Code = engine::DbiOpenBlob(Cursor, Data(), std::uint16_t(Field), engine::dbiREADWRITE))
            return Code;
        // Truncating to zero first keeps the end of a longer old text from surviving behind a
        // shorter new one.
        if (auto Code = engine::DbiTruncateBlob(Cursor, Data(), std::uint16_t(Field), 0)) return Code;
        auto Code = engine::DbiPutBlob(Cursor, Data(), std::uint16_t(Field), 0, std::uint32_t(Text.size()),
                                       reinterpret_cast<const std::uint8_t*>(Text.data()));
        // The result returned is that of the write, which is why it is held in Code while the blob
        // is freed.
        engine::DbiFreeBlob(Cursor, Data(), std::uint16_t(Field));
        return Code;
    }
    // Asks for the size, reads that many bytes and trims the text to what was really read. For
    // "about Adams" both Size and Read should be 11.
    std::string Blob(int Field) {
        std::string Text;
        std::uint32_t Size = 0, Read = 0;
        EXPECT_EQ(engine::DbiOpenBlob(Cursor, Data(), std::uint16_t(Field), engine::dbiREADONLY), 0);
        EXPECT_EQ(engine::DbiGetBlobSize(Cursor, Data(), std::uint16_t(Field), Size), 0);
        Text.resize(Size);
        EXPECT_EQ(engine::DbiGetBlob(Cursor, Data(), std::uint16_t(Field), 0, Size,
                                     reinterpret_cast<std::uint8_t*>(Text.data()), Read),
                  0);
        engine::DbiFreeBlob(Cursor, Data(), std::uint16_t(Field));
        Text.resize(Read);
        return Text;
    }
};

// A general-progress callback that logs each report and answers continue until the percentage
// passes AbortAbove, then abort. Register it; the test removes it when done.
struct TProgressLog {
    std::vector<int> Percents;
    std::vector<std::string> Messages;
    // Percentages up to 100 stay below this default, so a log answers continue unless a test
    // lowers it.
    int AbortAbove = 1000;
    std::uint8_t Buffer[sizeof(engine::CBPROGRESSDesc)] = {};

    // The engine gets the address of this object and of its Buffer, so the log must not move or go
    // away while it is registered.
    engine::DBIResult Register() {
        return engine::DbiRegisterCallBack(0, engine::cbGENPROGRESS, reinterpret_cast<std::uintptr_t>(this),
                                           sizeof Buffer, Buffer, &Callback);
    }
    // Resets the limit as well, so a test that wants an abort sets AbortAbove after calling this.
    void Clear() { Percents.clear(), Messages.clear(), AbortAbove = 1000; }
    // Static so that it can be passed as a plain function pointer; Data carries the log's address
    // back from Register.
    static engine::CBRType Callback(engine::CBType Type, std::uintptr_t Data, void* Info) {
        auto* Log = reinterpret_cast<TProgressLog*>(Data);
        auto* Report = static_cast<engine::CBPROGRESSDesc*>(Info);
        EXPECT_EQ(Type, engine::cbGENPROGRESS);
        Log->Percents.push_back(Report->iPercentDone);
        Log->Messages.push_back(Report->szMsg);
        // The limit itself still continues: with AbortAbove at 50, a report of 50 goes on and 51
        // aborts.
        return Report->iPercentDone > Log->AbortAbove ? engine::cbrABORT : engine::cbrCONTINUE;
    }
};

} // namespace enginetest

// Shared fixtures for the dataset tests: a scratch directory with a small people table of each
// kind (dBASE, Paradox), made and filled through the engine, and datasets opened on them.
#pragma once

#include "engine/engine.h"
#include "framework/data/data.h"
#include "tests/engine/core/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace datatest {

using enginetest::ScratchDirectory;

inline engine::FLDDesc Column(const char* Name, std::uint16_t Type, std::int16_t Units1 = 0,
                              std::uint16_t SubType = engine::fldstNONE) {
    engine::FLDDesc F;
    std::snprintf(F.szName, sizeof F.szName, "%s", Name);
    F.iFldType = Type, F.iUnits1 = Units1, F.iSubType = SubType;
    return F;
}

struct TPerson {
    int Id;
    const char* Name;
    double Amount;
};

// Five people; ids are not in name order, so sorting by NAME shows a different order.
inline const std::vector<TPerson>& People() {
    static const std::vector<TPerson> List = {
        {3, "Carol", 30.5}, {1, "Alice", 10.25}, {5, "Eve", 50}, {2, "Bob", 20}, {4, "Dave", 40},
    };
    return List;
}

// A table component on Name in Directory, closed.
inline fw::TTable* TableOn(const std::string& Directory, const std::string& Name) {
    auto* Table = new fw::TTable(nullptr);
    Table->SetDatabaseName(Directory);
    Table->SetTableName(Name);
    return Table;
}

// Makes "people" of a kind (".dbf" or ".db"; the Paradox one keyed by ID) in Directory through the
// dataset layer itself: CreateTable, then Append and Post per person.
inline std::string MakePeople(const std::string& Directory, const std::string& Extension, int Copies = 1) {
    std::string Name = "people" + Extension;
    fw::TTable* Table = TableOn(Directory, Name);
    fw::TFieldDefs* Defs = Table->FieldDefs();
    Defs->Add("ID", fw::ftInteger, 0, true);
    Defs->Add("NAME", fw::ftString, 20);
    Defs->Add("AMOUNT", fw::ftFloat);
    Defs->Add("BORN", fw::ftDate);
    Defs->Add("ACTIVE", fw::ftBoolean);
    Defs->Add("NOTES", fw::ftMemo);
    if (Extension == ".db") Table->IndexDefs()->Add("", "ID", {fw::ixPrimary});
    Table->CreateTable();
    Table->Open();
    for (int Copy = 0; Copy < Copies; ++Copy)
        for (const TPerson& P : People()) {
            Table->Append();
            Table->FieldByName("ID")->SetAsInteger(P.Id + Copy * 100);
            Table->FieldByName("NAME")->SetAsString(P.Name);
            Table->FieldByName("AMOUNT")->SetAsFloat(P.Amount);
            Table->FieldByName("BORN")->SetAsDateTime(fw::EncodeDate(1990, 1, fw::Word(P.Id)));
            Table->FieldByName("ACTIVE")->SetAsBoolean(P.Id % 2 == 1);
            Table->FieldByName("NOTES")->SetAsString(std::string("Notes of ") + P.Name);
            Table->Post();
        }
    Table->Free();
    return Name;
}

// Teams (TEAM, TITLE) to be masters: 1 "Red", 2 "Blue", 3 "Green" with no members, and one whose
// TEAM is null.
inline std::string MakeTeams(const std::string& Directory) {
    fw::TTable* Table = TableOn(Directory, "teams.dbf");
    Table->FieldDefs()->Add("TEAM", fw::ftInteger);
    Table->FieldDefs()->Add("TITLE", fw::ftString, 10);
    Table->CreateTable();
    Table->Open();
    for (const char* Title : {"Red", "Blue", "Green", "Nobody"}) {
        Table->Append();
        if (Table->RecordCount() < 3) Table->FieldByName("TEAM")->SetAsInteger(Table->RecordCount() + 1);
        Table->FieldByName("TITLE")->SetAsString(Title);
        Table->Post();
    }
    Table->Free();
    return "teams.dbf";
}

// Members (TEAM, ID, NAME) of a kind: the five people in team 1, Frank, Grace and Heidi in team 2,
// and Ivan in no team. TEAM leads an index: the primary key TEAM;ID of the Paradox table, the index
// BYTEAM on TEAM;NAME of the dBASE one.
inline std::string MakeMembers(const std::string& Directory, const std::string& Extension) {
    std::string Name = "members" + Extension;
    fw::TTable* Table = TableOn(Directory, Name);
    Table->FieldDefs()->Add("TEAM", fw::ftInteger);
    Table->FieldDefs()->Add("ID", fw::ftInteger);
    Table->FieldDefs()->Add("NAME", fw::ftString, 20);
    if (Extension == ".db") Table->IndexDefs()->Add("", "TEAM;ID", {fw::ixPrimary});
    Table->CreateTable();
    if (Extension == ".dbf") Table->AddIndex("BYTEAM", "TEAM;NAME", {});
    Table->Open();
    auto Add = [Table](int Team, int Id, const char* Person) {
        Table->Append();
        if (Team) Table->FieldByName("TEAM")->SetAsInteger(Team);
        Table->FieldByName("ID")->SetAsInteger(Id);
        Table->FieldByName("NAME")->SetAsString(Person);
        Table->Post();
    };
    for (const TPerson& P : People()) Add(1, P.Id, P.Name);
    Add(2, 6, "Frank");
    Add(2, 7, "Grace");
    Add(2, 8, "Heidi");
    Add(0, 9, "Ivan");
    Table->Free();
    return Name;
}

// Frees a component at the end of a scope.
template <class T> struct TOwned {
    T* Object;
    explicit TOwned(T* O) : Object(O) {}
    ~TOwned() { Object->Free(); }
    T* operator->() const { return Object; }
    T* get() const { return Object; }
};

} // namespace datatest

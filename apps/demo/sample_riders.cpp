/*
 * Opens the club's riders table, first creating it from the rows held here when riders.db is not
 * yet in the directory. OpenRidersTable tests for that one file and hands the missing case to
 * WriteRiders, which defines the fields, creates the table and posts one record per row, with a
 * picture drawn for it. The table object used for writing is freed before a second one opens the
 * result for the caller. An error in either stage frees that stage's table object and is passed
 * on.
 */
#include "apps/demo/sample_riders.h"

#include "framework/core/streams.h"
#include "framework/data/field_kinds.h"
#include "framework/graphics/bitmap.h"

#include <filesystem>

namespace demo {

namespace {

namespace fs = std::filesystem;

// The stem "riders" is spelled out again in the clean-up of WriteRiders, so the two have to change
// together.
const char* const RidersTable = "riders.db";

struct TRider {
    int Number;
    const char* Name;
    bool Member;
    const char* Discipline;
    const char* Town;
    int FavouritePart;
    int Card;
    const char* Remarks;
    const char* Notes; // RTF
    fw::TColor Colour;
};

// The numbers must differ: RIDERNO is the primary key, and one refused record makes WriteRiders
// discard the whole table.
const TRider Riders[] = {
    {1, "Ada Brennan", true, "Road", "Harbor", 1002, 1, "Rides the Sunday loop.",
     "{\\rtf1 {\\b Fast} on the flats, {\\i steady} on climbs.}", fw::clRed},
    {2, "Tom Quill", false, "Gravel", "Mill Lane", 1010, 0, "Asked about tubeless tyres.",
     "{\\rtf1 Prefers {\\ul wide} tyres.}", fw::clGreen},
    {3, "Noor Hale", true, "Track", "Northgate", 1001, 3, "Track nights on Thursday.",
     "{\\rtf1 {\\b\\i Sprinter.}}", fw::clBlue},
    {4, "Ivo Marsh", true, "Road", "Harbor", 1011, 4, "", "{\\rtf1 New member.}", fw::clPurple},
};

// WriteRiders looks the fields up by these names, so a renamed field has to change in both places.
void DefineRiders(fw::TTable* Table) {
    fw::TFieldDefs* defs = Table->FieldDefs();
    defs->Add("RIDERNO", fw::ftInteger, 0, true);
    defs->Add("NAME", fw::ftString, 30);
    defs->Add("MEMBER", fw::ftBoolean);
    defs->Add("DISCIPLINE", fw::ftString, 10);
    defs->Add("TOWN", fw::ftString, 20);
    defs->Add("PARTNO", fw::ftInteger);
    defs->Add("CARD", fw::ftSmallint);
    defs->Add("REMARKS", fw::ftMemo);
    defs->Add("NOTES", fw::ftFmtMemo);
    defs->Add("PHOTO", fw::ftGraphic);
    // A Paradox primary key covers the leading fields of the table, which is why RIDERNO is
    // defined first.
    Table->IndexDefs()->Add("", "RIDERNO", {fw::ixPrimary});
}

// A small picture of a wheel pair in the rider's colour.
std::string Picture(fw::TColor Colour) {
    fw::TBitmap bitmap;
    bitmap.SetSize(80, 50);
    fw::TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(fw::clWhite);
    c->FillRect(fw::Rect(0, 0, 80, 50));
    c->Pen()->SetColor(Colour);
    c->Pen()->SetWidth(3);
    // Cleared after the white background is filled, so that the wheels are drawn as outlines.
    c->Brush()->SetStyle(fw::bsClear);
    c->Ellipse(4, 18, 32, 46);
    c->Ellipse(48, 18, 76, 46);
    // The frame starts and ends at the left wheel's centre: the box 4 to 32 by 18 to 46 has its
    // middle at 18, 32. The right wheel's centre is 62, 32 in the same way.
    c->MoveTo(18, 32);
    c->LineTo(36, 14);
    c->LineTo(62, 32);
    c->LineTo(40, 32);
    c->LineTo(18, 32);
    fw::TStringStream bytes;
    bitmap.SaveToStream(&bytes);
    return bytes.DataString();
}

void WriteRiders(const std::string& Directory) {
    auto* table = new fw::TTable(nullptr);
    try {
        table->SetDatabaseName(Directory);
        table->SetTableName(RidersTable);
        DefineRiders(table);
        table->CreateTable();
        table->Open();
        for (const TRider& r : Riders) {
            table->Append();
            table->FieldByName("RIDERNO")->SetAsInteger(r.Number);
            table->FieldByName("NAME")->SetAsString(r.Name);
            table->FieldByName("MEMBER")->SetAsBoolean(r.Member);
            table->FieldByName("DISCIPLINE")->SetAsString(r.Discipline);
            table->FieldByName("TOWN")->SetAsString(r.Town);
            table->FieldByName("PARTNO")->SetAsInteger(r.FavouritePart);
            table->FieldByName("CARD")->SetAsInteger(r.Card);
            table->FieldByName("REMARKS")->SetAsString(r.Remarks);
            table->FieldByName("NOTES")->SetAsString(r.Notes);
            table->FieldByName("PHOTO")->SetAsString(Picture(r.Colour));
            table->Post();
        }
        table->Close();
    } catch (...) {
        // Freed before the files are removed, so that the table no longer holds them open.
        table->Free();
        // No half-written table is left to be taken as the user's.
        for (const fs::directory_entry& entry : fs::directory_iterator(Directory))
            if (entry.path().stem() == "riders") fs::remove(entry.path());
        throw;
    }
    table->Free();
}

} // namespace

fw::TTable* OpenRidersTable(const std::string& Directory) {
    fs::create_directories(Directory);
    // Presence of the file is the whole test; its contents are not compared with the rows above.
    if (!fs::exists(fs::path(Directory) / RidersTable)) WriteRiders(Directory);
    auto* table = new fw::TTable(nullptr);
    table->SetName("Riders");
    table->SetDatabaseName(Directory);
    table->SetTableName(RidersTable);
    try {
        table->Open();
    } catch (...) {
        // Unlike in WriteRiders the files stay, since they may hold the user's edits.
        table->Free();
        throw;
    }
    return table;
}

} // namespace demo

/*
 * Runs a table over a work area whose number, stored by OpenCursor, is what the filter, flip and
 * accept hooks are asked with. ReleaseCursor closes the area and sets the number back to 0, which
 * UsesView, BuildView and CursorAccepts take to mean that no area is open.
 */
#include "framework/data/work_area_table.h"

#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/data/db_errors.h"

#include <algorithm>

namespace fw {

TWorkAreaTable::TWorkAreaTable(TComponent* AOwner) : TTable(AOwner) {
    SetTableType(ttClipper);
}

FW_IMPLEMENT_CLASS(TWorkAreaTable)

bool TWorkAreaTable::IsSequenced() {
    return !WorkAreaFiltered(FWorkArea) && TTable::IsSequenced();
}

engine::hDBICur TWorkAreaTable::OpenCursor() {
    const String Directory = ExcludeTrailingPathDelimiter(DatabaseName());
    // Directory has lost its trailing delimiter, so exactly one is put in: "C:\Data\" and "A.DBF"
    // give "C:\Data\A.DBF". Without a directory the table name stands alone.
    const String FileName = Directory.empty() ? TableName() : Directory + PathDelim + TableName();
    engine::hDBICur Cursor = 0;
    FWorkArea = OpenWorkArea(FileName, Cursor);
    if (FWorkArea < 1 || !Cursor) {
        FWorkArea = 0;
        DatabaseError("Cannot open table " + FileName);
    }
    return Cursor;
}

void TWorkAreaTable::ReleaseCursor(engine::hDBICur) {
    if (FWorkArea) CloseWorkArea(FWorkArea);
    FWorkArea = 0;
}

bool TWorkAreaTable::UsesView() const {
    return (FWorkArea && WorkAreaFlipped(FWorkArea)) || TTable::UsesView();
}

void TWorkAreaTable::BuildView(std::vector<TBookmark>& View) {
    if (TTable::UsesView())
        TTable::BuildView(View);
    else
        ScanRecords(
            [&View](const std::vector<Byte>&, const TBookmark& Bookmark) { View.push_back(Bookmark); });
    // The reversal comes last, so it also turns round a view the base class sorted or selected:
    // records 1, 2, 3 show as 3, 2, 1.
    if (FWorkArea && WorkAreaFlipped(FWorkArea)) std::reverse(View.begin(), View.end());
}

bool TWorkAreaTable::CursorAccepts(const TRecordBuffer& Buffer) const {
    return !FWorkArea || WorkAreaAccepts(FWorkArea, Buffer.Data.data());
}

} // namespace fw

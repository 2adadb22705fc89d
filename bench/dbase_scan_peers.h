// Other dBASE readers scanning a table the way `vtable scan` does, each through its ordinary record
// and field calls, so their lines and times can be set beside the engine's. A reader the build lacks
// is not declared (VANTIC_HAVE_SHAPELIB, VANTIC_HAVE_XBASE64 say which are there).
#pragma once

#include "scan_line.h"

#include <cstring>
#include <string>

#if VANTIC_HAVE_SHAPELIB
#include <shapefil.h>
#endif
#if VANTIC_HAVE_XBASE64
#include <xbase64/xbase64.h>
#endif

namespace bench {

#if VANTIC_HAVE_SHAPELIB
// shapelib reads one record per call into its own buffer and hands each field back as a C string.
inline bool ShapelibScan(const std::string& Path, TScanLine& Line) {
    DBFHandle Table = DBFOpen(Path.c_str(), "rb");
    if (!Table) return false;
    const int Records = DBFGetRecordCount(Table), Fields = DBFGetFieldCount(Table);
    for (int R = 0; R < Records; ++R) {
        if (DBFIsRecordDeleted(Table, R)) continue;
        for (int F = 0; F < Fields; ++F) {
            const char* Text = DBFReadStringAttribute(Table, R, F);
            Line.Untrimmed(Text, std::strlen(Text));
        }
        ++Line.Records;
    }
    DBFClose(Table);
    return true;
}
#endif

#if VANTIC_HAVE_XBASE64
// xbase64 walks the records in file order and copies each field, padding and all, into a buffer.
inline bool Xbase64Scan(const std::string& Path, TScanLine& Line) {
    xbXBase Base;
    xbDbf Table(&Base);
    if (Table.OpenDatabase(Path.c_str()) != XB_NO_ERROR) return false;
    const xbShort Fields = xbShort(Table.FieldCount());
    std::string Buffer;
    xbShort Code = Table.GetFirstRecord();
    for (; Code == XB_NO_ERROR; Code = Table.GetNextRecord()) {
        if (Table.RecordDeleted()) continue;
        for (xbShort F = 0; F < Fields; ++F) {
            Buffer.resize(std::size_t(Table.GetFieldLen(F)) + 1);
            xbShort Length = Table.GetField(F, Buffer.data());
            Line.Untrimmed(Buffer.data(), std::size_t(Length));
        }
        ++Line.Records;
    }
    Table.CloseDatabase();
    return Code == XB_EOF;
}
#endif

} // namespace bench

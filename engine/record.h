// The logical record buffer: how a record travels between drivers, cursors and callers, whatever
// the table kind stores on disk. Each field owns iLen bytes at iOffset; each has a null-flag byte at
// iNullOffset (1 = null/blank), after all fields. Values by type:
//   fldZSTRING  UTF-8 text, NUL-terminated, iLen bytes including the NUL
//   fldDATE     int32 days (TDate)            fldTIME       int32 milliseconds (TTime)
//   fldTIMESTAMP double milliseconds (TTimestamp)
//   fldBOOL     one byte, 0 or 1              fldINT16/UINT16/INT32/UINT32  native integers
//   fldFLOAT    double (currency too)         fldBCD        decimal text "-123.45", NUL-terminated
//   fldBYTES    iLen raw bytes                fldBLOB       iLen bytes of the driver's blob reference
// Blob contents are read and written through the blob calls, never through the buffer.
#pragma once

#include "engine/types.h"
#include "engine/value.h"

#include <cstdint>
#include <vector>

namespace engine {

// Logical bytes a field takes: the driver's iLen when it set one (text, bytes, blob reference),
// otherwise the type's fixed size (text: three bytes per character plus the NUL).
std::uint16_t LogicalLength(const FLDDesc& Field);

// Assigns iFldNum, iOffset, iLen and iNullOffset in field order; returns the buffer size.
std::uint16_t LayoutRecord(std::vector<FLDDesc>& Fields);

// Sets every field of the buffer to null.
void ClearRecord(const std::vector<FLDDesc>& Fields, std::uint8_t* Buffer, std::uint16_t Size);

bool IsFieldNull(const FLDDesc& Field, const std::uint8_t* Buffer);

// The field's value (null when its flag is set). Blob fields give their reference bytes.
TValue GetField(const FLDDesc& Field, const std::uint8_t* Buffer);

// Stores Value, converting between numbers, text, dates and times where the conversion is exact
// enough to be unsurprising (integer to float, text to number). A null value sets the null flag.
// DBIERR_INVALIDFLDTYPE for a value of the wrong kind, DBIERR_OUTOFRANGE when it does not fit.
DBIResult SetField(const FLDDesc& Field, std::uint8_t* Buffer, const TValue& Value);

// Writes or clears a field's null flag without touching its value bytes.
void SetFieldNull(const FLDDesc& Field, std::uint8_t* Buffer, bool Null);

} // namespace engine

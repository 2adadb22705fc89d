// The framework's run-time routines: number <-> text conversion, Format, string helpers, file names
// and files, and the framework's rounding. Text is one byte per character; indexes are 1-based as the
// framework counts them. Locale-dependent routines read the global FormatSettings() at each call.
//
// Sections: locale settings; integers and floats; Format; strings; file names and files; rounding.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/core/types.h"

#include <array>
#include <concepts>
#include <span>
#include <string_view>
#include <vector>

namespace fw {

// --- Locale settings -----------------------------------------------------------------------------

struct TFormatSettings {
    String CurrencyString = "$";
    Byte CurrencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    Byte NegCurrFormat = 0;  // 0 "($1)" ... 15 "(1 $)", the framework's sixteen negative patterns
    Byte CurrencyDecimals = 2;
    Char ThousandSeparator = ',';
    Char DecimalSeparator = '.';
    Char DateSeparator = '/';
    Char TimeSeparator = ':';
    String ShortDateFormat = "m/d/yyyy";
    String LongDateFormat = "dddd, mmmm d, yyyy";
    String TimeAMString = "AM";
    String TimePMString = "PM";
    String ShortTimeFormat = "h:mm AMPM";
    String LongTimeFormat = "h:mm:ss AMPM";
    std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<String, 12> LongMonthNames{"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // Index 0 is Sunday: day names are counted from 1 = Sunday.
    std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<String, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    // Two-digit years read by StrToDate fall within this many years before the current one.
    Word TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings, English by default; assign fields (or the whole struct) to change them.
TFormatSettings& FormatSettings();

// --- Integers and floats -------------------------------------------------------------------------

String IntToStr(Int64 Value);
// Decimal text with optional blanks before and a sign, or hexadecimal after "$" or "0x" (a bit
// pattern: "$FFFFFFFF" is -1). Text that is not a number, or out of range, raises EConvertError
// "'<text>' is not a valid integer value".
Integer StrToInt(std::string_view S);
Int64 StrToInt64(std::string_view S);
Integer StrToIntDef(std::string_view S, Integer Default);
Int64 StrToInt64Def(std::string_view S, Int64 Default);
bool TryStrToInt(std::string_view S, Integer& Value);
bool TryStrToInt64(std::string_view S, Int64& Value);

// Up to 15 significant digits, trailing zeros dropped, scientific ("1E20", "1.5E-7") only for very
// large or small magnitudes; the locale's decimal separator.
String FloatToStr(double Value);
// Accepts the locale's decimal separator and an exponent; blanks around are ignored. Anything else
// raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view S);
bool TryStrToFloat(std::string_view S, double& Value);

// --- Format --------------------------------------------------------------------------------------

// One argument of Format, as the framework's "array of const" carries it.
class TVarRec {
public:
    enum TKind : Byte {
        vkInteger,  // any integer type
        vkExtended, // any floating-point type
        vkString,   // text: std::string, string_view or a zero-terminated char*
        vkChar,
    };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TVarRec(T Value)
        : FKind(vkInteger), FInteger(static_cast<Int64>(Value)), FUnsigned(std::unsigned_integral<T>),
          FBytes(sizeof(T)) {}
    template <std::floating_point T>
    TVarRec(T Value) : FKind(vkExtended), FFloat(static_cast<double>(Value)) {}
    TVarRec(char Value) : FKind(vkChar), FChar(Value) {}
    TVarRec(std::string_view Value) : FKind(vkString), FString(Value) {}
    TVarRec(const String& Value) : FKind(vkString), FString(Value) {}
    TVarRec(const char* Value) : FKind(vkString), FString(Value ? Value : "") {}
    TVarRec(bool) = delete; // the framework's Format takes no Booleans

    TKind Kind() const { return FKind; }
    Int64 AsInteger() const { return FInteger; }
    bool IsUnsigned() const { return FUnsigned; }
    // Size of the integer type passed; a negative value of a narrow type prints as that width in %u, %x.
    int Bytes() const { return FBytes; }
    double AsFloat() const { return FFloat; }
    std::string_view AsString() const { return FString; }
    char AsChar() const { return FChar; }

private:
    TKind FKind;
    Int64 FInteger = 0;
    bool FUnsigned = false;
    int FBytes = 0;
    double FFloat = 0;
    std::string_view FString;
    char FChar = 0;
};

// The framework's Format over an argument list built at run time.
String FormatV(std::string_view Fmt, std::span<const TVarRec> Args);

// Directives: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and precision
// may be "*" (taken from the next integer argument) and type is one of
//   d  decimal integer; precision is the minimum number of digits
//   u  unsigned decimal integer
//   x  upper-case hexadecimal integer; precision is the minimum number of digits
//   s  text or a character; precision is the maximum number of characters
//   f  fixed point, precision decimals (2 by default)
//   n  as f, with thousand separators
//   m  money, in the locale's currency format
//   e  scientific "d.ddddE+ddd" with precision significant digits (15 by default)
//   g  the shorter of fixed and scientific, precision significant digits (15 by default)
//   %  a percent sign
// A directive whose argument is of another kind, an unknown type or a malformed directive raises
// EConvertError "Format '<Fmt>' invalid or incompatible with argument"; too few arguments raise
// EConvertError "No argument for format '<Fmt>'".
template <class... Args>
requires(std::constructible_from<TVarRec, const Args&>&&...) String
    Format(std::string_view Fmt, const Args&... Arguments) {
    const std::array<TVarRec, sizeof...(Args)> list{TVarRec(Arguments)...};
    return FormatV(Fmt, list);
}

// --- Strings -------------------------------------------------------------------------------------

// Trimming removes blanks and control characters (codes up to 32).
String Trim(std::string_view S);
String TrimLeft(std::string_view S);
String TrimRight(std::string_view S);

// ASCII letters only, as the framework's UpperCase/LowerCase.
String UpperCase(std::string_view S);
String LowerCase(std::string_view S);
// Letters of the Windows-1252 character set, accented ones included.
String AnsiUpperCase(std::string_view S);
String AnsiLowerCase(std::string_view S);

// Comparisons answer < 0, 0 or > 0. CompareText ignores ASCII case; CompareStr compares bytes;
// AnsiCompareText ignores the case of Windows-1252 letters.
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
int CompareStr(std::string_view S1, std::string_view S2);
int AnsiCompareText(std::string_view S1, std::string_view S2);
bool AnsiSameText(std::string_view S1, std::string_view S2);

// Index (from 1) of the first occurrence of Substr in S; 0 when absent or when Substr is empty.
int Pos(std::string_view Substr, std::string_view S);
// Count characters from Index (from 1), clamped to the text; an Index below 1 counts from the start.
String Copy(std::string_view S, int Index, int Count);
// 'S' with every quote doubled.
String QuotedStr(std::string_view S);
// A letter or underscore, then letters, digits or underscores.
bool IsValidIdent(std::string_view Ident);

enum TTextLineBreakStyle : Byte {
    tlbsLF,
    tlbsCRLF,
};
// Every CR, LF, CR LF and LF CR becomes one line break of Style.
String AdjustLineBreaks(std::string_view S, TTextLineBreakStyle Style = tlbsCRLF);

// The ";"-separated item of Fields that starts at Pos (from 1), without the blanks around it; Pos is
// moved past the item and its separator. Callers loop while Pos <= Fields.size().
String ExtractFieldName(std::string_view Fields, int& Pos);
// Every non-empty item of a ";"-separated list of field names, blanks trimmed.
std::vector<String> SplitFieldNames(std::string_view Fields);

// Fixed-size text buffers. StrPLCopy copies at most MaxLen characters and always ends Dest with a
// zero, so Dest needs MaxLen + 1 bytes; it answers Dest. A short string is a length byte followed
// by up to 255 characters.
char* StrPLCopy(char* Dest, std::string_view Source, size_t MaxLen);
String StrPas(const char* Source);
String ShortStringToStr(const Byte* Buffer);
// Writes Source, cut to 255 characters, into the 256 bytes of Buffer.
void StrToShortString(std::string_view Source, Byte* Buffer);

// --- File names and files ------------------------------------------------------------------------

inline constexpr Char PathDelim = '/';

// From the last "." of the name part, dot included; "" when the name has none.
String ExtractFileExt(std::string_view FileName);
// Up to and including the last separator; "" for a bare name.
String ExtractFilePath(std::string_view FileName);
// The folder without its trailing separator (the root keeps it).
String ExtractFileDir(std::string_view FileName);
String ExtractFileName(std::string_view FileName);
// Replaces the extension (from its dot) or appends Extension when there is none.
String ChangeFileExt(std::string_view FileName, std::string_view Extension);
String IncludeTrailingPathDelimiter(std::string_view S);
String ExcludeTrailingPathDelimiter(std::string_view S);
// An absolute name with "." and ".." resolved; relative names are taken from the current directory.
String ExpandFileName(std::string_view FileName);

// Relative names are looked up in the current directory. FileExists is true for files only.
bool FileExists(const String& FileName);
bool DirectoryExists(const String& Directory);
bool DeleteFile(const String& FileName);
bool RenameFile(const String& OldName, const String& NewName);

// The path of the entry of Directory named Name, matching the exact name first and otherwise any
// name equal to it ignoring ASCII case (legacy data comes from case-insensitive systems); "" when
// there is none.
String FindFileCaseInsensitive(const String& Directory, std::string_view Name);

// --- Rounding ------------------------------------------------------------------------------------

// To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). A value
// that is not a number or does not fit raises EConvertError.
Int64 Round(double Value);
// Toward zero.
Int64 Trunc(double Value);

} // namespace fw

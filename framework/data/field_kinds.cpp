/*
 * Converts between the engine values behind a field and the strings, numbers, Booleans and dates
 * that callers use. Getters read through GetData; setters check and convert their input, then
 * finish in SetData, while blob fields use the dataset's GetBlobValue and SetBlobValue instead.
 * The number, Boolean and date kinds pass text through ClearIfBlank first, so blank text becomes
 * null before any parsing. Narrower kinds add a type, a range or a default and reuse their
 * parent's conversions through virtual calls. FieldClassOf and CreateFieldOfType pick and build
 * the class for a column type.
 */
#include "framework/data/field_kinds.h"

#include "framework/core/class_impl.h"
#include "framework/core/codepage.h"
#include "framework/core/streams.h"
#include "framework/core/sysutils.h"
#include "framework/data/blob_stream.h"
#include "framework/data/dataset.h"
#include "framework/data/field_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace fw {

// ---- text ----------------------------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftString);
    // A starting size; TFieldDef::CreateField replaces it with the size of the column's
    // definition.
    SetSize(20);
}

FW_IMPLEMENT_CLASS(TStringField)

// The engine's text is UTF-8; the framework's is one byte a character.
String TStringField::GetAsString() const {
    engine::TValue V = GetData();
    if (V.Holds<std::string>()) return Utf8ToCp1252(V.Get<std::string>());
    // A value of another kind is turned into text by the engine first, so the code page step
    // applies to both paths.
    return Utf8ToCp1252(engine::ToText(V));
}

void TStringField::SetAsStringValue(const String& Value) {
    // Only an empty string becomes null. Text made of blanks is stored as it is, unlike in the
    // kinds that call ClearIfBlank.
    SetData(Value.empty() ? engine::TValue() : engine::TValue(Cp1252ToUtf8(Value)));
}

Integer TStringField::GetAsInteger() const {
    // Blanks around the digits are dropped before parsing, so " 42 " reads as 42.
    return StrToInt(Trim(GetAsString()));
}

double TStringField::GetAsFloat() const {
    return StrToFloat(Trim(GetAsString()));
}

bool TStringField::GetAsBoolean() const {
    String S = UpperCase(Trim(GetAsString()));
    // Case and outer blanks do not matter here, and empty text counts as false. Text outside the
    // two lists raises an error rather than defaulting to false.
    if (S.empty() || S == "F" || S == "N" || S == "FALSE" || S == "NO") return false;
    if (S == "T" || S == "Y" || S == "TRUE" || S == "YES") return true;
    throw EConvertError("'" + GetAsString() + "' is not a valid boolean value");
}

void TStringField::SetAsBooleanValue(bool Value) {
    // Stores one letter, which GetAsBoolean reads back as the same value.
    SetAsStringValue(Value ? "T" : "F");
}

TDateTime TStringField::GetAsDateTime() const {
    return StrToDateTimeValue(GetAsString());
}

// ---- integers ------------------------------------------------------------------------------------------

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(AOwner, ftInteger, std::numeric_limits<Integer>::min(),
                    std::numeric_limits<Integer>::max()) {}

// Shared by the integer kinds, which differ only in type and range. Min and Max are inclusive and
// must lie within Integer, because GetAsInteger narrows the stored number to it.
TIntegerField::TIntegerField(TComponent* AOwner, TFieldType Type, Int64 Min, Int64 Max)
    : TField(AOwner), FMin(Min), FMax(Max) {
    SetDataType(Type);
    SetAlignment(taRightJustify);
}

FW_IMPLEMENT_CLASS(TIntegerField)

bool TIntegerField::IsValidChar(Char Ch) const {
    return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-';
}

String TIntegerField::GetAsString() const {
    engine::TValue V = GetData();
    // Null is tested first because GetAsInteger answers 0 for it; without the test an empty field
    // would show as "0".
    return V.IsNull() ? String() : IntToStr(GetAsInteger());
}

void TIntegerField::SetAsStringValue(const String& Value) {
    if (ClearIfBlank(Value)) return;
    String S = Trim(Value);
    Int64 Number = 0;
    // Parsed as Int64 so that a number too big for the column is still recognised as a number. For
    // a TSmallintField "40000" parses and then fails the range test against 32767, while "4x"
    // fails here.
    if (!TryStrToInt64(S, Number)) throw EConvertError("'" + Value + "' is not a valid integer value");
    if (Number < FMin || Number > FMax) RangeError(double(Number), double(FMin), double(FMax));
    SetData(engine::TValue(Number));
}

Integer TIntegerField::GetAsInteger() const {
    engine::TValue V = GetData();
    // An integer is read directly. Other values go through ToNumber, whose fraction is cut off by
    // the cast, and a value with no number reads as 0.
    if (V.Holds<std::int64_t>()) return static_cast<Integer>(V.Get<std::int64_t>());
    auto Number = engine::ToNumber(V);
    return Number ? static_cast<Integer>(*Number) : 0;
}

void TIntegerField::SetAsIntegerValue(Integer Value) {
    // The range test matters for the narrower kinds: -1 is a valid Integer but is refused by a
    // TWordField, whose minimum is 0.
    if (Value < FMin || Value > FMax) RangeError(Value, double(FMin), double(FMax));
    SetData(engine::TValue(Int64(Value)));
}

double TIntegerField::GetAsFloat() const {
    return GetAsInteger();
}

void TIntegerField::SetAsFloatValue(double Value) {
    // Written as a negated "inside the range" test so that NaN, for which every comparison is
    // false, is refused too. The test runs before rounding, so 32767.4 is out of range for a
    // TSmallintField.
    if (!(Value >= double(FMin) && Value <= double(FMax))) RangeError(Value, double(FMin), double(FMax));
    SetData(engine::TValue(Round(Value)));
}

String TIntegerField::GetText(bool) const {
    return GetAsString();
}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) {}
FW_IMPLEMENT_CLASS(TSmallintField)

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) {}
FW_IMPLEMENT_CLASS(TWordField)

TAutoIncField::TAutoIncField(TComponent* AOwner)
    : TIntegerField(AOwner, ftAutoInc, std::numeric_limits<Integer>::min(),
                    std::numeric_limits<Integer>::max()) {
    // TFieldDef::CreateField never switches this off, even when the definition itself is not
    // marked read-only.
    SetReadOnly(true);
}
FW_IMPLEMENT_CLASS(TAutoIncField)

// ---- floating and exact numbers -------------------------------------------------------------------------

TFloatField::TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat) {}

// Used by the currency and BCD kinds to pass their own type while sharing the right alignment.
TFloatField::TFloatField(TComponent* AOwner, TFieldType Type) : TField(AOwner) {
    SetDataType(Type);
    SetAlignment(taRightJustify);
}

FW_IMPLEMENT_CLASS(TFloatField)

bool TFloatField::IsValidChar(Char Ch) const {
    // The decimal separator comes from the current format settings, so a change of locale changes
    // which character can be typed.
    return (Ch >= '0' && Ch <= '9') || Ch == '+' || Ch == '-' || Ch == 'e' || Ch == 'E' ||
           Ch == FormatSettings().DecimalSeparator;
}

String TFloatField::GetAsString() const {
    engine::TValue V = GetData();
    // Null gives empty text, while a value that is not null but has no number is shown as zero.
    if (V.IsNull()) return String();
    auto Number = engine::ToNumber(V);
    return FloatToStr(Number ? *Number : 0);
}

void TFloatField::SetAsStringValue(const String& Value) {
    if (ClearIfBlank(Value)) return;
    String S = Trim(Value);
    double Number = 0;
    if (!TryStrToFloat(S, Number)) throw EConvertError("'" + Value + "' is not a valid floating point value");
    // Goes through the virtual setter so that the finite test there covers numbers that came from
    // text as well.
    SetAsFloatValue(Number);
}

Integer TFloatField::GetAsInteger() const {
    // Rounds to a whole number, where TIntegerField cuts the fraction off. A TBCDField gets here
    // too, with its own GetAsFloat supplying the number.
    return static_cast<Integer>(Round(GetAsFloat()));
}

void TFloatField::SetAsIntegerValue(Integer Value) {
    // Also serves TBCDField, whose override of SetAsFloatValue turns the number into decimal text.
    SetAsFloatValue(Value);
}

double TFloatField::GetAsFloat() const {
    auto Number = engine::ToNumber(GetData());
    return Number ? *Number : 0;
}

void TFloatField::SetAsFloatValue(double Value) {
    // Infinity and NaN are refused before SetData, so the current value stays as it was.
    if (!std::isfinite(Value)) throw EConvertError("Invalid floating point value");
    SetData(engine::TValue(Value));
}

String TFloatField::GetText(bool DisplayText) const {
    // Either the flag or the type selects money text. Other fields use the virtual GetAsString,
    // which for a TBCDField keeps the stored digits.
    if (!(FCurrency || DataType() == ftCurrency)) return GetAsString(); // "" when null
    if (GetData().IsNull()) return String();
    // A money amount shows in the locale's currency format and edits as plain fixed-point digits.
    if (DisplayText) return Format("%m", GetAsFloat());
    // The number of decimals comes from the format settings: with CurrencyDecimals at 2, 12.5 is
    // edited as 12.50.
    return Format("%.*f", Integer(FormatSettings().CurrencyDecimals), GetAsFloat());
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency) {
    SetCurrency(true);
}
FW_IMPLEMENT_CLASS(TCurrencyField)

TBCDField::TBCDField(TComponent* AOwner) : TFloatField(AOwner, ftBCD) {
    SetSize(4);
}
FW_IMPLEMENT_CLASS(TBCDField)

namespace {

// Decimal text with the locale's separator turned into the engine's '.', or nothing.
std::optional<String> EngineDecimal(const String& Text) {
    // The number is parsed only to check the text, and the text itself is returned, so no digit
    // passes through a double. With ',' as separator, "12,340" becomes "12.340" and keeps its last
    // zero.
    String S = Trim(Text);
    double Unused = 0;
    if (!TryStrToFloat(S, Unused)) return std::nullopt;
    for (Char& C : S)
        if (C == FormatSettings().DecimalSeparator) C = '.';
    return S;
}

} // namespace

String TBCDField::GetAsString() const {
    engine::TValue V = GetData();
    if (!V.Holds<std::string>()) return engine::ToText(V);
    String S = V.Get<std::string>();
    // Reverses the change made by EngineDecimal, so text read from the field can be written back
    // under the same format settings.
    for (Char& C : S)
        if (C == '.') C = FormatSettings().DecimalSeparator;
    return S;
}

void TBCDField::SetAsStringValue(const String& Value) {
    if (ClearIfBlank(Value)) return;
    // Bypasses SetAsFloatValue, which the parent's version would call, because a double cannot
    // hold every decimal exactly.
    auto Decimal = EngineDecimal(Value);
    if (!Decimal) throw EConvertError("'" + Value + "' is not a valid floating point value");
    SetData(engine::TValue(*Decimal));
}

double TBCDField::GetAsFloat() const {
    engine::TValue V = GetData();
    if (!V.Holds<std::string>()) return 0;
    const String& S = V.Get<std::string>();
    double Number = 0;
    // from_chars ignores the locale and expects '.', which matches the stored form. Text that does
    // not start with a number leaves the result at 0.
    std::from_chars(S.data(), S.data() + S.size(), Number);
    return Number;
}

void TBCDField::SetAsFloatValue(double Value) {
    if (!std::isfinite(Value)) throw EConvertError("Invalid floating point value");
    char Text[64];
    // Without a precision argument to_chars writes the shortest digits that read back as the same
    // double, so 0.1 is stored as "0.1". The fixed format keeps exponents out, and the separator
    // is '.' whatever the locale.
    auto End = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed).ptr;
    SetData(engine::TValue(String(Text, End)));
}

// ---- Boolean -------------------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftBoolean);
}

FW_IMPLEMENT_CLASS(TBooleanField)

String TBooleanField::TextFor(bool Value) const {
    // The text before the first ';' stands for true and the rest for false. "Yes;No" gives "Yes"
    // and "No"; "Yes" alone leaves false with empty text.
    std::size_t Split = FDisplayValues.find(';');
    return Value                   ? FDisplayValues.substr(0, Split)
           : Split == String::npos ? String()
                                   : FDisplayValues.substr(Split + 1);
}

String TBooleanField::GetAsString() const {
    engine::TValue V = GetData();
    // Null is kept apart from false, which GetAsBoolean alone would not do.
    return V.IsNull() ? String() : TextFor(GetAsBoolean());
}

void TBooleanField::SetAsStringValue(const String& Value) {
    if (ClearIfBlank(Value)) return;
    String S = Trim(Value);
    for (bool Candidate : {true, false}) {
        String Text = TextFor(Candidate);
        // A leading part of a display text is enough, in either case: with "True;False", "t" means
        // true and "fal" means false. True is tried first, so with "On;Off" the input "o" gives
        // true. Input longer than the text does not match, as "Truex" is compared with the whole
        // of "True".
        if (!Text.empty() && AnsiSameText(S, Text.substr(0, S.size()))) {
            SetAsBooleanValue(Candidate);
            return;
        }
    }
    throw EConvertError("'" + Value + "' is not a valid boolean value for field '" + DisplayName() + "'");
}

bool TBooleanField::GetAsBoolean() const {
    engine::TValue V = GetData();
    // Null, or a value that is not a Boolean, reads as false.
    return V.Holds<bool>() && V.Get<bool>();
}

void TBooleanField::SetAsBooleanValue(bool Value) {
    SetData(engine::TValue(Value));
}

Integer TBooleanField::GetAsInteger() const {
    return GetAsBoolean() ? 1 : 0;
}

// ---- dates and times -----------------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType Type) : TField(AOwner) {
    SetDataType(Type);
}

FW_IMPLEMENT_CLASS(TDateTimeField)

String TDateTimeField::GetAsString() const {
    // Edit text and AsString are the same, so DisplayFormat does not affect what code reads.
    return GetText(false);
}

void TDateTimeField::SetAsStringValue(const String& Value) {
    if (ClearIfBlank(Value)) return;
    String S = Trim(Value);
    // The data type decides how text is parsed, which is why TDateField and TTimeField need no
    // setter of their own. ParseTime reports failure by an empty result, so the error is raised
    // here.
    if (DataType() == ftTime) {
        auto Time = ParseTime(S);
        if (!Time) throw EConvertError("'" + Value + "' is not a valid time");
        SetAsDateTimeValue(*Time);
    } else {
        SetAsDateTimeValue(DataType() == ftDate ? StrToDate(S) : StrToDateTimeValue(S));
    }
}

TDateTime TDateTimeField::GetAsDateTime() const {
    return EngineToDateTime(GetData());
}

void TDateTimeField::SetAsDateTimeValue(TDateTime Value) {
    // The data type is passed along so that the engine value suits a date, a time or both.
    SetData(DateTimeToEngine(Value, DataType()));
}

double TDateTimeField::GetAsFloat() const {
    return GetAsDateTime();
}

void TDateTimeField::SetAsFloatValue(double Value) {
    SetAsDateTimeValue(Value);
}

String TDateTimeField::GetText(bool DisplayText) const {
    // Tested before the conversion, so a null field shows as empty text instead of some date.
    if (GetData().IsNull()) return String();
    TDateTime Value = GetAsDateTime();
    // A custom format applies to display text only; edit text stays in the standard form for the
    // data type.
    if (DisplayText && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, Value);
    switch (DataType()) {
    case ftDate:
        return DateToStr(Value);
    case ftTime:
        return TimeToStr(Value);
    default:
        return DateTimeToStr(Value);
    }
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
FW_IMPLEMENT_CLASS(TDateField)

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}
FW_IMPLEMENT_CLASS(TTimeField)

// ---- bytes ---------------------------------------------------------------------------------------------

TBytesField::TBytesField(TComponent* AOwner) : TBytesField(AOwner, ftBytes) {}

TBytesField::TBytesField(TComponent* AOwner, TFieldType Type) : TField(AOwner) {
    SetDataType(Type);
    SetSize(16);
}

FW_IMPLEMENT_CLASS(TBytesField)

String TBytesField::GetAsString() const {
    engine::TValue V = GetData();
    if (!V.Holds<engine::TBytes>()) return String();
    const auto& Bytes = V.Get<engine::TBytes>();
    // Each byte becomes one character, with no code page conversion, so zero bytes and values
    // above 127 come through unchanged.
    return String(Bytes.begin(), Bytes.end());
}

void TBytesField::SetAsStringValue(const String& Value) {
    // Nothing is trimmed or treated as blank, because a space is a byte like any other.
    SetData(engine::TValue(engine::TBytes(Value.begin(), Value.end())));
}

TVarBytesField::TVarBytesField(TComponent* AOwner) : TBytesField(AOwner, ftVarBytes) {}
FW_IMPLEMENT_CLASS(TVarBytesField)

// ---- blobs ---------------------------------------------------------------------------------------------

TBlobField::TBlobField(TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}

TBlobField::TBlobField(TComponent* AOwner, TFieldType Type) : TField(AOwner) {
    SetDataType(Type);
}

FW_IMPLEMENT_CLASS(TBlobField)

void TBlobField::SetBlobType(TFieldType Value) {
    // The type is checked before it is stored, since DataType decides how IsBlob and GetText
    // answer.
    if (!IsBlobType(Value)) DatabaseError("Field '" + DisplayName() + "' cannot hold a value of that type");
    SetDataType(Value);
}

Integer TBlobField::BlobSize() const {
    // Asks the dataset for the contents to learn their length. A field without a dataset has size
    // 0.
    return DataSet() ? static_cast<Integer>(DataSet()->GetBlobValue(this).size()) : 0;
}

// Written at once rather than through a blob stream, whose commit on free would turn a refused
// change into an error raised from a destructor.
void TBlobField::LoadFromStream(TStream* Stream) {
    // Takes what lies between the stream's position and its end: 100 bytes at position 40 give 60.
    // The lower bound of 0 matters when the position is past the end, as a negative count would
    // become a huge size_t.
    engine::TBytes Bytes(static_cast<std::size_t>(std::max<Int64>(0, Stream->Size() - Stream->Position())));
    if (!Bytes.empty()) Stream->ReadBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
    DataSet()->SetBlobValue(this, std::move(Bytes));
}

void TBlobField::SaveToStream(TStream* Stream) const {
    engine::TBytes Bytes = DataSet() ? DataSet()->GetBlobValue(this) : engine::TBytes();
    // Writes at the stream's current position and adds no length or header. An empty blob writes
    // nothing.
    if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
}

String TBlobField::GetAsString() const {
    engine::TBytes Bytes = DataSet() ? DataSet()->GetBlobValue(this) : engine::TBytes();
    return String(Bytes.begin(), Bytes.end());
}

void TBlobField::SetAsStringValue(const String& Value) {
    // Characters are stored as bytes without conversion, unlike in TStringField. An empty string
    // has the same effect as Clear.
    DataSet()->SetBlobValue(this, engine::TBytes(Value.begin(), Value.end()));
}

void TBlobField::Clear() {
    if (!DataSet()) DatabaseError("Field '" + DisplayName() + "' has no dataset");
    // The inherited Clear would go through SetData; blob contents are emptied through the
    // dataset's blob call.
    DataSet()->SetBlobValue(this, {});
}

String TBlobField::GetText(bool) const {
    // Dropping the two-letter prefix turns ftGraphic into "(Graphic)". The contents themselves are
    // not shown, as they may not be text.
    return "(" + GetEnumName(DataType()).substr(2) + ")";
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}
FW_IMPLEMENT_CLASS(TMemoField)

String TMemoField::GetText(bool DisplayText) const {
    // The case of the placeholder tells whether there is content: small letters for null, capitals
    // otherwise. Edit text is the memo itself.
    return DisplayText ? String(IsNull() ? "(memo)" : "(MEMO)") : GetAsString();
}

TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}
FW_IMPLEMENT_CLASS(TGraphicField)

// ---- classes by type -----------------------------------------------------------------------------------

TClass FieldClassOf(TFieldType Type) {
    switch (Type) {
    case ftString:
        return TStringField::StaticClass();
    case ftSmallint:
        return TSmallintField::StaticClass();
    case ftInteger:
        return TIntegerField::StaticClass();
    case ftWord:
        return TWordField::StaticClass();
    case ftBoolean:
        return TBooleanField::StaticClass();
    case ftFloat:
        return TFloatField::StaticClass();
    case ftCurrency:
        return TCurrencyField::StaticClass();
    case ftBCD:
        return TBCDField::StaticClass();
    case ftDate:
        return TDateField::StaticClass();
    case ftTime:
        return TTimeField::StaticClass();
    case ftDateTime:
        return TDateTimeField::StaticClass();
    case ftBytes:
        return TBytesField::StaticClass();
    case ftVarBytes:
        return TVarBytesField::StaticClass();
    case ftAutoInc:
        return TAutoIncField::StaticClass();
    case ftMemo:
    case ftFmtMemo:
        // Formatted memos get the general blob class, so their text is a placeholder rather than
        // the contents.
        return Type == ftMemo ? TMemoField::StaticClass() : TBlobField::StaticClass();
    case ftGraphic:
        return TGraphicField::StaticClass();
    case ftBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
        return TBlobField::StaticClass();
    // Types without a class answer null, and CreateFieldOfType passes that on to its caller.
    default:
        return nullptr;
    }
}

TField* CreateFieldOfType(TFieldType Type, TComponent* AOwner) {
    TClass Class = FieldClassOf(Type);
    // The cast relies on FieldClassOf naming only classes derived from TField. A blob made here
    // has its class's default type until SetBlobType is called, as TFieldDef::CreateField does.
    return Class ? static_cast<TField*>(Class->Factory(AOwner)) : nullptr;
}

} // namespace fw

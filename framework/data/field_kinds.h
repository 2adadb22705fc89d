// The field classes, one per kind of column: text, integers, floating and exact numbers, Boolean,
// dates and times, raw bytes and blobs. Each gives its kind's conversions and edit text.
#pragma once

#include "framework/data/field.h"

namespace fw {

// A text column that parses its text when read as a number, Boolean or date. On the writing side
// only strings and Booleans are handled here; other setters are those of TField.
class TStringField : public TField {
    FW_CLASS(TStringField, TField)
public:
    explicit TStringField(TComponent* AOwner);

protected:
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    Integer GetAsInteger() const override;
    double GetAsFloat() const override;
    bool GetAsBoolean() const override;
    void SetAsBooleanValue(bool Value) override;
    TDateTime GetAsDateTime() const override;
};

// Integers of every width; the range is the kind's.
class TIntegerField : public TField {
    FW_CLASS(TIntegerField, TField)
public:
    explicit TIntegerField(TComponent* AOwner);
    // Judges one character without its place, so "1-2" can be typed and is refused only when
    // SetAsStringValue parses it.
    bool IsValidChar(Char Ch) const override;
    Int64 MinValue() const { return FMin; }
    Int64 MaxValue() const { return FMax; }

protected:
    // Lets a derived kind fix its type and inclusive range; the conversions then need no
    // overrides.
    TIntegerField(TComponent* AOwner, TFieldType Type, Int64 Min, Int64 Max);
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    Integer GetAsInteger() const override;
    void SetAsIntegerValue(Integer Value) override;
    double GetAsFloat() const override;
    void SetAsFloatValue(double Value) override;
    String GetText(bool DisplayText) const override;

private:
    // Wider than Integer so that parsed Int64 numbers can be compared without narrowing them
    // first. Both bounds are set in the constructor and have no setter.
    Int64 FMin;
    Int64 FMax;
};

// Differs from its parent only in type and range, -32768 to 32767.
class TSmallintField : public TIntegerField {
    FW_CLASS(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(TComponent* AOwner);
};

// Unsigned 16-bit range, 0 to 65535, so negative numbers are refused.
class TWordField : public TIntegerField {
    FW_CLASS(TWordField, TIntegerField)
public:
    explicit TWordField(TComponent* AOwner);
};

// Numbered by the table; never written by the application.
class TAutoIncField : public TIntegerField {
    FW_CLASS(TAutoIncField, TIntegerField)
public:
    explicit TAutoIncField(TComponent* AOwner);
};

// Base of the floating, currency and BCD kinds. Its text and integer setters both end in
// SetAsFloatValue, so an override of that method changes how they store.
class TFloatField : public TField {
    FW_CLASS(TFloatField, TField)
public:
    explicit TFloatField(TComponent* AOwner);
    // Allows an exponent letter as well as digits, signs and the decimal separator.
    bool IsValidChar(Char Ch) const override;
    bool Currency() const { return FCurrency; }
    // Changes only the text that GetText makes; the stored number and AsString stay the same.
    void SetCurrency(bool Value) { FCurrency = Value; }
    Integer Precision() const { return FPrecision; }
    void SetPrecision(Integer Value) { FPrecision = Value; }

protected:
    TFloatField(TComponent* AOwner, TFieldType Type);
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    Integer GetAsInteger() const override;
    void SetAsIntegerValue(Integer Value) override;
    double GetAsFloat() const override;
    void SetAsFloatValue(double Value) override;
    String GetText(bool DisplayText) const override;

private:
    bool FCurrency = false;
    Integer FPrecision = 15;
};

// Stores a double like its parent, so it is not exact in the way TBCDField is. Its type alone
// selects money text, so SetCurrency(false) does not turn that off.
class TCurrencyField : public TFloatField {
    FW_CLASS(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(TComponent* AOwner);
};

// Exact decimals, kept as text so no digit is lost.
class TBCDField : public TFloatField {
    FW_CLASS(TBCDField, TFloatField)
public:
    explicit TBCDField(TComponent* AOwner);

protected:
    // These overrides keep string access exact. Integer access and money text still go through
    // GetAsFloat and so have a double's precision.
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    double GetAsFloat() const override;
    void SetAsFloatValue(double Value) override;
};

// Stores a true Boolean and uses the display texts only to convert to and from strings. It can be
// read as an integer, 1 or 0, but has no integer setter of its own.
class TBooleanField : public TField {
    FW_CLASS(TBooleanField, TField)
public:
    explicit TBooleanField(TComponent* AOwner);
    // "True;False" by default: the texts for true and false.
    const String& DisplayValues() const { return FDisplayValues; }
    // The same texts serve for output and input, so after "Yes;No" the input "True" is refused.
    // Values already stored do not change.
    void SetDisplayValues(const String& Value) { FDisplayValues = Value; }

protected:
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    bool GetAsBoolean() const override;
    void SetAsBooleanValue(bool Value) override;
    Integer GetAsInteger() const override;
    // Enough for "False", the longer of the default texts.
    Integer DefaultDisplayWidth() const override { return 5; }

private:
    String TextFor(bool Value) const;
    String FDisplayValues = "True;False";
};

// Handles dates, times and both together by looking at DataType, so the derived classes only
// supply a type and a default width.
class TDateTimeField : public TField {
    FW_CLASS(TDateTimeField, TField)
public:
    explicit TDateTimeField(TComponent* AOwner);
    const String& DisplayFormat() const { return FDisplayFormat; }
    // An empty format means the standard text for the data type.
    void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; }

protected:
    TDateTimeField(TComponent* AOwner, TFieldType Type);
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    TDateTime GetAsDateTime() const override;
    void SetAsDateTimeValue(TDateTime Value) override;
    double GetAsFloat() const override;
    // A date can be written as a plain number and takes the same path as SetAsDateTimeValue.
    void SetAsFloatValue(double Value) override;
    String GetText(bool DisplayText) const override;
    Integer DefaultDisplayWidth() const override { return 18; }

private:
    String FDisplayFormat;
};

class TDateField : public TDateTimeField {
    FW_CLASS(TDateField, TDateTimeField)
public:
    explicit TDateField(TComponent* AOwner);

protected:
    Integer DefaultDisplayWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
    FW_CLASS(TTimeField, TDateTimeField)
public:
    explicit TTimeField(TComponent* AOwner);

protected:
    Integer DefaultDisplayWidth() const override { return 8; }
};

// Raw bytes seen as a string, one character to a byte. The constructor's size of 16 stands until a
// field definition sets another.
class TBytesField : public TField {
    FW_CLASS(TBytesField, TField)
public:
    explicit TBytesField(TComponent* AOwner);

protected:
    TBytesField(TComponent* AOwner, TFieldType Type);
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
};

// Shares all conversions with TBytesField and differs only in its type.
class TVarBytesField : public TBytesField {
    FW_CLASS(TVarBytesField, TBytesField)
public:
    explicit TVarBytesField(TComponent* AOwner);
};

// Blob fields read and write their contents through a blob stream on the record buffer
// (TDataSet::CreateBlobStream), so unposted edits are seen.
class TBlobField : public TField {
    FW_CLASS(TBlobField, TField)
public:
    explicit TBlobField(TComponent* AOwner);
    // The blob's kind (ftBlob, ftFmtMemo, ftParadoxOle, ...); only blob kinds are accepted.
    void SetBlobType(TFieldType Value);
    // The length of the contents, which DataSize does not give.
    Integer BlobSize() const;
    // Blob contents are reached through the dataset's blob calls, so they add nothing to the size
    // counted for the record.
    Integer DataSize() const override { return 0; }
    // Naming the class in the parameter declares it in this namespace, so the header needs no
    // include for streams.
    void LoadFromStream(class TStream* Stream);
    void SaveToStream(class TStream* Stream) const;
    // Empties the blob of the record being edited; it is null from then on.
    void Clear() override;

protected:
    TBlobField(TComponent* AOwner, TFieldType Type);
    String GetAsString() const override;
    void SetAsStringValue(const String& Value) override;
    String GetText(bool DisplayText) const override;
};

// Of the blob classes here, the one whose edit text is its contents, so an editor can show and
// change them.
class TMemoField : public TBlobField {
    FW_CLASS(TMemoField, TBlobField)
public:
    explicit TMemoField(TComponent* AOwner);

protected:
    String GetText(bool DisplayText) const override;
};

// Adds only the type; loading, saving and the placeholder text come from TBlobField.
class TGraphicField : public TBlobField {
    FW_CLASS(TGraphicField, TBlobField)
public:
    explicit TGraphicField(TComponent* AOwner);
};

// The field class for a type; null for ftUnknown and ftCursor.
TClass FieldClassOf(TFieldType Type);
// Returns null when the type has no field class, so callers must test the result before using it.
TField* CreateFieldOfType(TFieldType Type, TComponent* AOwner);

} // namespace fw

// TField: one column of a dataset as controls and code see it, on the dataset's current record
// buffer (the active record; a link's ActiveRecord chooses another buffered row). Data fields
// read and write the record; calculated and lookup fields hold values the dataset computes per
// buffer. Conversions between kinds raise EConvertError for text that is not a value of the
// field's kind and EDatabaseError for an access the kind does not offer.
#pragma once

#include "engine/value.h"
#include "framework/core/component.h"
#include "framework/core/datetime.h"
#include "framework/data/db_types.h"

#include <functional>

namespace fw {

class TDataSet;
class TField;

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;

class TField : public TComponent {
    FW_CLASS(TField, TComponent)

public:
    explicit TField(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TField>& P);

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    Integer Size() const { return FSize; }
    void SetSize(Integer Value);
    // 1-based number of the column in the dataset's records; 0 for calculated and lookup fields.
    Integer FieldNo() const { return FFieldNo; }
    void SetFieldNo(Integer Value) { FFieldNo = Value; }
    // Place in the dataset's Fields; setting it moves the field.
    Integer Index() const;
    void SetIndex(Integer Value);

    String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const String& Value);
    String DisplayName() const { return DisplayLabel(); }
    Integer DisplayWidth() const;
    void SetDisplayWidth(Integer Value);
    const String& EditMask() const { return FEditMask; }
    void SetEditMask(const String& Value) { FEditMask = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    bool Calculated() const { return FFieldKind == fkCalculated; }
    bool Lookup() const { return FFieldKind == fkLookup; }
    // True when the field can be written now or after Edit: a writable field of a modifiable dataset.
    bool CanModify() const;
    bool IsIndexField() const;
    bool IsBlob() const { return IsBlobType(FDataType); }
    bool IsNull() const;
    // Bytes the value takes in a record.
    virtual Integer DataSize() const;

    String AsString() const { return GetAsString(); }
    void SetAsString(const String& Value) { SetAsStringValue(Value); }
    Integer AsInteger() const { return GetAsInteger(); }
    void SetAsInteger(Integer Value) { SetAsIntegerValue(Value); }
    double AsFloat() const { return GetAsFloat(); }
    void SetAsFloat(double Value) { SetAsFloatValue(Value); }
    double AsCurrency() const { return GetAsFloat(); }
    void SetAsCurrency(double Value) { SetAsFloatValue(Value); }
    bool AsBoolean() const { return GetAsBoolean(); }
    void SetAsBoolean(bool Value) { SetAsBooleanValue(Value); }
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    void SetAsDateTime(TDateTime Value) { SetAsDateTimeValue(Value); }
    // The value in the engine's logical form (null when the field is null).
    engine::TValue Value() const { return GetData(); }
    // Before and after the change being made or held (cached updates): the stored value, and the new.
    engine::TValue OldValue() const;
    engine::TValue NewValue() const { return GetData(); }
    void SetValue(const engine::TValue& Value) { SetData(Value); }
    virtual void Clear() { SetData(engine::TValue()); }

    // Edit text: what an editor shows and accepts; DisplayText is what a display shows.
    String Text() const { return GetTextOf(false); }
    void SetText(const String& Value);
    String DisplayText() const { return GetTextOf(true); }
    // Whether the character may be typed into the field's edit text.
    virtual bool IsValidChar(Char Ch) const;
    void FocusControl();

    // Lookup fields: KeyFields of this dataset match LookupKeyFields of LookupDataSet; the value is
    // LookupResultField of the record found.
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* Value);
    const String& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& Value) { FKeyFields = Value; }
    const String& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const String& Value) { FLookupKeyFields = Value; }
    const String& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const String& Value) { FLookupResultField = Value; }

    TFieldNotifyEvent OnChange;
    // Runs before a written value reaches the record, with the new value readable from the field;
    // raising keeps the old one.
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    ~TField() override = default;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetDataType(TFieldType Value) { FDataType = Value; }

    virtual String GetAsString() const;
    virtual void SetAsStringValue(const String& Value);
    virtual Integer GetAsInteger() const;
    virtual void SetAsIntegerValue(Integer Value);
    virtual double GetAsFloat() const;
    virtual void SetAsFloatValue(double Value);
    virtual bool GetAsBoolean() const;
    virtual void SetAsBooleanValue(bool Value);
    virtual TDateTime GetAsDateTime() const;
    virtual void SetAsDateTimeValue(TDateTime Value);
    // The field's own text, without OnGetText.
    virtual String GetText(bool DisplayText) const;
    virtual Integer DefaultDisplayWidth() const { return FSize > 0 ? FSize : 10; }

    // Clears the field and answers true for blank text, which every kind stores as null.
    bool ClearIfBlank(const String& Text);
    engine::TValue GetData() const;
    void SetData(const engine::TValue& Value);
    [[noreturn]] void AccessError(const char* TypeName) const;
    [[noreturn]] void RangeError(double Value, double Min, double Max) const;

private:
    friend class TDataSet;
    String GetTextOf(bool DisplayText) const;
    void NotifyLayout();
    // Runs OnValidate with the field reading NewValue.
    void Validate(const engine::TValue& NewValue);

    TDataSet* FDataSet = nullptr;
    String FFieldName;
    TFieldType FDataType = ftUnknown;
    TFieldKind FFieldKind = fkData;
    Integer FSize = 0;
    Integer FFieldNo = 0;
    String FDisplayLabel;
    Integer FDisplayWidth = 0;
    String FEditMask;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FRequired = false;
    TAlignment FAlignment = taLeftJustify;
    TDataSet* FLookupDataSet = nullptr;
    String FKeyFields;
    String FLookupKeyFields;
    String FLookupResultField;
    const engine::TValue* FValidatingValue = nullptr;
};

} // namespace fw

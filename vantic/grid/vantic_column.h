// TVanticColumn and TVanticColumnsList: the grid's second column collection. Beside each
// framework column (field, width, title, colours) a TVanticColumn of the same field name (without
// regard to case) gives the column a kind (TxkGridColType) and the settings that kind needs: the
// on and off values and images of a check box, how a picture is placed, the values of a pick
// list, where a lookup looks, whether a memo takes Tab. The grid keeps the two in step; a
// column's kind is always found by field name, never by position.
#pragma once

#include "framework/core/collection.h"
#include "framework/core/strings.h"
#include "framework/dbctrls/db_grid_columns.h"
#include "vantic/foundation/types.h"

namespace vantic {

class TxkCustomDBGrid;

// The image set of a check-box column.
FW_ENUM(TxkCheckBoxImageType, fw::Byte,
        {
            cbiCheckBox, cbiLED,
            cbiOther, // drawn with the check-box images
        })

// What a check cell shows.
FW_ENUM(TGridCheckBoxState, fw::Byte,
        {
            cbsNA, // not a check cell
            cbsStringOn,
            cbsStringOff,
            cbsStringGrey, // a string matching neither list
            cbsBoolOn,
            cbsBoolOff,
        })

// The positions of the seven images in the grid's check image list.
enum TxkCheckImage : int {
    ciLedGreenOn,
    ciLedRedOn,
    ciLedGreenOff,
    ciLedRedOff,
    ciCheckOn,
    ciCheckOff,
    ciCheckGray,
};

class TVanticColumn : public fw::TColumn {
    FW_CLASS(TVanticColumn, fw::TColumn)

public:
    // The longest check values and data type name a column keeps; longer ones are cut.
    static constexpr std::size_t CheckValueLimit = 64;
    static constexpr std::size_t DataTypeNameLimit = 10;

    // A new column is a standard one whose check-box images are the check boxes.
    explicit TVanticColumn(fw::TCollection* Collection);
    void Destroy() override;
    void Assign(fw::TPersistent* Source) override;
    // Empties the pick values.
    void Clear();

    TxkCheckBoxImageType CheckBoxType() const { return FCheckBoxType; }
    // Also chooses the images: the LEDs for cbiLED, the check boxes for the others.
    void setCheckBoxType(TxkCheckBoxImageType Value);
    int CheckOnImage() const { return FCheckOnImage; }
    int CheckOffImage() const { return FCheckOffImage; }
    int CheckGrayImage() const { return FCheckGrayImage; }
    // ';'-separated values of a string field that show the on (off) image.
    const std::string& CheckOnValue() const { return FCheckOnValue; }
    void SetCheckOnValue(const std::string& Value);
    const std::string& CheckOffValue() const { return FCheckOffValue; }
    void SetCheckOffValue(const std::string& Value);
    // The field's data type as the column designer shows it.
    const std::string& DataTypeName() const { return FDataTypeName; }
    void SetDataTypeName(const std::string& Value);
    // The key that pairs this column with a framework column (and the framework's own FieldName,
    // which this shares).
    using fw::TColumn::FieldName;
    using fw::TColumn::SetFieldName;
    TxkGridColType ColType() const { return FColType; }
    void SetColType(TxkGridColType Value) { FColType = Value; }
    bool GraphicCenter() const { return FGraphicCenter; }
    void SetGraphicCenter(bool Value) { FGraphicCenter = Value; }
    bool GraphicStretch() const { return FGraphicStretch; }
    void SetGraphicStretch(bool Value) { FGraphicStretch = Value; }
    // The two picture flags as one placement (stretching wins when both are set).
    TxkDrawStyle DrawStyle() const;
    fw::TStrings* PickValues() const { return FPickValues; }
    const std::string& LookupDisplay() const { return FLookupDisplay; }
    void SetLookupDisplay(const std::string& Value) { FLookupDisplay = Value; }
    const std::string& LookupField() const { return FLookupField; }
    void SetLookupField(const std::string& Value) { FLookupField = Value; }
    // The name of the data source component (of the grid's owner) the lookup reads.
    const std::string& LookupSource() const { return FLookupSource; }
    void SetLookupSource(const std::string& Value) { FLookupSource = Value; }
    // Kept and streamed; nothing reads it.
    bool RichEdit() const { return FRichEdit; }
    void SetRichEdit(bool Value) { FRichEdit = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }

protected:
    ~TVanticColumn() override = default;

private:
    TxkCheckBoxImageType FCheckBoxType = cbiCheckBox;
    std::string FCheckOffValue;
    int FCheckOnImage = ciCheckOn;
    int FCheckOffImage = ciCheckOff;
    int FCheckGrayImage = ciCheckGray;
    std::string FCheckOnValue;
    std::string FDataTypeName;
    TxkGridColType FColType = ctStandard;
    bool FGraphicCenter = false;
    bool FGraphicStretch = false;
    fw::TStringList* FPickValues;
    std::string FLookupDisplay;
    std::string FLookupField;
    std::string FLookupSource;
    bool FRichEdit = false;
    bool FWantTabs = false;
};

class TVanticColumnsList : public fw::TCollection {
    FW_CLASS(TVanticColumnsList, fw::TCollection)

public:
    TVanticColumnsList(TxkCustomDBGrid* Grid, fw::TClass ItemClass);

    TxkCustomDBGrid* Grid() const { return FGrid; }
    TVanticColumn* Add();
    TVanticColumn* Items(int Index) const {
        return static_cast<TVanticColumn*>(fw::TCollection::Items(Index));
    }
    void SetItems(int Index, TVanticColumn* Value) { Items(Index)->Assign(Value); }
    // The index of the first column of that field name (without case), or -1.
    int ColumnOf(const std::string& FieldName) const;
    // The column of that field name, or null.
    TVanticColumn* Find(const std::string& FieldName) const;

protected:
    ~TVanticColumnsList() override = default;

private:
    TxkCustomDBGrid* FGrid;
};

} // namespace vantic

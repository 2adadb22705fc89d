// TColumn, TColumnTitle and TDBGridColumns: how a data grid shows each of its columns. A column
// names a field and may override the field's width, alignment, colours and fonts; each value it
// was given explicitly is remembered (AssignedValues) and is all a form stores of it; the rest
// follow the field and the grid.
// While the collection's state is csDefault the grid rebuilds it from the dataset's visible
// fields at every layout change; adding or changing a column by hand makes it csCustomized.
#pragma once

#include "framework/controls/control.h"
#include "framework/core/collection.h"
#include "framework/core/set.h"
#include "framework/core/strings.h"
#include "framework/graphics/font.h"

namespace fw {

class TCustomDBGrid;
class TField;
class TColumn;

enum TColumnValue : Byte {
    cvColor,
    cvWidth,
    cvFont,
    cvAlignment,
    cvReadOnly,
    cvTitleColor,
    cvTitleCaption,
    cvTitleAlignment,
    cvTitleFont,
};
using TColumnValues = TSet<TColumnValue>;

// How the in-place editor offers help for a column: a pick list or lookup drop-down when there
// is one (cbsAuto), an ellipsis button that fires OnEditButtonClick, or nothing.
FW_ENUM(TColumnButtonStyle, Byte,
        {
            cbsAuto,
            cbsEllipsis,
            cbsNone,
        })

enum TDBGridColumnsState : Byte {
    csDefault,
    csCustomized,
};

// The title cell of a column.
class TColumnTitle : public TPersistent {
    FW_CLASS(TColumnTitle, TPersistent)

public:
    explicit TColumnTitle(TColumn* Column);
    ~TColumnTitle() override;
    void Assign(TPersistent* Source) override;

    TColumn* Column() const { return FColumn; }
    // The field's display label unless a caption was given.
    String Caption() const;
    void SetCaption(const String& Value);
    TColor Color() const;
    void SetColor(TColor Value);
    // A copy of the grid's title font until the font is given or changed.
    TFont* Font() const;
    void SetFont(TFont* Value);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    // Forgets the given values so they follow the field and the grid again.
    void RestoreDefaults();

    static void Published(TPublisher<TColumnTitle>& P);

private:
    void FontChanged();

    TColumn* FColumn;
    String FCaption;
    TColor FColor = clBtnFace;
    TFont* FFont;
    // Set while the font is brought in line with the grid's, which does not give it.
    mutable bool FFollowingFont = false;
    TAlignment FAlignment = taLeftJustify;
};

class TColumn : public TCollectionItem {
    FW_CLASS(TColumn, TCollectionItem)

public:
    explicit TColumn(TCollection* Collection);
    void Destroy() override;
    void Assign(TPersistent* Source) override;

    TCustomDBGrid* Grid() const;
    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    // The dataset's field of that name; null without an active dataset or such a field.
    TField* Field() const;
    // The given width, else one from the field's display width and the title.
    int Width() const;
    void SetWidth(int Value);
    TColumnTitle* Title() const { return FTitle; }
    void SetTitle(TColumnTitle* Value) { FTitle->Assign(Value); }
    TColor Color() const;
    void SetColor(TColor Value);
    // A copy of the grid's font until the font is given or changed.
    TFont* Font() const;
    void SetFont(TFont* Value);
    // The field's alignment unless one was given.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    // As given, else whether the grid or the field is read-only.
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    TStrings* PickList() const { return FPickList; }
    void SetPickList(TStrings* Value) { FPickList->Assign(Value); }
    TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TColumnButtonStyle Value);
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int Value) { FDropDownRows = Value; }
    // The values given explicitly rather than followed.
    TColumnValues AssignedValues() const { return FAssignedValues; }
    void RestoreDefaults();
    // The width the column has when none was given.
    int DefaultWidth() const;

    static void Published(TPublisher<TColumn>& P);

protected:
    ~TColumn() override;
    String GetDisplayName() const override;

private:
    friend class TColumnTitle;
    friend class TDBGridColumns;

    void Assigned(TColumnValue Value);
    void FontChanged();

    String FFieldName;
    int FWidth = 64;
    TColumnTitle* FTitle;
    TColor FColor = clWindow;
    TFont* FFont;
    mutable bool FFollowingFont = false;
    TAlignment FAlignment = taLeftJustify;
    bool FReadOnly = false;
    TStringList* FPickList;
    TColumnButtonStyle FButtonStyle = cbsAuto;
    int FDropDownRows = 7;
    TColumnValues FAssignedValues;
};

class TDBGridColumns : public TCollection {
    FW_CLASS(TDBGridColumns, TCollection)

public:
    TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass);

    TCustomDBGrid* Grid() const { return FGrid; }
    // A column added by hand to default columns replaces them: the columns become customised.
    TColumn* Add();
    TColumn* Items(int Index) const { return static_cast<TColumn*>(TCollection::Items(Index)); }
    TDBGridColumnsState State() const { return FState; }
    // csDefault drops the columns and rebuilds them from the fields; csCustomized keeps them.
    void SetState(TDBGridColumnsState Value);
    // Puts every column back to following its field.
    void RestoreDefaults();
    // One column per visible field of the grid's dataset, keeping the columns' state.
    void RebuildColumns();

protected:
    TPersistent* GetOwner() const override;
    void Update(TCollectionItem* Item) override;

private:
    friend class TCustomDBGrid;

    TCustomDBGrid* FGrid;
    TDBGridColumnsState FState = csDefault;
    // Set while the grid itself fills the collection, so its changes do not customise it.
    bool FInternal = false;
};

} // namespace fw

// The demo's small component set: a form-like root, a table and a data source, and controls that
// nest inside panels, enough to show a designed form going through the streaming system before
// real windows exist.
#pragma once

#include "framework/core/collection.h"
#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/properties.h"
#include "framework/core/strings.h"

#include <memory>
#include <string>

namespace demo {

// The components only store this value and do no layout by it. alNone comes first and is the
// default in TDemoControl.
FW_ENUM(TAlign, fw::Byte,
        {
            alNone,
            alTop,
            alBottom,
            alClient,
        })

FW_ENUM(TAlignment, fw::Byte,
        {
            taLeftJustify,
            taRightJustify,
            taCenter,
        })

void RegisterDemoClasses();

// Holds a table name and an open flag but no records. Its one action is to raise AfterOpen at the
// end of loading if Active was set.
class TDemoTable : public fw::TComponent {
    FW_CLASS(TDemoTable, fw::TComponent)
public:
    using fw::TComponent::TComponent;
    // These are plain members: assigning them, even Active, has no side effect.
    std::string TableName;
    bool Active = false;
    // Raised from Loaded with the table itself as sender; it may be left unset.
    fw::TNotifyEvent AfterOpen;
    static void Published(fw::TPublisher<TDemoTable>& P);

protected:
    // Being protected, the destructor keeps outside code from deleting a table directly or making
    // one on the stack.
    ~TDemoTable() override = default;
    void Loaded() override;
};

// The link between a grid and a table. It owns neither, and stays valid when the table is freed
// before it.
class TDemoDataSource : public fw::TComponent {
    FW_CLASS(TDemoDataSource, fw::TComponent)
public:
    using fw::TComponent::TComponent;
    TDemoTable* DataSet() const { return FDataSet; }
    void SetDataSet(TDemoTable* Value);
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    static void Published(fw::TPublisher<TDemoDataSource>& P);

protected:
    ~TDemoDataSource() override = default;

private:
    // Borrowed; null when nothing is linked or once the linked table has been removed.
    TDemoTable* FDataSet = nullptr;
};

// Needed ahead of its definition because a control points to its panel while the panel is itself a
// control.
class TDemoPanel;

// What every demo control has: a place inside a parent panel.
class TDemoControl : public fw::TComponent {
    FW_CLASS(TDemoControl, fw::TComponent)
public:
    using fw::TComponent::TComponent;
    // The initial values of these five members must stay equal to the defaults given in Published.
    int Left = 0;
    int Top = 0;
    int Width = 100;
    int Height = 25;
    TAlign Align = alNone;
    TDemoPanel* Parent() const { return FParent; }
    // True even while FParent is null; GetParentComponent tells whether there really is a parent.
    bool HasParent() const override { return true; }
    fw::TComponent* GetParentComponent() const override;
    void SetParentComponent(fw::TComponent* Value) override;
    static void Published(fw::TPublisher<TDemoControl>& P);

protected:
    ~TDemoControl() override = default;

private:
    // The only record of the parent link, set through SetParentComponent. The panel has no
    // matching list and finds its controls by this pointer.
    TDemoPanel* FParent = nullptr;
};

// A panel is a control too, so panels can be placed inside panels.
class TDemoPanel : public TDemoControl {
    FW_CLASS(TDemoPanel, TDemoControl)
public:
    using TDemoControl::TDemoControl;
    std::string Caption;
    // The controls placed on the panel that belong to the stream's root.
    void GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) override;
    static void Published(fw::TPublisher<TDemoPanel>& P);

protected:
    ~TDemoPanel() override = default;
};

// A collection item and not a component, so a column belongs to its grid's Columns and does not
// appear among the form's components.
class TDemoColumn : public fw::TCollectionItem {
    FW_CLASS(TDemoColumn, fw::TCollectionItem)
public:
    using fw::TCollectionItem::TCollectionItem;
    std::string FieldName;
    int Width = 64;
    TAlignment Alignment = taLeftJustify;
    static void Published(fw::TPublisher<TDemoColumn>& P);
};

// Refers to its data source but owns its columns, hence the Notification override for the first
// and the Destroy override for the second.
class TDemoGrid : public TDemoControl {
    FW_CLASS(TDemoGrid, TDemoControl)
public:
    explicit TDemoGrid(fw::TComponent* AOwner);
    void Destroy() override;
    TDemoDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDemoDataSource* Value);
    // Lent to the caller; null once Destroy has freed the collection.
    fw::TOwnedCollection* Columns() const { return FColumns; }
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    static void Published(fw::TPublisher<TDemoGrid>& P);

protected:
    ~TDemoGrid() override = default;

private:
    TDemoDataSource* FDataSource = nullptr;
    // Has no initial value here because the constructor creates the collection.
    fw::TOwnedCollection* FColumns;
};

class TDemoListBox : public TDemoControl {
    FW_CLASS(TDemoListBox, TDemoControl)
public:
    using TDemoControl::TDemoControl;
    fw::TStrings* Items() const { return FItems.get(); }
    // Copies the lines into the list box's own list, so Value stays with the caller and Items()
    // keeps returning the same object.
    void SetItems(fw::TStrings* Value) { FItems->Assign(Value); }
    static void Published(fw::TPublisher<TDemoListBox>& P);

protected:
    ~TDemoListBox() override = default;

private:
    // Released with the object, which is why this class needs no Destroy of its own as the grid
    // does.
    std::unique_ptr<fw::TStringList> FItems = std::make_unique<fw::TStringList>();
};

// Stores its caption, default flag and handler. The class never raises OnClick itself; whoever
// holds the button calls it.
class TDemoButton : public TDemoControl {
    FW_CLASS(TDemoButton, TDemoControl)
public:
    using TDemoControl::TDemoControl;
    std::string Caption;
    bool Default = false;
    fw::TNotifyEvent OnClick;
    static void Published(fw::TPublisher<TDemoButton>& P);

protected:
    ~TDemoButton() override = default;
};

// The designed form: its stream names the handlers and fields it publishes.
class TDemoForm : public fw::TComponent {
    FW_CLASS(TDemoForm, fw::TComponent)
public:
    using fw::TComponent::TComponent;
    std::string Caption;
    // This pointer and the next are published as fields under the same names and start out null.
    TDemoButton* OkButton = nullptr;
    TDemoTable* Customers = nullptr;
    // Each handler appends one line, so the text shows which events ran and in what order.
    std::string Log;
    void OkButtonClick(fw::TObject* Sender);
    void CustomersAfterOpen(fw::TObject* Sender);
    // Writes the components it owns that sit on no panel; the panels write the rest.
    void GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) override;
    static void Published(fw::TPublisher<TDemoForm>& P);

protected:
    ~TDemoForm() override = default;
};

} // namespace demo

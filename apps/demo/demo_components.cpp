/*
 * Supplies the behaviour that lets a small component set be written to and read from a stream.
 * Each Published function lists the properties, events and references of its class by name, with
 * the defaults that go with them. The data source and the grid hold links to components they do
 * not own and drop them when told of a removal. TDemoForm and TDemoPanel divide the component tree
 * between them in GetChildren, going by the parent that each control records.
 */
#include "apps/demo/demo_components.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"

namespace demo {

// Each class that carries FW_CLASS in the header has its line here.
FW_IMPLEMENT_CLASS(TDemoTable)
FW_IMPLEMENT_CLASS(TDemoDataSource)
FW_IMPLEMENT_CLASS(TDemoControl)
FW_IMPLEMENT_CLASS(TDemoPanel)
FW_IMPLEMENT_CLASS(TDemoColumn)
FW_IMPLEMENT_CLASS(TDemoGrid)
FW_IMPLEMENT_CLASS(TDemoListBox)
FW_IMPLEMENT_CLASS(TDemoButton)
FW_IMPLEMENT_CLASS(TDemoForm)

void RegisterDemoClasses() {
    // TDemoControl is left out as it only serves as a base, and TDemoColumn because the grid hands
    // that class to its collection directly.
    fw::RegisterClasses({TDemoTable::StaticClass(), TDemoDataSource::StaticClass(), TDemoPanel::StaticClass(),
                         TDemoGrid::StaticClass(), TDemoListBox::StaticClass(), TDemoButton::StaticClass(),
                         TDemoForm::StaticClass()});
}

// The member is passed twice, once for reading and once for writing. The last argument is the
// default and must equal the member's initial value in the header: a value equal to the default
// may be left out of the stream, and then only the initial value restores it.
void TDemoTable::Published(fw::TPublisher<TDemoTable>& P) {
    P.String("TableName", &TDemoTable::TableName, &TDemoTable::TableName, "");
    P.Bool("Active", &TDemoTable::Active, &TDemoTable::Active, false);
    P.Event("AfterOpen", &TDemoTable::AfterOpen);
}

// Active is a plain field, so setting it raises nothing. Waiting until loading is over means both
// Active and the handler have been read, in whichever order the stream gave them.
void TDemoTable::Loaded() {
    inherited::Loaded();
    if (Active && AfterOpen) AfterOpen(this);
}

void TDemoDataSource::SetDataSet(TDemoTable* Value) {
    FDataSet = Value;
    // Asks to be told when the table goes, since either component may be freed first.
    if (Value) Value->FreeNotification(this);
}

void TDemoDataSource::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Comparing with FDataSet ignores removals of other components, including a table that was
    // linked earlier and has since been replaced.
    if (Operation == fw::opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

void TDemoDataSource::Published(fw::TPublisher<TDemoDataSource>& P) {
    P.Component("DataSet", &TDemoDataSource::DataSet, &TDemoDataSource::SetDataSet);
}

fw::TComponent* TDemoControl::GetParentComponent() const {
    return FParent;
}

void TDemoControl::SetParentComponent(fw::TComponent* Value) {
    // Anything but a panel gives null here. A control placed straight on the form therefore has no
    // parent component, and TDemoForm::GetChildren is the one to report it.
    FParent = dynamic_cast<TDemoPanel*>(Value);
}

void TDemoControl::Published(fw::TPublisher<TDemoControl>& P) {
    P.Int("Left", &TDemoControl::Left, &TDemoControl::Left, 0);
    P.Int("Top", &TDemoControl::Top, &TDemoControl::Top, 0);
    P.Int("Width", &TDemoControl::Width, &TDemoControl::Width, 100);
    P.Int("Height", &TDemoControl::Height, &TDemoControl::Height, 25);
    P.Enum("Align", &TDemoControl::Align, &TDemoControl::Align, alNone);
}

// A panel keeps no list of its children, so it searches what Root owns for controls that name it
// as parent. A nested panel is reported too, and reports its own controls in turn.
void TDemoPanel::GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) {
    for (int i = 0; i < Root->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TDemoControl*>(Root->Components(i)); c && c->Parent() == this) Proc(c);
}

void TDemoPanel::Published(fw::TPublisher<TDemoPanel>& P) {
    P.String("Caption", &TDemoPanel::Caption, &TDemoPanel::Caption, "");
}

void TDemoColumn::Published(fw::TPublisher<TDemoColumn>& P) {
    P.String("FieldName", &TDemoColumn::FieldName, &TDemoColumn::FieldName, "");
    P.Int("Width", &TDemoColumn::Width, &TDemoColumn::Width, 64);
    P.Enum("Alignment", &TDemoColumn::Alignment, &TDemoColumn::Alignment, taLeftJustify);
}

TDemoGrid::TDemoGrid(fw::TComponent* AOwner)
    : TDemoControl(AOwner), FColumns(new fw::TOwnedCollection(this, TDemoColumn::StaticClass())) {}

// The columns go first, while the grid that owns the collection is still whole.
void TDemoGrid::Destroy() {
    FColumns->Free();
    FColumns = nullptr;
    inherited::Destroy();
}

void TDemoGrid::SetDataSource(TDemoDataSource* Value) {
    FDataSource = Value;
    if (Value) Value->FreeNotification(this);
}

void TDemoGrid::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && AComponent == FDataSource) FDataSource = nullptr;
}

void TDemoGrid::Published(fw::TPublisher<TDemoGrid>& P) {
    P.Component("DataSource", &TDemoGrid::DataSource, &TDemoGrid::SetDataSource);
    // With no setter the collection cannot be replaced through the property; only its contents
    // change.
    P.Object("Columns", &TDemoGrid::Columns, nullptr);
}

void TDemoListBox::Published(fw::TPublisher<TDemoListBox>& P) {
    P.Object("Items", &TDemoListBox::Items, &TDemoListBox::SetItems);
}

void TDemoButton::Published(fw::TPublisher<TDemoButton>& P) {
    P.String("Caption", &TDemoButton::Caption, &TDemoButton::Caption, "");
    P.Bool("Default", &TDemoButton::Default, &TDemoButton::Default, false);
    P.Event("OnClick", &TDemoButton::OnClick);
}

// The cast is unchecked, so this may only be attached to events whose sender is a component.
void TDemoForm::OkButtonClick(fw::TObject* Sender) {
    Log += "OkButtonClick from " + static_cast<fw::TComponent*>(Sender)->Name() + "\n";
}

void TDemoForm::CustomersAfterOpen(fw::TObject* Sender) {
    Log += "CustomersAfterOpen from " + static_cast<fw::TComponent*>(Sender)->Name() + "\n";
}

// A control on a panel is skipped here because the panel reports it; otherwise it would be written
// twice.
void TDemoForm::GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->GetParentComponent()) Proc(Components(i));
}

void TDemoForm::Published(fw::TPublisher<TDemoForm>& P) {
    P.String("Caption", &TDemoForm::Caption, &TDemoForm::Caption, "");
    // Method gives a handler the name by which a stream refers to it, and Field ties a component's
    // name to the form's pointer.
    P.Method("OkButtonClick", &TDemoForm::OkButtonClick);
    P.Method("CustomersAfterOpen", &TDemoForm::CustomersAfterOpen);
    P.Field("OkButton", &TDemoForm::OkButton);
    P.Field("Customers", &TDemoForm::Customers);
}

} // namespace demo

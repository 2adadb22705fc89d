/*
 * Builds a panel from a grid, a status panel and a navigator, and passes settings, data source and
 * events between them and its owner. The constructor creates all three parts first, because most
 * property accessors forward straight to them without a null check. Alignment, event forwarding
 * and the header-click setting are applied when the window is made, using values kept in the
 * panel. Layout, size and row-height changes all end in UpdateRecsPerPage, which keeps the
 * navigator's page equal to the grid's visible rows.
 */
#include "vantic/grid/meta_grid.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/navigation/navigation_published.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBMetaGrid)

namespace {
// The comma expression turns the registration into a static initialiser, so the class is
// registered by name before anything in this unit is used at run time.
const bool Registered = (fw::RegisterClasses({TxkDBMetaGrid::StaticClass()}), true);

// Indexed by TxkNavAlign without a range check, so the order must match that enum: naLeft is 2 and
// picks alLeft.
constexpr fw::TAlign NavAligns[] = {fw::alTop, fw::alBottom, fw::alLeft, fw::alRight};

// The buttons from First through the edit dialog.
TxkButtons MetaGridButtons() {
    TxkButtons set;
    // Relies on the enum being contiguous: a button inserted between the two ends joins the set by
    // itself.
    for (int i = bFirst; i <= bEditDialog; ++i) set.Include(static_cast<TxkButton>(i));
    return set;
}
} // namespace

// Several defaults here repeat values the constructor sets, such as naTop, DefaultNavSize and
// false for ShowNavHints; change both places together.
void TxkDBMetaGrid::Published(fw::TPublisher<TxkDBMetaGrid>& P) {
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    P.Bool("Enabled", &fw::TControl::Enabled, &fw::TControl::SetEnabled, true);
    P.Bool("ParentFont", &fw::TControl::ParentFont, &fw::TControl::SetParentFont, true);
    P.Component("PopupMenu", &fw::TControl::PopupMenu, &fw::TControl::SetPopupMenu);
    P.Int("TabOrder", &fw::TWinControl::TabOrder, &fw::TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &fw::TWinControl::TabStop, &fw::TWinControl::SetTabStop, false);
    P.Bool("Visible", &fw::TControl::Visible, &fw::TControl::SetVisible, true);
    P.Enum("BevelInner", &fw::TCustomPanel::BevelInner, &fw::TCustomPanel::SetBevelInner, fw::bvNone);
    P.Enum("BevelOuter", &fw::TCustomPanel::BevelOuter, &fw::TCustomPanel::SetBevelOuter, fw::bvRaised);
    P.Int("BevelWidth", &fw::TCustomPanel::BevelWidth, &fw::TCustomPanel::SetBevelWidth, 1);
    P.Int("BorderWidth", &fw::TCustomPanel::BorderWidth, &fw::TCustomPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", &fw::TCustomPanel::BorderStyle, &fw::TCustomPanel::SetBorderStyle, fw::bsNone);
    P.Event("OnResize", &fw::TControl::OnResize);
    PublishMoveAndResize(P);
    P.Bool("IniAutoLoad", &TxkDBMetaGrid::GetIniAutoLoad, &TxkDBMetaGrid::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &TxkDBMetaGrid::GetIniAutoSave, &TxkDBMetaGrid::SetIniAutoSave, false);
    P.String("IniFileName", &TxkDBMetaGrid::GetIniFileName, &TxkDBMetaGrid::SetIniFileName, "");
    P.Enum("About", &TxkDBMetaGrid::About, &TxkDBMetaGrid::SetAbout, aiVEVavadaComponents).NeverStored();
    P.Component("DataSource", &TxkDBMetaGrid::DataSource, &TxkDBMetaGrid::SetDataSource);
    // Columns are stored only once customised; the default ones are derived from the data set's
    // fields.
    P.Object("Columns", &TxkDBMetaGrid::Columns, &TxkDBMetaGrid::SetColumns)
        .StoredIf([](const TxkDBMetaGrid& c) { return c.Columns()->State() == fw::csCustomized; });
    P.String("VanticColumns", &TxkDBMetaGrid::VanticColumns, &TxkDBMetaGrid::SetVanticColumns, "")
        .NeverStored();
    P.Color("GridColor", &TxkDBMetaGrid::GridColor, &TxkDBMetaGrid::SetGridColor, fw::clWindow);
    P.Object("GridFont", &TxkDBMetaGrid::GridFont, &TxkDBMetaGrid::SetGridFont);
    P.Object("GridTitleFont", &TxkDBMetaGrid::GridTitleFont, &TxkDBMetaGrid::SetGridTitleFont);
    P.Set("GridOptions", &TxkDBMetaGrid::GridOptions, &TxkDBMetaGrid::SetGridOptions,
          fw::DefaultDBGridOptions);
    P.Bool("HeaderClick", &TxkDBMetaGrid::HeaderClick, &TxkDBMetaGrid::SetHeaderClick, false);
    P.Int("RowHeight", &TxkDBMetaGrid::RowHeight, &TxkDBMetaGrid::SetRowHeight, 17);
    P.Enum("NavAlign", &TxkDBMetaGrid::NavAlign, &TxkDBMetaGrid::SetNavAlign, naTop);
    P.Int("NavSize", &TxkDBMetaGrid::NavSize, &TxkDBMetaGrid::SetNavSize, DefaultNavSize);
    P.Bool("NavFlat", &TxkDBMetaGrid::NavFlat, &TxkDBMetaGrid::SetNavFlat, false);
    P.Object("NavHints", &TxkDBMetaGrid::NavHints, &TxkDBMetaGrid::SetNavHints);
    P.Bool("ShowNavHints", &TxkDBMetaGrid::ShowNavHints, &TxkDBMetaGrid::SetShowNavHints, false);
    P.Bool("ShowNavigator", &TxkDBMetaGrid::ShowNavigator, &TxkDBMetaGrid::SetShowNavigator, true);
    P.Object("VisibleButtons", &TxkDBMetaGrid::VisibleButtons, &TxkDBMetaGrid::SetVisibleButtons);
    P.Bool("ShowStatusPanel", &TxkDBMetaGrid::ShowStatusPanel, &TxkDBMetaGrid::SetShowStatusPanel, true);
    P.String("StatusPanelCaption", &TxkDBMetaGrid::StatusPanelCaption, &TxkDBMetaGrid::SetStatusPanelCaption,
             "");
    P.String("StateCaption", &TxkDBMetaGrid::StateCaption, &TxkDBMetaGrid::SetStateCaption, "").NoDefault();
    // The strings are written only when they differ from the built-in ones, so unchanged forms
    // keep following the defaults.
    P.Object("StateStrings", &TxkDBMetaGrid::StateStrings, &TxkDBMetaGrid::SetStateStrings)
        .StoredIf([](const TxkDBMetaGrid& c) { return !IsDefaultStateStrings(c.StateStrings()); });
    P.Enum("StateTextStyle", &TxkDBMetaGrid::StateTextStyle, &TxkDBMetaGrid::SetStateTextStyle, tsRecessed);
    P.String("RecPosCaption", &TxkDBMetaGrid::RecPosCaption, &TxkDBMetaGrid::SetRecPosCaption, "")
        .NoDefault();
    P.Enum("RecPosTextStyle", &TxkDBMetaGrid::RecPosTextStyle, &TxkDBMetaGrid::SetRecPosTextStyle,
           tsRecessed);
    P.Char("Separator", &TxkDBMetaGrid::Separator, &TxkDBMetaGrid::SetSeparator, '/');
    P.Bool("ShowRecCount", &TxkDBMetaGrid::ShowRecCount, &TxkDBMetaGrid::SetShowRecCount, true);
    P.Bool("ShowTableName", &TxkDBMetaGrid::ShowTableName, &TxkDBMetaGrid::SetShowTableName, true);
    P.Bool("ShowTablePath", &TxkDBMetaGrid::ShowTablePath, &TxkDBMetaGrid::SetShowTablePath, false);
    P.Bool("ShowTableExt", &TxkDBMetaGrid::ShowTableExt, &TxkDBMetaGrid::SetShowTableExt, false);
    P.Color("HighlightColor", &TxkDBMetaGrid::GetHighlightColor, &TxkDBMetaGrid::SetHighlightColor,
            fw::clBtnHighlight);
    P.Color("ShadowColor", &TxkDBMetaGrid::GetShadowColor, &TxkDBMetaGrid::SetShadowColor, fw::clBtnShadow);
    P.Int("TextOffset", &TxkDBMetaGrid::GetTextOffset, &TxkDBMetaGrid::SetTextOffset, 1);
    P.Enum("TextStyle", &TxkDBMetaGrid::GetTextStyle, &TxkDBMetaGrid::SetTextStyle, tsRaised);
    P.Event("OnNavClick", &TxkDBMetaGrid::OnNavClick);
    P.Event("OnColEnter", &TxkDBMetaGrid::OnColEnter);
    P.Event("OnColExit", &TxkDBMetaGrid::OnColExit);
}

TxkDBMetaGrid::TxkDBMetaGrid(fw::TComponent* AOwner) : TxkCustomPanel(AOwner) {
    fw::TControlStyle style = ControlStyle();
    // Keeps the form designer from placing further controls inside the panel, whose area belongs
    // to its three parts.
    style.Exclude(fw::csAcceptsControls);
    SetControlStyle(style);
    // No part exists yet, so a layout set off here relies on the null check in UpdateRecsPerPage.
    // The same holds for each SetParent below until the navigator is created.
    SetBounds(100, 100, 320, 178);
    OnSizeChanged = [this](fw::TObject*) { UpdateRecsPerPage(); };
    FGrid = new TxkDBGrid(this);
    FGrid->SetName("Grid");
    FGrid->SetParent(this);
    FStatusPanel = new TxkDBStatusPanel(this);
    FStatusPanel->SetName("StatusPanel");
    FStatusPanel->SetParent(this);
    FNavigator = new TxkDBNavigator(this);
    FNavigator->SetName("Navigator");
    FNavigator->SetParent(this);
    SetNavSize(DefaultNavSize);
    SetShowNavHints(false);
    SetNavAlign(naTop);
    // The same set becomes both the default and the current choice, so the navigator starts out
    // with its default buttons.
    FNavigator->VisibleButtons()->SetDefaults(MetaGridButtons());
    FNavigator->SetVisibleButts(MetaGridButtons());
    // Must come last, because SetDataSource writes to all three parts. At run time the source is
    // left for the form or the caller to set.
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkUnusedDataSource(AOwner, this));
}

void TxkDBMetaGrid::Destroy() {
    // Clearing each pointer lets UpdateRecsPerPage return early if removing a part sets off
    // another layout. The parts go before the inherited teardown of their owner and parent.
    fw::FreeAndNil(FGrid);
    fw::FreeAndNil(FStatusPanel);
    fw::FreeAndNil(FNavigator);
    inherited::Destroy();
}

void TxkDBMetaGrid::CreateWindowHandle(const fw::TCreateParams& Params) {
    inherited::CreateWindowHandle(Params);
    FGrid->SetAlign(fw::alClient);
    FGrid->SetHeaderClick(FHeaderClick);
    // The forwarding functions look up the panel's handler when the event fires, so one assigned
    // or replaced after the window exists is still called. The handler receives the panel as
    // sender, not the inner grid.
    FGrid->OnColEnter = [this](fw::TObject*) {
        if (OnColEnter) OnColEnter(this);
    };
    FGrid->OnColExit = [this](fw::TObject*) {
        if (OnColExit) OnColExit(this);
    };
    FGrid->OnHeaderClick = [this](fw::TObject*, fw::TColumn* Column) {
        if (OnHeaderClick) OnHeaderClick(this, Column);
    };
    // A top of 180 lies just below the panel's initial height of 178, so the bar starts beneath
    // the other parts before it is docked to the bottom.
    FStatusPanel->SetTop(180);
    FStatusPanel->SetHeight(29);
    FStatusPanel->SetAlign(fw::alBottom);
    FStatusPanel->SetBevelInner(fw::bvLowered);
    FNavigator->SetEditDialogCaption("Record Edit Dialog");
    // The flag is passed on by reference, so a handler's change to bContinue reaches the
    // navigator.
    FNavigator->OnClick = [this](fw::TObject*, TxkEventButton Button, bool& bContinue) {
        if (OnNavClick) OnNavClick(this, Button, bContinue);
    };
    FNavigator->SetHints(FNavigator->Hints());
    // Applies the stored edge again, and through ApplyNavSize the stored size along with it.
    SetNavAlign(FNavAlign);
}

void TxkDBMetaGrid::AlignControls(fw::TControl* AControl, fw::TRect& Rect) {
    // The inherited layout has to run first, since the grid's client height is right only
    // afterwards.
    inherited::AlignControls(AControl, Rect);
    UpdateRecsPerPage();
}

void TxkDBMetaGrid::SetDataSource(fw::TDataSource* Value) {
    // DataSource reads back from the grid alone, so the parts agree only while changes go through
    // this setter.
    FStatusPanel->SetDataSource(Value);
    FGrid->SetDataSource(Value);
    FNavigator->SetDataSource(Value);
}

void TxkDBMetaGrid::SetRowHeight(int Value) {
    FGrid->SetRowHeight(Value);
    UpdateRecsPerPage();
}

void TxkDBMetaGrid::UpdateRecsPerPage() {
    // The row-height test also prevents a division by zero.
    if (!FGrid || !FNavigator || FGrid->RowHeight() <= 0) return;
    // Integer division leaves out a partly visible row: a client height of 200 with rows of 17
    // gives 11.
    FNavigator->SetRecsPerPage(FGrid->ClientHeight() / FGrid->RowHeight());
}

void TxkDBMetaGrid::SetNavAlign(TxkNavAlign Value) {
    // Stored before ApplyNavSize, which reads it to choose the dimension. Moving from naTop to
    // naLeft with a size of 25 makes the navigator 25 wide.
    FNavAlign = Value;
    FNavigator->SetAlign(NavAligns[Value]);
    ApplyNavSize();
}

void TxkDBMetaGrid::SetHeaderClick(bool Value) {
    // Kept in the panel as well as in the grid, because CreateWindowHandle sets the grid from this
    // copy.
    FHeaderClick = Value;
    FGrid->SetHeaderClick(Value);
}

void TxkDBMetaGrid::SetNavSize(int Value) {
    FNavSize = Value;
    ApplyNavSize();
}

void TxkDBMetaGrid::ApplyNavSize() {
    // One size serves both directions, and only the dimension across the docked edge is set; the
    // alignment stretches the other.
    if (NavAlign() == naTop || NavAlign() == naBottom)
        FNavigator->SetHeight(FNavSize);
    else
        FNavigator->SetWidth(FNavSize);
}

} // namespace vantic

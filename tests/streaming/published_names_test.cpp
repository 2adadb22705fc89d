// What each published class of the library publishes, name by name, against the list its
// description gives: the framework class's usual set plus the class's own. A name missing or
// extra fails under its own name. The values the description states are checked on a new
// component (the round trip checks that each declared default is the constructor's value).
#include "framework/core/properties.h"
#include "vantic/base/db_panel.h"
#include "vantic/base/db_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantic::test {
namespace {

using TNames = std::vector<std::string>;

TNames operator+(TNames A, const TNames& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Published by every control, from the component and control classes.
const TNames ControlBase{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint"};

const TNames FrameworkPanel{
    "Align",       "BevelInner",  "BevelOuter", "BevelWidth",     "BorderStyle", "BorderWidth", "Caption",
    "Color",       "Ctl3D",       "DragCursor", "DragMode",       "Enabled",     "Font",        "Locked",
    "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu",   "ShowHint",    "TabOrder",
    "TabStop",     "Visible",     "OnClick",    "OnDblClick",     "OnDragDrop",  "OnDragOver",  "OnEndDrag",
    "OnEnter",     "OnExit",      "OnKeyDown",  "OnKeyPress",     "OnKeyUp",     "OnMouseDown", "OnMouseMove",
    "OnMouseUp",   "OnResize",    "OnStartDrag"};

const TNames PanelOwn{"Alignment",           "TextStyle",
                      "HighlightColor",      "ShadowColor",
                      "TextOffset",          "AllowDrag",
                      "AllowResize",         "AlwaysOnTopDuringDrag",
                      "Avoidance",           "IniAutoLoad",
                      "IniAutoSave",         "IniFileName",
                      "OnComponentDragging", "OnComponentPositionChanged",
                      "OnSizeChanged",       "About"};

const TNames FrameworkLabel{"Align",       "Alignment",      "Caption",      "Color",         "DragCursor",
                            "DragMode",    "Enabled",        "FocusControl", "Font",          "ParentColor",
                            "ParentFont",  "ParentShowHint", "PopupMenu",    "ShowAccelChar", "ShowHint",
                            "Transparent", "Visible",        "WordWrap",     "OnClick",       "OnDblClick",
                            "OnMouseDown", "OnMouseMove",    "OnMouseUp",    "OnDragDrop",    "OnDragOver",
                            "OnEndDrag",   "OnStartDrag"};

const TNames TextOwn{"AllowDrag",
                     "AllowResize",
                     "AlwaysOnTopDuringDrag",
                     "IniAutoLoad",
                     "IniAutoSave",
                     "IniFileName",
                     "OnComponentDragging",
                     "OnComponentPositionChanged",
                     "OnComponentResizing",
                     "OnComponentSizeChanged",
                     "OnMouseEnter",
                     "OnMouseLeave",
                     "About",
                     "AutoSize",
                     "TextStyle",
                     "HighlightColor",
                     "ShadowColor",
                     "TextOffset",
                     "Rotation"};

struct TPublishedSet {
    fw::TClass Class;
    TNames Names;
};

const TPublishedSet PublishedSets[] = {
    {TxkPanel::StaticClass(), ControlBase + FrameworkPanel + PanelOwn},
    {TxkDBPanel::StaticClass(), ControlBase + FrameworkPanel + PanelOwn + TNames{"DataField", "DataSource"}},
    {TxkText::StaticClass(), ControlBase + FrameworkLabel + TextOwn},
    {TxkDBText::StaticClass(),
     ControlBase + FrameworkLabel + TextOwn + TNames{"DataSource", "DataField", "FieldText"}},
};

std::string Listed(const std::set<std::string>& Names) {
    std::string out;
    for (const std::string& n : Names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

TEST(PublishedNames, EachLibraryClassPublishesExactlyItsList) {
    for (const TPublishedSet& set : PublishedSets) {
        SCOPED_TRACE(set.Class->Name);
        std::set<std::string> expected(set.Names.begin(), set.Names.end());
        ASSERT_EQ(expected.size(), set.Names.size()) << "a name is listed twice";
        std::set<std::string> missing = expected;
        std::set<std::string> extra;
        for (const fw::TPropInfo* p : fw::GetPropList(set.Class))
            if (!missing.erase(p->Name())) extra.insert(p->Name());
        EXPECT_EQ(Listed(missing), "") << "missing";
        EXPECT_EQ(Listed(extra), "") << "extra";
    }
}

TEST(PublishedNames, TheStatedDefaultsAndStoredRules) {
    struct Case {
        fw::TClass Class;
        const char* Property;
        const char* Default;
        fw::TStoredRule Stored;
    };
    const Case cases[] = {
        {TxkPanel::StaticClass(), "BevelInner", "bvNone", fw::srDefault},
        {TxkPanel::StaticClass(), "BevelOuter", "bvRaised", fw::srDefault},
        {TxkPanel::StaticClass(), "BevelWidth", "1", fw::srDefault},
        {TxkPanel::StaticClass(), "Color", "clBtnFace", fw::srFunction}, // not while ParentColor
        {TxkPanel::StaticClass(), "Font", "", fw::srFunction},           // not while ParentFont
        {TxkPanel::StaticClass(), "TabStop", "False", fw::srDefault},
        {TxkPanel::StaticClass(), "Alignment", "ptaCenter", fw::srAlways},
        {TxkPanel::StaticClass(), "About", "aiVEVavadaComponents", fw::srNever},
        {TxkDBPanel::StaticClass(), "DataField", "", fw::srDefault},
        {TxkText::StaticClass(), "Alignment", "taLeftJustify", fw::srDefault},
        {TxkText::StaticClass(), "Transparent", "False", fw::srDefault},
        {TxkText::StaticClass(), "AutoSize", "True", fw::srDefault},
        {TxkText::StaticClass(), "Color", "clWindow", fw::srFunction},
        {TxkText::StaticClass(), "ParentColor", "True", fw::srDefault},
        {TxkDBText::StaticClass(), "AutoSize", "False", fw::srDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class->Name) + "." + c.Property);
        const fw::TPropInfo* p = fw::GetPropInfo(c.Class, c.Property);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->StoredRule(), c.Stored);
        if (p->Kind() == fw::tkClass) continue;
        fw::TComponent* fresh = c.Class->Factory(nullptr);
        EXPECT_EQ(p->GetText(fresh), c.Default);
        fresh->Free();
    }
}

} // namespace
} // namespace vantic::test

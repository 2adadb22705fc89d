// TPropertyEditor: how the object inspector shows and changes one published property of the
// selected objects. The base edits the property as text, the way the form writer shows it
// (numbers, identifiers, "[a,b]" sets, component and handler names); the editors of
// framework/designer/standard_editors.h add value lists, sub-properties and dialogs. Every
// change is reported to the designer through Modified.
#pragma once

#include "framework/core/persistent.h"
#include "framework/core/set.h"
#include "framework/core/types.h"

#include <functional>
#include <memory>
#include <vector>

namespace fw {

class TFormDesigner;
class TPropInfo;
class TPropertyEditor;

enum TPropertyAttribute : Byte {
    paValueList,     // GetValues lists the values to choose from
    paSubProperties, // GetProperties lists editors of the value's parts
    paDialog,        // Edit opens a dialog (the ellipsis button)
    paMultiSelect,   // shown when several objects are selected
    paAutoUpdate,    // SetValue runs on every keystroke
    paSortList,      // the value list is shown sorted
    paReadOnly,      // the value text cannot be typed
    paRevertable,    // the value can go back to the inherited one
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

using TPersistentList = std::vector<TPersistent*>;
using TGetStrProc = std::function<void(const String& Value)>;
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor> Editor)>;

class TPropertyEditor {
public:
    // Edits Prop of every object of Components (at least one), all of which publish it.
    TPropertyEditor(TFormDesigner* ADesigner, const TPropInfo* Prop, TPersistentList Components);
    virtual ~TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // paMultiSelect and paRevertable, with paReadOnly for a property without a setter.
    virtual TPropertyAttributes GetAttributes();
    // The first object's value as text; empty when the selected objects disagree.
    virtual String GetValue();
    // Sets the text into every object, then tells the designer.
    virtual void SetValue(const String& Value);
    // The ellipsis button, or a double click on the value: with a value list, the next value.
    virtual void Edit();
    // The values of the list (paValueList).
    virtual void GetValues(TGetStrProc Proc) {}
    // Editors of the value's parts (paSubProperties).
    virtual void GetProperties(TGetPropEditProc Proc) {}

    // The property's name; a part of a value (a set member) answers its own.
    virtual String GetName() const;
    const TPropInfo* PropInfo() const { return FProp; }
    TFormDesigner* Designer() const { return FDesigner; }
    int PropCount() const { return static_cast<int>(FComponents.size()); }
    TPersistent* GetComponent(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
    const TPersistentList& Components() const { return FComponents; }
    // Tells the designer the edited objects changed.
    void Modified();

protected:
    // True when every selected object has the same text for the property.
    bool AllEqual() const;

private:
    TFormDesigner* FDesigner;
    const TPropInfo* FProp;
    TPersistentList FComponents;
};

} // namespace fw

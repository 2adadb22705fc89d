// The property editors every published property kind gets when no other is registered for it:
// enumerations and Booleans choose from their identifiers, sets open into one True/False entry
// per member, sub-objects open into their own published properties, component references choose
// among the designed root's components of their class, and events among the root's published
// methods of their signature. Integers, floats, characters and strings keep the base editor;
// a component's Name is edited for one component at a time.
#pragma once

#include "framework/designer/property_editor.h"

namespace fw {

class TEnumProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    void GetValues(TGetStrProc Proc) override;
};

class TSetProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    // One TSetElementProperty per member of the set's enumeration.
    void GetProperties(TGetPropEditProc Proc) override;
};

// One member of a set: "True" when the set holds it.
class TSetElementProperty : public TPropertyEditor {
public:
    TSetElementProperty(TFormDesigner* ADesigner, const TPropInfo* Prop, TPersistentList Components,
                        int Element);
    TPropertyAttributes GetAttributes() override;
    String GetName() const override;
    String GetValue() override;
    void SetValue(const String& Value) override;
    void GetValues(TGetStrProc Proc) override;

private:
    bool Holds(const TPersistent* Instance) const;
    int FElement;
};

// A TPersistent sub-object (a font, a collection): "(TClassName)", opening into its properties.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void GetProperties(TGetPropEditProc Proc) override;

protected:
    // The sub-object of the first selected object; nullptr when it has none.
    TPersistent* Value() const;
};

class TComponentProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    // Empty clears the reference; otherwise the root's component of exactly that name, which must
    // be of the property's class.
    void SetValue(const String& Value) override;
    void GetValues(TGetStrProc Proc) override;
};

// A component's Name: one name cannot serve several components, so it shows for one alone.
class TComponentNameProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
};

class TMethodProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    // The root's published methods whose signature is the event's.
    void GetValues(TGetStrProc Proc) override;
    // Asks the designer for the code of the event.
    void Edit() override;
};

} // namespace fw

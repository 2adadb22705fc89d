/*
 * Supplies the editors used for a kind of property when no registration applies, and the one for
 * component names. Enumerations, references and events offer value lists, while sets and
 * sub-objects break up into editors of their parts. The candidates for references and events come
 * from the designer, so without one those lists are empty. Editors that write values themselves
 * check the text first, then change each object and report once through Modified.
 */
#include "framework/designer/standard_editors.h"

#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/designer/form_designer.h"
#include "framework/designer/property_registry.h"

namespace fw {

// ---- enumerations -----------------------------------------------------------------------------

TPropertyAttributes TEnumProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() + paValueList;
}

void TEnumProperty::GetValues(TGetStrProc Proc) {
    const TEnumInfo* info = PropInfo()->EnumType();
    for (int i = 0; i < info->Count(); ++i) Proc(info->Name(i));
}

// ---- sets -------------------------------------------------------------------------------------

TPropertyAttributes TSetProperty::GetAttributes() {
    // The set's text is not typed as a whole; its members are changed through the sub-properties.
    return TPropertyEditor::GetAttributes() + paSubProperties + paReadOnly;
}

void TSetProperty::GetProperties(TGetPropEditProc Proc) {
    // Each member editor gets the whole selection and the same property record, and differs only
    // in its member index.
    for (int i = 0; i < PropInfo()->EnumType()->Count(); ++i)
        Proc(std::make_unique<TSetElementProperty>(Designer(), PropInfo(), Components(), i));
}

TSetElementProperty::TSetElementProperty(TFormDesigner* ADesigner, const TPropInfo* Prop,
                                         TPersistentList Components, int Element)
    : TPropertyEditor(ADesigner, Prop, std::move(Components)), FElement(Element) {}

TPropertyAttributes TSetElementProperty::GetAttributes() {
    TPropertyAttributes attributes{paMultiSelect, paValueList};
    if (PropInfo()->ReadOnly()) attributes += paReadOnly;
    return attributes;
}

String TSetElementProperty::GetName() const {
    return PropInfo()->EnumType()->Name(FElement);
}

bool TSetElementProperty::Holds(const TPersistent* Instance) const {
    // The member's index in the enumeration is also its bit number in the set.
    return std::get<TSetBits>(PropInfo()->GetValue(Instance)).test(static_cast<std::size_t>(FElement));
}

String TSetElementProperty::GetValue() {
    // Members are compared one at a time: for objects holding [a,b] and [a], member a shows true
    // while b shows empty text.
    const bool first = Holds(GetComponent(0));
    for (const TPersistent* c : Components())
        if (Holds(c) != first) return {};
    return BooleanInfo().Name(first ? 1 : 0);
}

void TSetElementProperty::SetValue(const String& Value) {
    // Value gives a negative number for text that names no boolean, so bad text is refused before
    // any object changes.
    const int member = BooleanInfo().Value(Value);
    if (member < 0) throw EPropertyError("Invalid property value");
    if (PropInfo()->ReadOnly()) throw EPropertyError("Property " + PropInfo()->Name() + " is read-only");
    for (TPersistent* c : Components()) {
        // Each object's own set is read, changed in one bit and written back, so differences in
        // other members survive. Turning b on for [a] and [c] gives [a,b] and [b,c].
        TSetBits bits = std::get<TSetBits>(PropInfo()->GetValue(c));
        bits.set(static_cast<std::size_t>(FElement), member == 1);
        PropInfo()->SetValue(c, bits);
    }
    Modified();
}

void TSetElementProperty::GetValues(TGetStrProc Proc) {
    // With two values, the base Edit works as a toggle; from a mixed selection it picks this first
    // one.
    Proc(BooleanInfo().Name(0));
    Proc(BooleanInfo().Name(1));
}

// ---- sub-objects ------------------------------------------------------------------------------

TPropertyAttributes TClassProperty::GetAttributes() {
    return {paMultiSelect, paSubProperties, paReadOnly};
}

TPersistent* TClassProperty::Value() const {
    // The cast gives nullptr both for an empty property and for an object that is not a
    // TPersistent.
    return dynamic_cast<TPersistent*>(std::get<TObject*>(PropInfo()->GetValue(GetComponent(0))));
}

String TClassProperty::GetValue() {
    const TPersistent* value = Value();
    // The actual object's class is shown, which may descend from the declared one; the declared
    // class stands in when there is no object.
    return "(" + (value ? value->ClassName() : std::string(PropInfo()->PropClass()->Name)) + ")";
}

void TClassProperty::GetProperties(TGetPropEditProc Proc) {
    TPersistentList values;
    for (const TPersistent* c : Components())
        if (auto* v = dynamic_cast<TPersistent*>(std::get<TObject*>(PropInfo()->GetValue(c))))
            values.push_back(v);
    // The parts are offered only if every selected object has a sub-object. Otherwise an edit
    // would silently skip some of the selection.
    if (values.size() != Components().size()) return;
    // The sub-objects go through the same selection as top-level objects, so registered editors
    // and the rule on shared properties apply at each level of nesting.
    for (auto& editor : GetComponentProperties(values, Designer())) Proc(std::move(editor));
}

// ---- component references ---------------------------------------------------------------------

TPropertyAttributes TComponentProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() + paValueList + paSortList;
}

void TComponentProperty::SetValue(const String& Value) {
    // Empty text leaves this null and clears the reference. Any other text must name a component
    // of the designed root, so without a designer only clearing works.
    TComponent* target = nullptr;
    if (!Value.empty()) {
        target = Designer() ? Designer()->GetComponent(Value) : nullptr;
        // The class check comes before the write because SetValue below is handed a plain TObject
        // pointer.
        if (!target || !target->InheritsFrom(PropInfo()->PropClass()))
            throw EPropertyError("Invalid property value");
    }
    if (PropInfo()->ReadOnly()) throw EPropertyError("Property " + PropInfo()->Name() + " is read-only");
    for (TPersistent* c : Components()) PropInfo()->SetValue(c, static_cast<TObject*>(target));
    Modified();
}

void TComponentProperty::GetValues(TGetStrProc Proc) {
    // Filtered by the same class that SetValue demands, so components of an unsuitable class are
    // not offered.
    if (Designer())
        for (const String& name : Designer()->GetComponentNames(PropInfo()->PropClass())) Proc(name);
}

TPropertyAttributes TComponentNameProperty::GetAttributes() {
    // Without paMultiSelect, GetComponentProperties leaves the name out when several objects are
    // selected; one text set into all of them would give them the same name.
    return TPropertyEditor::GetAttributes() - paMultiSelect;
}

// ---- events -----------------------------------------------------------------------------------

TPropertyAttributes TMethodProperty::GetAttributes() {
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

void TMethodProperty::GetValues(TGetStrProc Proc) {
    const TComponent* root = Designer() ? Designer()->Root() : nullptr;
    if (!root) return;
    // Walks from the root's own class up through its ancestors, so inherited handlers are offered
    // too. Only methods whose signature equals the event's are listed, as others could not be
    // assigned to it.
    for (TClass c = root->ClassType(); c; c = c->Parent)
        if (c->Properties)
            for (const TMethodInfo& m : c->Properties->Methods)
                if (*m.Signature == *PropInfo()->EventSignature()) Proc(m.Name);
}

void TMethodProperty::Edit() {
    // Replaces the base's stepping through the value list: the designer is asked for the handler's
    // code, and only for the first selected object.
    if (Designer()) Designer()->EditEvent(GetComponent(0), PropInfo());
}

} // namespace fw

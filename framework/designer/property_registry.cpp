/*
 * Chooses the editor for each published property. Registrations sit in one list in the order they
 * were made, and GetPropertyEditor scans it, ranks those that apply and falls back to a standard
 * editor by kind. GetComponentProperties runs that choice over the properties the selected objects
 * share. The framework's own editors are put in the list on its first use.
 */
#include "framework/designer/property_registry.h"

#include "framework/core/sysutils.h"
#include "framework/designer/framework_editors.h"
#include "framework/designer/standard_editors.h"

#include <tuple>

namespace fw {

// ---- TPropertyType ----------------------------------------------------------------------------

TPropertyType TPropertyType::OfKind(TTypeKind Kind) {
    TPropertyType t;
    t.FKind = Kind;
    return t;
}

TPropertyType TPropertyType::OfEnum(TTypeKind Kind, const TEnumInfo& Info) {
    TPropertyType t;
    t.FKind = Kind;
    t.FAnyOfKind = false;
    // Only the address is kept, so the info must outlive the registration, and Closeness matches
    // by identity rather than by name.
    t.FEnum = &Info;
    return t;
}

TPropertyType TPropertyType::OfClass(TClass Class) {
    TPropertyType t;
    t.FKind = tkClass;
    t.FAnyOfKind = false;
    t.FClass = Class;
    return t;
}

namespace {

// Counts the class and its ancestors: 0 for nullptr, 1 for a class without a parent, 2 for its
// direct child. This is what makes "any class" rank below every named one.
int Depth(TClass Class) {
    int depth = 0;
    for (TClass c = Class; c; c = c->Parent) ++depth;
    return depth;
}

} // namespace

int TPropertyType::Closeness(const TPropInfo& Prop) const {
    // A class registration covers both sub-objects and component references, so it is tested
    // before the single FKind. The classes that match one property all lie on its ancestor line,
    // so the deeper one is the nearer. Its depth is at least 1 and beats the 0 of a registration
    // for the whole kind.
    if (FClass) {
        const bool reference = Prop.Kind() == tkClass || Prop.Kind() == tkComponent;
        return reference && Prop.PropClass()->InheritsFrom(FClass) ? Depth(FClass) : -1;
    }
    if (Prop.Kind() != FKind) return -1;
    if (FAnyOfKind) return 0;
    return Prop.EnumType() == FEnum ? 1 : -1;
}

// ---- the registry -----------------------------------------------------------------------------

namespace {

struct TRegistration {
    TPropertyType Type;
    TClass ComponentClass;
    String PropertyName;
    TPropertyEditorClass EditorClass;
};

std::vector<TRegistration>& Registrations() {
    static std::vector<TRegistration> registrations;
    // The framework's registrations call this function again; that inner call returns at once
    // because the flag is already set. They therefore stand ahead of a library's first entry,
    // which wins ties by coming later.
    EnsureFrameworkEditors();
    return registrations;
}

std::unique_ptr<TPropertyEditor> StandardEditor(TFormDesigner* Designer, const TPropInfo* Prop,
                                                const TPersistentList& Components) {
    switch (Prop->Kind()) {
    case tkEnumeration:
    case tkBoolean:
        return std::make_unique<TEnumProperty>(Designer, Prop, Components);
    case tkSet:
        return std::make_unique<TSetProperty>(Designer, Prop, Components);
    case tkClass:
        return std::make_unique<TClassProperty>(Designer, Prop, Components);
    case tkComponent:
        return std::make_unique<TComponentProperty>(Designer, Prop, Components);
    case tkMethod:
        return std::make_unique<TMethodProperty>(Designer, Prop, Components);
    default:
        return std::make_unique<TPropertyEditor>(Designer, Prop, Components);
    }
}

} // namespace

void RegisterPropertyEditor(TPropertyType PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass) {
    Registrations().push_back({PropertyType, ComponentClass, PropertyName, std::move(EditorClass)});
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TFormDesigner* Designer, const TPropInfo* Prop,
                                                   const TPersistentList& Components) {
    // Only the first object's class is matched against the registrations, hence the need for
    // objects of one class.
    const TClass instanceClass = Components.at(0)->ClassType();
    const TRegistration* best = nullptr;
    std::tuple<bool, int, int> bestRank;
    for (const TRegistration& r : Registrations()) {
        if (!r.PropertyName.empty() && !SameText(r.PropertyName, Prop->Name())) continue;
        if (r.ComponentClass && !instanceClass->InheritsFrom(r.ComponentClass)) continue;
        const int closeness = r.Type.Closeness(*Prop);
        if (closeness < 0) continue;
        // The tuple compares left to right: a named property at class depth 3, (true, 3, 0), beats
        // an unnamed one at depth 6, (false, 6, 1). Closeness counts only when the first two are
        // equal.
        const std::tuple<bool, int, int> rank{!r.PropertyName.empty(), Depth(r.ComponentClass), closeness};
        // The >= lets a later registration of equal rank replace an earlier one.
        if (!best || rank >= bestRank) best = &r, bestRank = rank;
    }
    return best ? best->EditorClass(Designer, Prop, Components) : StandardEditor(Designer, Prop, Components);
}

std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(const TPersistentList& Components,
                                                                     TFormDesigner* Designer) {
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    if (Components.empty()) return editors;
    for (const TPropInfo* prop : GetPropList(Components.front()->ClassType())) {
        // An editor reads every object through one property record, so all must share it.
        bool shared = true;
        // Records are compared by address, so a property of the same name that another class
        // publishes through its own record does not count as shared.
        for (const TPersistent* c : Components)
            shared = shared && GetPropInfo(c->ClassType(), prop->Name()) == prop;
        if (!shared) continue;
        std::unique_ptr<TPropertyEditor> editor = GetPropertyEditor(Designer, prop, Components);
        // The editor has to exist before it can be asked, since its attributes may depend on its
        // class.
        if (Components.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
        editors.push_back(std::move(editor));
    }
    return editors;
}

} // namespace fw

#include "tests/streaming/published_values.h"

#include "framework/core/class_registry.h"
#include "framework/core/collection.h"
#include "framework/core/strings.h"
#include "framework/core/sysutils.h"
#include "framework/forms/form.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vantic::test {
namespace {

std::string Demangled(const std::type_info& Type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : Type.name();
}

// Values to try for an ordinal, nearest the default first.
std::vector<fw::Int64> OrdinalCandidates(const fw::TPropInfo& Prop, fw::Int64 Default) {
    if (const fw::TEnumInfo* e = Prop.EnumType()) {
        std::vector<fw::Int64> all;
        for (int i = 1; i < e->Count(); ++i) all.push_back((Default + i) % e->Count());
        return all;
    }
    if (Prop.Kind() == fw::tkChar) return {'x', '*', 'A'};
    return {Default + 1, Default + 2, Default + 5, Default - 1, 3, 7, 42};
}

fw::Int64 OrdinalDefault(const fw::TPropInfo& Prop) {
    const auto* d = std::get_if<fw::Int64>(&Prop.Default());
    return d ? *d : 0;
}

// Other than the declared default, or than the old value for a property without one.
bool Differs(const fw::TPropValue& Value, const fw::TPropInfo& Prop, const fw::TPropValue& Before) {
    return std::holds_alternative<std::monostate>(Prop.Default()) ? Value != Before : Value != Prop.Default();
}

// Tries each value until the property reads back as one that differs.
template <class V>
bool TryValues(fw::TPersistent* Instance, const fw::TPropInfo& Prop, const std::vector<V>& Values) {
    const fw::TPropValue before = Prop.GetValue(Instance);
    for (const V& v : Values) {
        try {
            Prop.SetValue(Instance, fw::TPropValue(v));
        } catch (const fw::Exception&) {
            continue; // the setter refuses this one; the next may do
        }
        if (Differs(Prop.GetValue(Instance), Prop, before)) return true;
    }
    return false;
}

// A picture of four pixels, one of them coloured.
void Paint(fw::TBitmap* Bitmap) {
    Bitmap->SetWidth(2);
    Bitmap->SetHeight(2);
    Bitmap->Canvas()->SetPixels(1, 0, fw::clRed);
}

void AddSnapshot(const fw::TPersistent* Object, const std::string& Prefix, TSnapshot& Into);

void AddSubObject(const fw::TObject* Value, const std::string& Path, TSnapshot& Into) {
    if (!Value) return;
    if (const auto* strings = dynamic_cast<const fw::TStrings*>(Value)) {
        Into.emplace_back(Path + ".Count", std::to_string(strings->Count()));
        for (int i = 0; i < strings->Count(); ++i)
            Into.emplace_back(Path + "[" + std::to_string(i) + "]", strings->Strings(i));
        return;
    }
    if (const auto* picture = dynamic_cast<const fw::TPicture*>(Value)) Value = picture->Graphic();
    if (const auto* graphic = dynamic_cast<const fw::TGraphic*>(Value)) {
        Into.emplace_back(Path + ".Size",
                          std::to_string(graphic->Width()) + "x" + std::to_string(graphic->Height()));
        return;
    }
    if (const auto* collection = dynamic_cast<const fw::TCollection*>(Value)) {
        Into.emplace_back(Path + ".Count", std::to_string(collection->Count()));
        for (int i = 0; i < collection->Count(); ++i)
            AddSnapshot(collection->Items(i), Path + "[" + std::to_string(i) + "]", Into);
        return;
    }
    if (const auto* persistent = dynamic_cast<const fw::TPersistent*>(Value))
        AddSnapshot(persistent, Path, Into);
}

void AddSnapshot(const fw::TPersistent* Object, const std::string& Prefix, TSnapshot& Into) {
    for (const fw::TPropInfo* p : fw::GetPropList(Object->ClassType())) {
        const std::string path = Prefix.empty() ? p->Name() : Prefix + "." + p->Name();
        if (p->Kind() == fw::tkClass)
            AddSubObject(std::get<fw::TObject*>(p->GetValue(Object)), path, Into);
        else
            Into.emplace_back(path, p->GetText(Object));
    }
}

} // namespace

std::vector<const fw::TPropInfo*> SettableProperties(fw::TClass Class) {
    std::vector<const fw::TPropInfo*> list;
    for (const fw::TPropInfo* p : fw::GetPropList(Class))
        if (p->Kind() == fw::tkClass ||
            (!fw::SameText(p->Name(), "Name") && p->StoredRule() != fw::srNever && !p->ReadOnly()))
            list.push_back(p);
    return list;
}

TSnapshot Snapshot(const fw::TPersistent* Object) {
    TSnapshot s;
    AddSnapshot(Object, "", s);
    return s;
}

bool TValueSource::SetOtherValue(fw::TPersistent* Instance, const fw::TPropInfo& Prop, std::string& Why) {
    switch (Prop.Kind()) {
    case fw::tkInteger:
    case fw::tkInt64:
    case fw::tkBoolean:
    case fw::tkChar:
    case fw::tkEnumeration:
        if (SetOrdinal(Instance, Prop)) return true;
        break;
    case fw::tkFloat: {
        const double d = std::get<double>(Prop.Default());
        if (TryValues(Instance, Prop, std::vector<double>{d + 1.5, d + 2.25, d - 1})) return true;
        break;
    }
    case fw::tkString:
        if (TryValues(Instance, Prop, std::vector<std::string>{Prop.Name() + "Value", "x1"})) return true;
        break;
    case fw::tkSet: {
        std::vector<fw::TSetBits> flips;
        const auto& d = std::get<fw::TSetBits>(Prop.Default());
        for (int i = 0; i < Prop.EnumType()->Count(); ++i) flips.push_back(fw::TSetBits(d).flip(i));
        if (TryValues(Instance, Prop, flips)) return true;
        break;
    }
    case fw::tkClass:
        return SetSubObject(dynamic_cast<fw::TPersistent*>(std::get<fw::TObject*>(Prop.GetValue(Instance))),
                            Why);
    case fw::tkComponent:
        return SetReference(Instance, Prop, Why);
    case fw::tkMethod:
        return SetEvent(Instance, Prop, Why);
    }
    Why = "no value other than the default takes";
    return false;
}

bool TValueSource::SetOrdinal(fw::TPersistent* Instance, const fw::TPropInfo& Prop) {
    if (Prop.Kind() == fw::tkBoolean)
        return TryValues(Instance, Prop, std::vector<fw::Int64>{!OrdinalDefault(Prop)});
    return TryValues(Instance, Prop, OrdinalCandidates(Prop, OrdinalDefault(Prop)));
}

bool TValueSource::SetSubObject(fw::TPersistent* Object, std::string& Why) {
    if (!Object) {
        Why = "the sub-object is missing";
        return false;
    }
    if (auto* strings = dynamic_cast<fw::TStrings*>(Object)) {
        strings->Add("First line");
        strings->Add("Second line");
        return true;
    }
    if (auto* picture = dynamic_cast<fw::TPicture*>(Object)) {
        Paint(picture->Bitmap());
        return true;
    }
    if (auto* bitmap = dynamic_cast<fw::TBitmap*>(Object)) {
        Paint(bitmap);
        return true;
    }
    fw::TPersistent* target = Object;
    if (auto* collection = dynamic_cast<fw::TCollection*>(Object)) target = collection->Add();
    bool changed = false;
    for (const fw::TPropInfo* p : SettableProperties(target->ClassType())) {
        std::string ignored;
        changed = SetOtherValue(target, *p, ignored) || changed;
    }
    if (!changed && target == Object) Why = "no part of the sub-object takes a value";
    return changed || target != Object;
}

bool TValueSource::SetReference(fw::TPersistent* Instance, const fw::TPropInfo& Prop, std::string& Why) {
    fw::TComponent* target = Target(Prop.PropClass(), Instance);
    if (!target) {
        Why = std::string("no registered class to refer to as ") + Prop.PropClass()->Name;
        return false;
    }
    if (TryValues(Instance, Prop, std::vector<fw::TObject*>{target})) return true;
    Why = std::string("a ") + target->ClassName() + " does not take";
    return false;
}

bool TValueSource::SetEvent(fw::TPersistent* Instance, const fw::TPropInfo& Prop, std::string& Why) {
    for (fw::TClass c = FRoot->ClassType(); c; c = c->Parent) {
        if (!c->Properties) continue;
        for (const fw::TMethodInfo& m : c->Properties->Methods)
            if (*m.Signature == *Prop.EventSignature()) {
                Prop.SetText(Instance, m.Name);
                return true;
            }
    }
    Why = "the test form publishes no handler of type " + Demangled(*Prop.EventSignature());
    return false;
}

fw::TComponent* TValueSource::Target(fw::TClass Class, const fw::TPersistent* Except) {
    for (int i = 0; i < FRoot->ComponentCount(); ++i) {
        fw::TComponent* c = FRoot->Components(i);
        if (c != Except && c->InheritsFrom(Class)) return c;
    }
    for (fw::TClass c : fw::GetRegisteredClasses()) {
        if (!c->Factory || !c->InheritsFrom(Class) || c->InheritsFrom(fw::TCustomForm::StaticClass()))
            continue;
        fw::TComponent* made = c->Factory(FRoot);
        made->SetName(std::string("Target") + std::to_string(FRoot->ComponentCount()));
        if (auto* control = dynamic_cast<fw::TControl*>(made)) {
            if (auto* parent = dynamic_cast<fw::TWinControl*>(FRoot)) control->SetParent(parent);
        }
        return made;
    }
    return nullptr;
}

} // namespace vantic::test

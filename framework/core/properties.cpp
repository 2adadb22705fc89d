/*
 * Turns published properties into values and text and back, and finds them by name in the class
 * tables. GetPropText and SetPropText look up a TPropInfo through the run-time class, then GetText
 * or SetText converts according to the property's kind and reaches the object through the stored
 * accessor functions. Lookups start at the class itself and climb to its ancestors, so the nearest
 * declaration wins. The identifier maps for integers are shared by the whole program and guarded
 * by a lock; text that cannot be converted raises EPropertyError.
 */
#include "framework/core/properties.h"
#include "framework/core/sysutils.h"

#include "framework/core/form_text.h"
#include "framework/core/global_roots.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

namespace fw {

namespace {

// Lock guards Maps; the three functions that use the registry hold it for their whole run.
struct TConstsRegistry {
    std::mutex Lock;
    std::map<std::string, std::vector<TIdentMapEntry>> Maps;
};

TConstsRegistry& Consts() {
    // Built on the first call, so registrations made during static initialization work whatever
    // the order of the source files.
    static TConstsRegistry registry;
    return registry;
}

[[noreturn]] void InvalidValue() {
    throw EPropertyError("Invalid property value");
}

template <class T> T ParseNumber(const std::string& Text) {
    T value{};
    const char* end = Text.data() + Text.size();
    auto [ptr, ec] = std::from_chars(Text.data(), end, value);
    // The whole text must be the number: "12x" stops before the end, and an out-of-range value
    // sets ec. Leading blanks and a plus sign are refused too.
    if (ec != std::errc() || ptr != end || Text.empty()) InvalidValue();
    return value;
}

std::string SetToText(const TEnumInfo& Enum, const TSetBits& Bits) {
    std::string text = "[";
    for (int i = 0; i < static_cast<int>(Bits.size()); ++i)
        if (Bits.test(static_cast<std::size_t>(i))) {
            // A length above 1 means a member already follows the bracket, so a comma is due.
            if (text.size() > 1) text += ',';
            text += Enum.Name(i);
        }
    return text + "]";
}

// Reads the form SetToText writes, with blanks around members allowed. For "[a, c]" the body is
// "a, c": the first pass takes "a" and sets start to 2, the second takes " c", trims it and sets
// start to 5, past the body's size of 4, which ends the loop.
TSetBits ParseSet(const TEnumInfo& Enum, const std::string& Text) {
    std::string body = Text;
    if (body.size() < 2 || body.front() != '[' || body.back() != ']') InvalidValue();
    body = body.substr(1, body.size() - 2);
    TSetBits bits;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t comma = body.find(',', start);
        if (comma == std::string::npos) comma = body.size();
        std::string member = body.substr(start, comma - start);
        member.erase(0, member.find_first_not_of(' '));
        // For a member of blanks only, the line above has already emptied it; here npos + 1 wraps
        // to 0, so the erase is harmless.
        member.erase(member.find_last_not_of(' ') + 1);
        // Empty members are skipped, so "[]" gives the empty set.
        if (!member.empty()) {
            const int ordinal = Enum.Value(member);
            if (ordinal < 0) InvalidValue();
            bits.set(static_cast<std::size_t>(ordinal));
        }
        start = comma + 1;
    }
    return bits;
}

// Calls Fn with each table from the root class down to Class. Parent links only lead upwards, so
// the chain is collected first and walked backwards; classes without a table are passed over.
template <class Visit> void ForEachClass(TClass Class, Visit&& Fn) {
    std::vector<TClass> chain;
    for (TClass c = Class; c; c = c->Parent) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->Properties) Fn(*(*it)->Properties);
}

} // namespace

// ---- enumeration names -------------------------------------------------------------------------

TEnumInfo::TEnumInfo(std::string TypeName, std::initializer_list<const char*> Names)
    : FTypeName(std::move(TypeName)), FNames(Names.begin(), Names.end()) {}

TEnumInfo::TEnumInfo(std::string TypeName, std::string_view NameList) : FTypeName(std::move(TypeName)) {
    auto IsBlank = [](char C) { return C == ' ' || C == '\t' || C == '\n' || C == '{' || C == '}'; };
    while (!NameList.empty()) {
        // A missing comma gives npos, which min turns into the rest of the list.
        const std::size_t Comma = std::min(NameList.find(','), NameList.size());
        std::string_view Name = NameList.substr(0, Comma);
        while (!Name.empty() && IsBlank(Name.front())) Name.remove_prefix(1);
        while (!Name.empty() && IsBlank(Name.back())) Name.remove_suffix(1);
        // With "{a, b,}" the pieces trim to "a", "b" and nothing; the empty last piece must not
        // take an ordinal.
        if (!Name.empty()) FNames.emplace_back(Name);
        // The last name has no comma after it, so the step is capped at what is left.
        NameList.remove_prefix(std::min(Comma + 1, NameList.size()));
    }
}

std::string TEnumInfo::Name(Int64 Ordinal) const {
    if (Ordinal < 0 || Ordinal >= Count()) return "?";
    return FNames[static_cast<std::size_t>(Ordinal)];
}

int TEnumInfo::Value(const std::string& Name) const {
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (SameText(FNames[i], Name)) return static_cast<int>(i);
    return -1;
}

const TEnumInfo& BooleanInfo() {
    // The order matters: the position is the ordinal, 0 for False and 1 for True, as the
    // publisher's Bool stores its default.
    static const TEnumInfo info("Boolean", {"False", "True"});
    return info;
}

// ---- identifiers of integer values -------------------------------------------------------------

void RegisterIntegerConsts(const std::string& TypeName, std::vector<TIdentMapEntry> Map) {
    TConstsRegistry& r = Consts();
    std::lock_guard guard(r.Lock);
    auto& entries = r.Maps[TypeName];
    // Entries are appended and both lookups take the first match, so for a repeated value or name
    // the earlier registration wins.
    entries.insert(entries.end(), Map.begin(), Map.end());
}

// Ident is left untouched when the result is false.
bool IntToIdent(const std::string& TypeName, Int64 Value, std::string& Ident) {
    TConstsRegistry& r = Consts();
    std::lock_guard guard(r.Lock);
    auto it = r.Maps.find(TypeName);
    if (it == r.Maps.end()) return false;
    for (const TIdentMapEntry& e : it->second)
        if (e.Value == Value) {
            Ident = e.Name;
            return true;
        }
    return false;
}

// Compares without case, and leaves Value untouched when the result is false.
bool IdentToInt(const std::string& TypeName, const std::string& Ident, Int64& Value) {
    TConstsRegistry& r = Consts();
    std::lock_guard guard(r.Lock);
    auto it = r.Maps.find(TypeName);
    if (it == r.Maps.end()) return false;
    for (const TIdentMapEntry& e : it->second)
        if (SameText(e.Name, Ident)) {
            Value = e.Value;
            return true;
        }
    return false;
}

// ---- property records -------------------------------------------------------------------------

TPropValue TPropInfo::GetValue(const TPersistent* Instance) const {
    // Events have no getter, so they yield the empty value.
    if (!FGet) return {};
    // The stored getter takes a non-const object because published getters may be non-const
    // members.
    return FGet(const_cast<TPersistent&>(*Instance));
}

void TPropInfo::SetValue(TPersistent* Instance, const TPropValue& Value) const {
    if (!FSet) throw EPropertyError("Property " + FName + " is read-only");
    FSet(*Instance, Value);
}

bool TPropInfo::ShouldWrite(const TPersistent* Instance) const {
    if (FStored == srNever) return false;
    // A false answer settles it, but a true one still goes on to the comparison with the default
    // below.
    if (FStored == srFunction && !FStoredFn(*Instance)) return false;
    // An event needs both a handler and its name, since the name is what gets streamed. This comes
    // before the srAlways test, so AlwaysStored does not override it.
    if (FKind == tkMethod) return EventAssigned(Instance) && !Instance->EventHandlerName(FName).empty();
    if (FStored == srAlways || FKind == tkClass) return true;
    if (std::holds_alternative<std::monostate>(FDefault)) return true;
    // With a declared default of 100, a value of 100 is left out and 120 is written.
    return GetValue(Instance) != FDefault;
}

bool TPropInfo::EventAssigned(const TPersistent* Instance) const {
    return FAssigned && FAssigned(*Instance);
}

void TPropInfo::SetEvent(TPersistent* Instance, const std::any& Handler) const {
    if (!FBind) throw EPropertyError("Property " + FName + " is not an event");
    FBind(*Instance, Handler);
}

std::string TPropInfo::GetText(const TPersistent* Instance) const {
    // Handled before GetValue, because an event's empty value would make the std::get calls below
    // throw.
    if (FKind == tkMethod) return EventAssigned(Instance) ? Instance->EventHandlerName(FName) : std::string();
    const TPropValue value = GetValue(Instance);
    switch (FKind) {
    case tkInteger: {
        std::string ident;
        const Int64 v = std::get<Int64>(value);
        // A value without a registered identifier falls through to its plain number.
        if (!FIntegerConsts.empty() && IntToIdent(FIntegerConsts, v, ident)) return ident;
        return std::to_string(v);
    }
    case tkInt64:
        return std::to_string(std::get<Int64>(value));
    case tkFloat:
        return FloatToFormText(std::get<double>(value));
    case tkBoolean:
    case tkEnumeration:
        return FEnum->Name(std::get<Int64>(value));
    case tkChar:
        return std::string(1, static_cast<char>(std::get<Int64>(value)));
    case tkString:
        return std::get<std::string>(value);
    case tkSet:
        return SetToText(*FEnum, std::get<TSetBits>(value));
    case tkClass: {
        TObject* o = std::get<TObject*>(value);
        return o ? "(" + o->ClassName() + ")" : std::string();
    }
    case tkComponent: {
        auto* target = dynamic_cast<TComponent*>(std::get<TObject*>(value));
        if (!target) return {};
        auto* self = dynamic_cast<const TComponent*>(Instance);
        const TComponent* root = self ? self->Owner() : nullptr;
        // A target owned by something other than this component's own owner gets its owner's name
        // in front, as in "Owner.Name"; one with the same owner needs only its own name.
        if (target->Owner() && target->Owner() != root && !target->Owner()->Name().empty())
            return target->Owner()->Name() + "." + target->Name();
        return target->Name();
    }
    case tkMethod:
        break;
    }
    return {};
}

void TPropInfo::SetText(TPersistent* Instance, const std::string& Text) const {
    switch (FKind) {
    case tkInteger: {
        Int64 v = 0;
        // Identifiers are tried first and a number is accepted as well, so both forms GetText
        // produces can be read back.
        if (FIntegerConsts.empty() || !IdentToInt(FIntegerConsts, Text, v)) v = ParseNumber<Int64>(Text);
        SetValue(Instance, v);
        return;
    }
    case tkInt64:
        SetValue(Instance, ParseNumber<Int64>(Text));
        return;
    case tkFloat:
        SetValue(Instance, ParseNumber<double>(Text));
        return;
    case tkBoolean:
    case tkEnumeration: {
        const int v = FEnum->Value(Text);
        if (v < 0) InvalidValue();
        SetValue(Instance, Int64(v));
        return;
    }
    case tkChar:
        if (Text.size() != 1) InvalidValue();
        // Goes through unsigned char so that characters above 127 stay positive ordinals, as in
        // the declared default.
        SetValue(Instance, Int64(static_cast<unsigned char>(Text[0])));
        return;
    case tkString:
        SetValue(Instance, Text);
        return;
    case tkSet:
        SetValue(Instance, ParseSet(*FEnum, Text));
        return;
    case tkClass:
        // Sub-objects cannot be set from text. InvalidValue does not return, so control cannot run
        // into the next case.
        InvalidValue();
    case tkComponent: {
        TComponent* target = nullptr;
        // Empty text clears the reference; a name that cannot be found is an error.
        if (!Text.empty()) {
            auto* self = dynamic_cast<TComponent*>(Instance);
            target = FindNestedComponent(self ? self->Owner() : nullptr, Text);
            if (!target) InvalidValue();
        }
        SetValue(Instance, static_cast<TObject*>(target));
        return;
    }
    case tkMethod: {
        if (Text.empty()) {
            // The empty any clears the handler, and the recorded name is emptied with it so that
            // the two agree.
            SetEvent(Instance, {});
            Instance->SetEventHandlerName(FName, "");
            return;
        }
        auto* self = dynamic_cast<TComponent*>(Instance);
        // Handlers are looked up on the component's owner, or on the component itself when it has
        // none, as for a root's own events.
        TComponent* root = self ? (self->Owner() ? self->Owner() : self) : nullptr;
        const TMethodInfo* method = root ? FindPublishedMethod(root->ClassType(), Text) : nullptr;
        // The signatures must match, because FBind casts the std::any to the event's exact
        // function type.
        if (!method || *method->Signature != *FSignature) InvalidValue();
        SetEvent(Instance, method->Bind(root));
        // Records the name as published, since the lookup ignores case and Text may be spelled
        // differently.
        Instance->SetEventHandlerName(FName, method->Name);
        return;
    }
    }
}

// ---- lookup -----------------------------------------------------------------------------------

const TPropInfo* GetPropInfo(TClass Class, const std::string& Name) {
    // The class's own table is searched before its ancestors', so a re-published property hides
    // the inherited record.
    for (TClass c = Class; c; c = c->Parent)
        if (c->Properties)
            for (const auto& p : c->Properties->Properties)
                if (SameText(p->Name(), Name)) return p.get();
    return nullptr;
}

std::vector<const TPropInfo*> GetPropList(TClass Class) {
    std::vector<const TPropInfo*> list;
    ForEachClass(Class, [&](const TPropertyTable& table) {
        for (const auto& p : table.Properties) {
            // With Width and Color in an ancestor, and Width re-published beside a new Flat, the
            // result is the new Width, then Color, then Flat.
            auto same = std::find_if(list.begin(), list.end(),
                                     [&](const TPropInfo* q) { return SameText(q->Name(), p->Name()); });
            if (same != list.end())
                *same = p.get();
            else
                list.push_back(p.get());
        }
    });
    return list;
}

namespace {

// The nearest class's entry of that name in one of the tables' lists.
template <class T>
const T* FindEntry(TClass Class, const std::string& Name, std::vector<T> TPropertyTable::*List) {
    // List selects Methods or Fields, so one walk serves both. The pointer returned points into
    // the table's vector and holds only while no entries are added there.
    for (TClass c = Class; c; c = c->Parent)
        if (c->Properties)
            for (const T& e : c->Properties->*List)
                if (SameText(e.Name, Name)) return &e;
    return nullptr;
}

} // namespace

const TMethodInfo* FindPublishedMethod(TClass Class, const std::string& Name) {
    return FindEntry(Class, Name, &TPropertyTable::Methods);
}

const TFieldInfo* FindPublishedField(TClass Class, const std::string& Name) {
    return FindEntry(Class, Name, &TPropertyTable::Fields);
}

namespace {

const TPropInfo& RequireProp(const TPersistent* Instance, const std::string& Name) {
    // Uses the run-time class, so properties published by a descendant are found through a base
    // pointer.
    const TPropInfo* p = GetPropInfo(Instance->ClassType(), Name);
    if (!p) throw EPropertyError("Property " + Name + " does not exist");
    return *p;
}

} // namespace

std::string GetPropText(const TPersistent* Instance, const std::string& Name) {
    return RequireProp(Instance, Name).GetText(Instance);
}

void SetPropText(TPersistent* Instance, const std::string& Name, const std::string& Text) {
    // An unknown name fails before the text is looked at.
    RequireProp(Instance, Name).SetText(Instance, Text);
}

} // namespace fw

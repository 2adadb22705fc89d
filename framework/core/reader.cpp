/*
 * Builds live components from a parsed form tree, either into a root the caller passes in or into
 * one made from the tree's class name. Control goes down the tree: components get the reader
 * through ReadState, ReadData applies the current object's properties and then creates its
 * children, and ReadPath routes a value to a published property or to DefineProperties. Component
 * references are queued while reading and set once the whole tree exists, after which Loaded runs.
 * FObject, FOwner and FParent hold the position in the tree, FLoaded the components read so far.
 */
#include "framework/core/reader.h"

#include <algorithm>

#include "framework/core/class_registry.h"
#include "framework/core/collection.h"
#include "framework/core/component.h"
#include "framework/core/global_roots.h"
#include "framework/core/properties.h"
#include "framework/core/streams.h"
#include "framework/core/sysutils.h"

#include <limits>

namespace fw {

namespace {

[[noreturn]] void PropValueError() {
    throw EReadError("Invalid property value");
}

bool FloatIdent(const std::string& Ident, double& Value) {
    if (SameText(Ident, "INF"))
        Value = std::numeric_limits<double>::infinity();
    else if (SameText(Ident, "-INF"))
        Value = -std::numeric_limits<double>::infinity();
    else if (SameText(Ident, "NAN"))
        Value = std::numeric_limits<double>::quiet_NaN();
    else
        return false;
    return true;
}

// Integers are accepted for float properties, so a plain 2 reads as 2.0. Identifiers count only if
// FloatIdent knows them; other kinds raise the error.
double FloatOf(const TFormValue& Value) {
    double result = 0;
    if (Value.Kind == fvFloat) return Value.Float;
    if (Value.Kind == fvInteger) return static_cast<double>(Value.Integer);
    if (Value.Kind == fvIdent && FloatIdent(Value.Text, result)) return result;
    PropValueError();
}

// "Font.Color" gives "Font" and "Color". The result has at least one element, even for an empty
// path, so callers may use back() unchecked.
std::vector<std::string> SplitPath(const std::string& Path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = Path.find('.', start);
        // Without a further dot the length is huge, and substr cuts it at the end of the string.
        parts.push_back(Path.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

} // namespace

namespace {

// Hears of every component the read made being freed, so the read never touches a freed one.
class TLoadWatcher : public TComponent {
public:
    explicit TLoadWatcher(std::vector<TComponent*>& Loaded) : TComponent(nullptr), FLoaded(Loaded) {}

protected:
    // The slot is nulled, not erased, so indexes stay valid for loops already running over the
    // list and slot 0 keeps standing for the root.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove)
            std::replace(FLoaded.begin(), FLoaded.end(), AComponent, static_cast<TComponent*>(nullptr));
    }

private:
    std::vector<TComponent*>& FLoaded;
};

} // namespace

TReader::TReader(const TFormObject& Tree, TComponent* AOwner) : FTree(Tree), FOwner(AOwner) {}

TReader::~TReader() {
    // Components that outlive the reader must forget the watcher before it is freed. Nulled slots
    // belong to components already gone.
    for (TComponent* c : FLoaded)
        if (c) FLoadWatcher->RemoveFreeNotification(c);
    if (FLoadWatcher) FLoadWatcher->Free();
}

void TReader::Track(TComponent* Component) {
    if (!FLoadWatcher) FLoadWatcher = new TLoadWatcher(FLoaded);
    FLoaded.push_back(Component);
    FLoadWatcher->FreeNotification(Component);
}

// AOwner from the constructor matters only when Root is null, since it becomes the owner of the
// created root; a root passed in keeps its own owner. Children get their owner from ReadData.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
    const bool created = !Root;
    if (created) {
        TClass rootClass = FindClass(FTree.ClassName);
        if (!rootClass->Factory) throw EReadError("Class " + FTree.ClassName + " is not a component class");
        Root = rootClass->Factory(FOwner);
    }
    FRoot = Root;
    // The root takes slot 0, and the cleanup loop below stops short of it: with three entries it
    // frees slot 2, then slot 1.
    Track(Root);
    try {
        Root->FComponentState += TComponentState{csLoading, csReading};
        if (!FTree.Name.empty()) {
            // A second instance of a designed form is Form1_1: root names stay unique.
            std::string name = FTree.Name;
            // If Form1 is taken, Form1_1 is tried, then Form1_2. A name found to belong to Root
            // itself counts as free, so reading into an already named root keeps its name.
            for (int i = 1; FindGlobalComponent(name) && FindGlobalComponent(name) != Root; ++i)
                name = FTree.Name + "_" + std::to_string(i);
            Root->SetName(name);
        }
        FOwner = Root;
        FParent = Root;
        FObject = &FTree;
        Root->ReadState(this);
        Root->FComponentState.Exclude(csReading);
        // Must come after the whole tree is read, because a property may name a component that
        // appears later in the form, and before Loaded, so that Loaded sees references within the
        // form already set.
        ResolveFixups();
        // Slots are tested one by one at their turn, since a Loaded call may free a component
        // further on.
        for (std::size_t i = 0; i < FLoaded.size(); ++i)
            if (FLoaded[i]) FLoaded[i]->Loaded();
    } catch (...) {
        // The queued references point at components that are about to be freed, so they are taken
        // off the queue first and dropped.
        TakeReadReferences(Root);
        // Undo the read: the components it made go, later ones (possibly owned by earlier ones) first.
        for (std::size_t i = FLoaded.size(); i-- > 1;)
            if (FLoaded[i]) FLoaded[i]->Free();
        if (created && FLoaded[0])
            Root->Free();
        else
            Root->FComponentState -= TComponentState{csLoading, csReading};
        throw;
    }
    // Handles references that found no target inside this root. It runs outside the try block, so
    // an exception here does not undo the finished read.
    ResolvePendingReferences();
    return Root;
}

// Works on whatever FObject points at, so the caller must set FObject before starting ReadState.
// Properties are applied before children exist, which is why references to children have to wait.
void TReader::ReadData(TComponent* Instance) {
    const TFormObject& object = *FObject;
    for (const TFormProperty& p : object.Properties) ReadProperty(Instance, p);
    TComponent* const savedOwner = FOwner;
    TComponent* const savedParent = FParent;
    FParent = Instance->GetChildParent();
    FOwner = Instance->GetChildOwner();
    // A component that names no owner for its children leaves them to the root.
    if (!FOwner) FOwner = FRoot;
    for (const TFormObject& child : object.Children) ReadComponent(child);
    FOwner = savedOwner;
    FParent = savedParent;
}

void TReader::ReadComponent(const TFormObject& Object) {
    TClass componentClass = FindClass(Object.ClassName);
    if (!componentClass->Factory) throw EReadError("Class " + Object.ClassName + " is not a component class");
    TComponent* component = componentClass->Factory(FOwner);
    // Tracked straight after creation, so that a failure in any later step still frees it.
    Track(component);
    component->FComponentState += TComponentState{csLoading, csReading};
    if (!Object.Name.empty()) component->SetName(Object.Name);
    if (component->HasParent()) component->SetParentComponent(FParent);
    // Children are read recursively through the same FObject, so the outer object is put back
    // afterwards.
    const TFormObject* const saved = FObject;
    FObject = &Object;
    component->ReadState(this);
    FObject = saved;
    component->FComponentState.Exclude(csReading);
}

// Adds the component and property to the error text, for example "Error reading Button1.Width:
// Invalid property value". Properties of collection items go through ReadPath directly, so the
// prefix is added only once.
void TReader::ReadProperty(TComponent* Component, const TFormProperty& Property) {
    try {
        ReadPath(Component, Component, Property);
    } catch (Exception& e) {
        e.SetMessage("Error reading " + Component->Name() + "." + Property.Name + ": " + e.Message());
        throw;
    }
}

// For "Font.Color" the loop replaces Instance with the object held by Font, and Color is then set
// on that object. All parts but the last must be class properties with a non-null persistent
// value. A last part that is not published is offered to DefineProperties.
void TReader::ReadPath(TComponent* Component, TPersistent* Instance, const TFormProperty& Property) {
    const std::vector<std::string> parts = SplitPath(Property.Name);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* prop = GetPropInfo(Instance->ClassType(), parts[i]);
        if (!prop || prop->Kind() != tkClass) throw EReadError("Property " + parts[i] + " does not exist");
        Instance = dynamic_cast<TPersistent*>(std::get<TObject*>(prop->GetValue(Instance)));
        if (!Instance) PropValueError();
    }
    if (const TPropInfo* prop = GetPropInfo(Instance->ClassType(), parts.back()))
        ReadPropValue(Component, Instance, *prop, Property.Value, Property.Name);
    else
        ReadDefined(Instance, parts.back(), Property.Value);
}

void TReader::ReadCollection(TComponent* Component, TPersistent* Target, const TFormValue& Value,
                             const std::string& Path) {
    auto* collection = dynamic_cast<TCollection*>(Target);
    if (!collection) PropValueError();
    // Updates stay suspended while items are replaced, and both exits call EndUpdate to keep the
    // pair balanced.
    collection->BeginUpdate();
    try {
        // The form's items replace those already present, such as ones a constructor added.
        collection->Clear();
        for (const TFormItem& item : Value.CollectionItems) {
            TCollectionItem* added = collection->Add();
            for (const TFormProperty& p : item.Properties) ReadPath(Component, added, p);
        }
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

void TReader::ReadPropValue(TComponent* Component, TPersistent* Instance, const TPropInfo& Prop,
                            const TFormValue& Value, const std::string& Path) {
    switch (Prop.Kind()) {
    // Identifiers are accepted only when the property has named constants. The range runs from the
    // lowest signed to the highest unsigned value, so 4294967295 passes and 4294967296 fails.
    case tkInteger: {
        Int64 v = Value.Integer;
        if (Value.Kind == fvIdent) {
            if (Prop.IntegerConsts().empty() || !IdentToInt(Prop.IntegerConsts(), Value.Text, v))
                PropValueError();
        } else if (Value.Kind != fvInteger)
            PropValueError();
        // 32 bits, signed or not.
        if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Cardinal>::max())
            PropValueError();
        Prop.SetValue(Instance, v);
        return;
    }
    case tkInt64:
        if (Value.Kind != fvInteger) PropValueError();
        Prop.SetValue(Instance, Value.Integer);
        return;
    case tkFloat:
        Prop.SetValue(Instance, FloatOf(Value));
        return;
    case tkBoolean:
    case tkEnumeration: {
        // A value that is not an identifier becomes -1 and fails the same test as an unknown name.
        const int v = Value.Kind == fvIdent ? Prop.EnumType()->Value(Value.Text) : -1;
        if (v < 0) PropValueError();
        Prop.SetValue(Instance, Int64(v));
        return;
    }
    case tkChar:
        if (Value.Kind != fvString || Value.Text.size() != 1) PropValueError();
        // Going through unsigned char keeps high bytes positive: byte 0xE9 is stored as 233, not
        // -23.
        Prop.SetValue(Instance, Int64(static_cast<unsigned char>(Value.Text[0])));
        return;
    case tkString:
        if (Value.Kind != fvString) PropValueError();
        Prop.SetValue(Instance, Value.Text);
        return;
    case tkSet: {
        if (Value.Kind != fvSet) PropValueError();
        TSetBits bits;
        for (const std::string& m : Value.Members) {
            const int v = Prop.EnumType()->Value(m);
            if (v < 0) PropValueError();
            bits.set(static_cast<std::size_t>(v));
        }
        Prop.SetValue(Instance, bits);
        return;
    }
    // Only collections are written as a whole; other nested objects are reached through dotted
    // names in ReadPath.
    case tkClass:
        if (Value.Kind != fvCollection) PropValueError();
        ReadCollection(Component, dynamic_cast<TPersistent*>(std::get<TObject*>(Prop.GetValue(Instance))),
                       Value, Path);
        return;
    case tkComponent:
        if (Value.Kind != fvIdent) PropValueError();
        if (SameText(Value.Text, "nil"))
            Prop.SetValue(Instance, static_cast<TObject*>(nullptr));
        else
            AddPendingReference({FRoot, Component, Instance, &Prop, Value.Text, Path, true});
        return;
    case tkMethod: {
        if (Value.Kind != fvIdent) PropValueError();
        if (SameText(Value.Text, "nil")) {
            Prop.SetEvent(Instance, {});
            Instance->SetEventHandlerName(Prop.Name(), "");
            return;
        }
        // Handlers are looked up on the root's class and bound to the root, whichever component
        // owns the event.
        const TMethodInfo* method = FindPublishedMethod(FRoot->ClassType(), Value.Text);
        if (!method) throw EReadError("Method " + Value.Text + " not found in " + FRoot->ClassName());
        // The signature has to match before binding, as the event will later call the method with
        // its own parameters.
        if (*method->Signature != *Prop.EventSignature())
            throw EReadError("Method " + method->Name + " does not match the event's parameters");
        Prop.SetEvent(Instance, method->Bind(FRoot));
        Instance->SetEventHandlerName(Prop.Name(), method->Name);
        return;
    }
    }
}

// DefineProperties announces its properties through DefineProperty or DefineBinaryProperty, and
// the one matching FDefinedName reads the value. FDefinedRead staying false means that none
// matched.
void TReader::ReadDefined(TPersistent* Instance, const std::string& Name, const TFormValue& Value) {
    FDefinedName = &Name;
    FDefinedValue = &Value;
    FDefinedRead = false;
    try {
        Instance->DefineProperties(this);
    } catch (...) {
        FDefinedName = nullptr;
        // The cursors point into a local of DefineProperty that is gone once an exception has left
        // it.
        FCursors.clear();
        throw;
    }
    FDefinedName = nullptr;
    if (!FDefinedRead) throw EReadError("Property " + Name + " does not exist");
}

// Does nothing outside ReadDefined, after a first match, or without a read callback.
void TReader::DefineProperty(const std::string& Name, std::function<void(TReader*)> ReadData,
                             std::function<void(TWriter*)> WriteData, bool HasData) {
    if (!FDefinedName || FDefinedRead || !ReadData || !SameText(Name, *FDefinedName)) return;
    FDefinedRead = true;
    const std::vector<TFormValue> top{*FDefinedValue};
    FCursors = {{&top, 0}};
    ReadData(this);
    // The callback must read exactly one top-level value and close the lists it opened. For a list
    // of two integers, ReadListBegin moves the top index to 1 and pushes a cursor, two reads use
    // it up, and ReadListEnd pops it, leaving one cursor at index 1.
    const bool consumed = FCursors.size() == 1 && FCursors[0].Index == 1;
    FCursors.clear();
    if (!consumed) PropValueError();
}

void TReader::DefineBinaryProperty(const std::string& Name, std::function<void(TStream*)> ReadData,
                                   std::function<void(TStream*)> WriteData, bool HasData) {
    if (!FDefinedName || FDefinedRead || !ReadData || !SameText(Name, *FDefinedName)) return;
    FDefinedRead = true;
    if (FDefinedValue->Kind != fvBinary) PropValueError();
    TStringStream data(FDefinedValue->Text);
    ReadData(&data);
}

// ---- value lists ------------------------------------------------------------------------------

const TFormValue& TReader::NextValue() {
    if (FCursors.empty() || FCursors.back().Index >= FCursors.back().Values->size()) PropValueError();
    TCursor& c = FCursors.back();
    // The reference points into the value list, not into FCursors, so it stays valid when
    // ReadListBegin pushes another cursor.
    return (*c.Values)[c.Index++];
}

void TReader::ReadListBegin() {
    const TFormValue& v = NextValue();
    if (v.Kind != fvList) PropValueError();
    FCursors.push_back({&v.Items, 0});
}

// Also true when there is no cursor, so a loop that reads until the end stops.
bool TReader::EndOfList() {
    return FCursors.empty() || FCursors.back().Index >= FCursors.back().Values->size();
}

void TReader::ReadListEnd() {
    // The bottom cursor belongs to DefineProperty and may not be popped here. Unread items are an
    // error.
    if (FCursors.size() < 2 || !EndOfList()) PropValueError();
    FCursors.pop_back();
}

std::string TReader::ReadString() {
    const TFormValue& v = NextValue();
    if (v.Kind != fvString) PropValueError();
    return v.Text;
}

// Accepts the signed range only, so 4294967295 fails here although a published integer property
// takes it.
Integer TReader::ReadInteger() {
    const Int64 v = ReadInt64();
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) PropValueError();
    return static_cast<Integer>(v);
}

Int64 TReader::ReadInt64() {
    const TFormValue& v = NextValue();
    if (v.Kind != fvInteger) PropValueError();
    return v.Integer;
}

bool TReader::ReadBoolean() {
    const int v = BooleanInfo().Value(ReadIdent());
    if (v < 0) PropValueError();
    return v == 1;
}

double TReader::ReadFloat() {
    return FloatOf(NextValue());
}

std::string TReader::ReadIdent() {
    const TFormValue& v = NextValue();
    if (v.Kind != fvIdent) PropValueError();
    return v.Text;
}

Char TReader::ReadChar() {
    const std::string s = ReadString();
    if (s.size() != 1) PropValueError();
    return s[0];
}

// ---- references -------------------------------------------------------------------------------

void TReader::ResolveFixups() {
    // The references are taken off the queue first, so putting unresolved ones back does not
    // disturb the loop.
    for (TPendingReference& f : TakeReadReferences(FRoot)) {
        TComponent* target = FindNestedComponent(FRoot, f.Target);
        if (!target) {
            // No longer tied to this read, the reference waits for its target to turn up
            // elsewhere.
            f.Reading = false;
            AddPendingReference(std::move(f));
            continue;
        }
        try {
            f.Prop->SetValue(f.Instance, static_cast<TObject*>(target));
        } catch (Exception& e) {
            e.SetMessage("Error reading " + f.Component->Name() + "." + f.Path + ": " + e.Message());
            throw;
        }
    }
}

TComponent* ReadComponentFromText(const std::string& Text, TComponent* Root, TComponent* AOwner) {
    const TFormObject tree = ParseFormText(Text);
    TReader reader(tree, AOwner);
    return reader.ReadRootComponent(Root);
}

// Reads from the current position to the end: at position 10 of 50 bytes, the text is the
// remaining 40.
TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Root, TComponent* AOwner) {
    std::string text(static_cast<std::size_t>(Stream->Size() - Stream->Position()), '\0');
    Stream->ReadBuffer(text.data(), static_cast<Int64>(text.size()));
    return ReadComponentFromText(text, Root, AOwner);
}

} // namespace fw

/*
 * Turns a live component tree into a tree of TFormObject values, which PrintFormText then renders
 * as text. WriteComponent and WriteData reach each other through the component's WriteState, one
 * round per component, so the nesting of calls mirrors the nesting of objects. FObject and
 * FProperties point at the object and property list being filled, and FPrefix holds the current
 * sub-object path, so steps that go deeper have to respect what the outer level still needs.
 * Values from DefineProperty callbacks gather on the FValues stack and join the property list only
 * once they are complete.
 */
#include "framework/core/writer.h"

#include "framework/core/collection.h"
#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/core/streams.h"

namespace fw {

namespace {

TFormValue Scalar(TFormValueKind Kind) {
    TFormValue v;
    v.Kind = Kind;
    return v;
}

TFormValue IdentValue(std::string Text) {
    TFormValue v = Scalar(fvIdent);
    v.Text = std::move(Text);
    return v;
}

TFormValue StringValue(std::string Text) {
    TFormValue v = Scalar(fvString);
    v.Text = std::move(Text);
    return v;
}

TFormValue IntegerValue(Int64 Value) {
    TFormValue v = Scalar(fvInteger);
    v.Integer = Value;
    return v;
}

// Name answers "?" for an ordinal without an identifier. That would be unreadable in the text, so
// the write stops with an error that names the property and the ordinal.
std::string EnumName(const TPropInfo& Prop, Int64 Ordinal) {
    const std::string name = Prop.EnumType()->Name(Ordinal);
    if (name == "?")
        throw EWriteError("Property " + Prop.Name() + " has no identifier for " + std::to_string(Ordinal));
    return name;
}

} // namespace

TFormObject TWriter::WriteRootComponent(TComponent* Root) {
    FRoot = Root;
    TFormObject result;
    WriteComponent(Root, result);
    return result;
}

void TWriter::WriteComponent(TComponent* Component, TFormObject& Object) {
    Object.Name = Component->Name();
    Object.ClassName = Component->ClassName();
    // The outer object is restored on both the normal and the throwing path, because children are
    // written while their parent's WriteData is still running.
    TFormObject* const saved = FObject;
    FObject = &Object;
    Component->FComponentState.Include(csWriting);
    try {
        Component->WriteState(this);
    } catch (...) {
        Component->FComponentState.Exclude(csWriting);
        FObject = saved;
        throw;
    }
    Component->FComponentState.Exclude(csWriting);
    FObject = saved;
}

void TWriter::WriteData(TComponent* Instance) {
    FProperties = &FObject->Properties;
    WriteProperties(Instance, "");
    // Properties come before children: writing a child points FProperties at the child's list, and
    // it is not set back here. The parent is kept in a local for the callback, since FObject
    // changes during each child.
    TFormObject* const object = FObject;
    Instance->GetChildren(
        [this, object](TComponent* Child) {
            object->Children.emplace_back();
            // The reference to the new child holds during the recursion, because the next sibling,
            // which may move the vector's elements, is added only after this call returns.
            WriteComponent(Child, object->Children.back());
        },
        FRoot);
}

void TWriter::WriteProperties(TPersistent* Instance, const std::string& Prefix) {
    for (const TPropInfo* prop : GetPropList(Instance->ClassType())) WriteProperty(Instance, *prop, Prefix);
    // FPrefix is set only now, after the published properties, since their sub-objects run this
    // method too. With Prefix "Font." a defined value named X is stored as "Font.X".
    const std::string saved = FPrefix;
    FPrefix = Prefix;
    Instance->DefineProperties(this);
    FPrefix = saved;
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop, const std::string& Prefix) {
    // A read-only sub-object still goes on, because its own properties may be writable even though
    // the reference to it is not.
    if (Prop.ReadOnly() && Prop.Kind() != tkClass) return;
    if (!Prop.ShouldWrite(Instance)) return;
    const std::string name = Prefix + Prop.Name();
    // Events leave before GetValue and are stored as the handler's name; the tkMethod case at the
    // end of the switch is therefore not reached.
    if (Prop.Kind() == tkMethod) {
        FProperties->push_back({name, IdentValue(Instance->EventHandlerName(Prop.Name()))});
        return;
    }
    const TPropValue value = Prop.GetValue(Instance);
    TFormValue out;
    switch (Prop.Kind()) {
    case tkInteger: {
        std::string ident;
        const Int64 v = std::get<Int64>(value);
        // An integer with a matching named constant is written as that name; without a table or a
        // match the plain number is used.
        out = !Prop.IntegerConsts().empty() && IntToIdent(Prop.IntegerConsts(), v, ident) ? IdentValue(ident)
                                                                                          : IntegerValue(v);
        break;
    }
    case tkInt64:
        out = IntegerValue(std::get<Int64>(value));
        break;
    case tkFloat:
        out = Scalar(fvFloat);
        out.Float = std::get<double>(value);
        break;
    case tkBoolean:
    case tkEnumeration:
        out = IdentValue(EnumName(Prop, std::get<Int64>(value)));
        break;
    case tkChar:
        out = StringValue(std::string(1, static_cast<char>(std::get<Int64>(value))));
        break;
    case tkString:
        out = StringValue(std::get<std::string>(value));
        break;
    case tkSet: {
        out = Scalar(fvSet);
        const TSetBits& bits = std::get<TSetBits>(value);
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (bits.test(i)) out.Members.push_back(EnumName(Prop, static_cast<Int64>(i)));
        break;
    }
    case tkClass: {
        auto* object = dynamic_cast<TPersistent*>(std::get<TObject*>(value));
        if (!object) return;
        auto* collection = dynamic_cast<TCollection*>(object);
        // A sub-object that is no collection adds no entry of its own. Its properties go into the
        // same list under a longer prefix, so Font with a Name inside gives "Font.Name".
        if (!collection) {
            WriteProperties(object, name + ".");
            return;
        }
        out = Scalar(fvCollection);
        std::vector<TFormProperty>* const saved = FProperties;
        for (int i = 0; i < collection->Count(); ++i) {
            out.CollectionItems.emplace_back();
            // Each item fills its own property list, with an empty prefix because names inside an
            // item are relative to it. The old list must be back before the final push_back, or
            // the collection would land in its last item.
            FProperties = &out.CollectionItems.back().Properties;
            WriteProperties(collection->Items(i), "");
        }
        FProperties = saved;
        break;
    }
    case tkComponent: {
        const std::string target = ReferenceName(dynamic_cast<TComponent*>(std::get<TObject*>(value)));
        // A null or unnamed target cannot be referred to by name, so the property is left out.
        if (target.empty()) return;
        out = IdentValue(target);
        break;
    }
    case tkMethod:
        return;
    }
    FProperties->push_back({name, std::move(out)});
}

std::string TWriter::ReferenceName(const TComponent* Component) const {
    if (!Component || Component->Name().empty()) return {};
    if (Component->Owner() == FRoot) return Component->Name();
    // Tested before the owner's name, so a root that itself has a named owner still comes out as
    // "Owner" and not as "Application.Form1" or the like.
    if (Component == FRoot) return "Owner";
    if (Component->Owner() && !Component->Owner()->Name().empty())
        return Component->Owner()->Name() + "." + Component->Name();
    return Component->Name() + ".Owner";
}

// ---- DefineProperties and value lists ---------------------------------------------------------

void TWriter::DefineProperty(const std::string& Name, std::function<void(TReader*)> ReadData,
                             std::function<void(TWriter*)> WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    std::vector<TFormValue> values;
    const std::size_t depth = FValues.size();
    FValues.push_back(&values);
    try {
        WriteData(this);
    } catch (...) {
        // The stack holds the address of the local vector, so it must be cut back to its old depth
        // before that vector goes away.
        FValues.resize(depth);
        throw;
    }
    // One extra entry means every list was closed. A list left open gives more, and one
    // WriteListEnd too many is caught here or in WriteListEnd.
    const bool balanced = FValues.size() == depth + 1;
    FValues.resize(depth);
    if (!balanced || values.size() != 1)
        throw EWriteError("Property " + Name + " must write exactly one value (a list counts as one)");
    WriteDefinedValue(Name, std::move(values.front()));
}

void TWriter::DefineBinaryProperty(const std::string& Name, std::function<void(TStream*)> ReadData,
                                   std::function<void(TStream*)> WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    TStringStream data;
    WriteData(&data);
    TFormValue v = Scalar(fvBinary);
    v.Text = data.DataString();
    WriteDefinedValue(Name, std::move(v));
}

void TWriter::WriteDefinedValue(const std::string& Name, TFormValue Value) {
    FProperties->push_back({FPrefix + Name, std::move(Value)});
}

void TWriter::AddValue(TFormValue Value) {
    if (FValues.empty()) throw EWriteError("Values are written only inside DefineProperty");
    FValues.back()->push_back(std::move(Value));
}

void TWriter::WriteListBegin() {
    AddValue(Scalar(fvList));
    // New values now go into the list just added. Its address stays good because nothing is
    // appended to the enclosing vector until this list is closed.
    FValues.push_back(&FValues.back()->back().Items);
}

void TWriter::WriteListEnd() {
    if (FValues.size() < 2) throw EWriteError("WriteListEnd without WriteListBegin");
    FValues.pop_back();
}

void TWriter::WriteString(const std::string& Value) {
    AddValue(StringValue(Value));
}

void TWriter::WriteInteger(Int64 Value) {
    AddValue(IntegerValue(Value));
}

void TWriter::WriteBoolean(bool Value) {
    AddValue(IdentValue(Value ? "True" : "False"));
}

void TWriter::WriteFloat(double Value) {
    TFormValue v = Scalar(fvFloat);
    v.Float = Value;
    AddValue(std::move(v));
}

void TWriter::WriteIdent(const std::string& Value) {
    AddValue(IdentValue(Value));
}

void TWriter::WriteChar(Char Value) {
    AddValue(StringValue(std::string(1, Value)));
}

std::string WriteComponentToText(TComponent* Root) {
    TWriter writer;
    return PrintFormText(writer.WriteRootComponent(Root));
}

void WriteComponentToStream(TComponent* Root, TStream* Stream) {
    // The text is finished before the stream is touched, so an error while collecting properties
    // leaves the stream as it was.
    const std::string text = WriteComponentToText(Root);
    Stream->WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

} // namespace fw

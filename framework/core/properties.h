// Published-property metadata: what streaming, the designer and the session debugger know of a
// class's properties, declared once per class in one table.
//
// A class declares its published properties, methods and fields in a static Published function
// (public or not); FW_IMPLEMENT_CLASS picks it up. Only the class's own (or re-published) entries go there;
// the ancestors' come from their own tables.
//
//   class TMyPanel : public fw::TComponent {
//       FW_CLASS(TMyPanel, fw::TComponent)
//   public:
//       explicit TMyPanel(fw::TComponent* AOwner);
//       static void Published(fw::TPublisher<TMyPanel>& P);
//       ...
//   };
//
//   void TMyPanel::Published(fw::TPublisher<TMyPanel>& P) {
//       P.Int("Width", &TMyPanel::Width, &TMyPanel::SetWidth, 100);
//       P.Color("Color", &TMyPanel::Color, &TMyPanel::SetColor, clBtnFace);
//       P.Enum("Alignment", &TMyPanel::Alignment, &TMyPanel::SetAlignment, taCenter).AlwaysStored();
//       P.Set("Options", &TMyPanel::Options, &TMyPanel::SetOptions, TPanelOptions{poTitle});
//       P.String("About", &TMyPanel::About, &TMyPanel::SetAbout, "").NeverStored();
//       P.Bool("Flat", &TMyPanel::Flat, &TMyPanel::SetFlat, false).StoredIf(&TMyPanel::IsFlatStored);
//       P.Bool("ShowFirst", fw::Indexed(nbFirst, &TMyPanel::GetButton, &TMyPanel::SetButton), true);
//       P.Object("Font", &TMyPanel::Font, &TMyPanel::SetFont);         // TPersistent, set by Assign
//       P.Component("DataSource", &TMyPanel::DataSource, &TMyPanel::SetDataSource);
//       P.Event("OnClick", &TMyPanel::OnClick);                         // a std::function member
//   }
//   FW_IMPLEMENT_CLASS(TMyPanel)
//
// Accessors are member functions (getter, setter; virtual is fine) or data members, also of a base
// class; pass nullptr as the setter of a read-only property. A published enumeration is declared
// with FW_ENUM, which gives it its member names: FW_ENUM(TAlignment, Byte, {taLeftJustify,
// taRightJustify, taCenter}). A designed root (a form) also publishes the methods its events bind
// to and the fields that the reader points at the components of the same name:
//   P.Method("FormClose", &TMyForm::FormClose);   P.Field("Button1", &TMyForm::Button1);
//
// Stored rules: by default a value is written when it differs from the declared default;
// AlwaysStored writes it always, NeverStored never, StoredIf when the function says so (and the
// value is not the default, unless NoDefault drops the default). The declared default is only the writer's
// rule: the reader leaves an absent property at the value the constructor gave it.
#pragma once

#include "framework/core/component.h"
#include "framework/core/persistent.h"
#include "framework/core/set.h"
#include "framework/core/types.h"

#include <any>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace fw {

// ---- enumeration names -------------------------------------------------------------------------

class TEnumInfo {
public:
    TEnumInfo(std::string TypeName, std::initializer_list<const char*> Names);
    // Names separated by commas in braces, as FW_ENUM spells its members; blanks and a trailing
    // comma are ignored.
    TEnumInfo(std::string TypeName, std::string_view NameList);
    const std::string& TypeName() const { return FTypeName; }
    int Count() const { return static_cast<int>(FNames.size()); }
    // The member's identifier; "?" for an ordinal without one.
    std::string Name(Int64 Ordinal) const;
    // The ordinal of an identifier, compared without case; -1 when there is none.
    int Value(const std::string& Name) const;

private:
    std::string FTypeName;
    std::vector<std::string> FNames;
};

// Declares an enumeration and its name table from one braced list of members, so that the names
// streamed and the ordinals stored cannot drift apart. Members take no explicit values: the ordinal
// is the position.
#define FW_ENUM(Enum, Underlying, ...)                                                                       \
    enum Enum : Underlying __VA_ARGS__;                                                                      \
    inline const ::fw::TEnumInfo& EnumInfo(Enum) {                                                           \
        static const ::fw::TEnumInfo info(#Enum, std::string_view(#__VA_ARGS__));                            \
        return info;                                                                                         \
    }

const TEnumInfo& BooleanInfo();

template <class E> std::string GetEnumName(E Value) {
    return EnumInfo(E{}).Name(static_cast<Int64>(Value));
}
template <class E> int GetEnumValue(const std::string& Name) {
    return EnumInfo(E{}).Value(Name);
}

// ---- identifiers of integer values (colours, cursors) ------------------------------------------

struct TIdentMapEntry {
    Int64 Value;
    const char* Name;
};
// Gives the integers of a type (such as "TColor") their identifiers for streaming and the
// designer; a later registration of the same type adds to the earlier ones.
void RegisterIntegerConsts(const std::string& TypeName, std::vector<TIdentMapEntry> Map);
bool IntToIdent(const std::string& TypeName, Int64 Value, std::string& Ident);
bool IdentToInt(const std::string& TypeName, const std::string& Ident, Int64& Value);

// ---- property records -------------------------------------------------------------------------

enum TTypeKind : Byte {
    tkInteger,
    tkInt64,
    tkFloat,
    tkBoolean,
    tkChar,
    tkString,
    tkEnumeration,
    tkSet,
    tkClass,     // a TPersistent sub-object, streamed as nested properties
    tkComponent, // a reference to a component, resolved after reading
    tkMethod,    // an event
};

using TSetBits = std::bitset<256>;
// Ordinals (integers, Booleans, characters, enumerations) travel as Int64, objects as TObject*.
using TPropValue = std::variant<std::monostate, Int64, double, std::string, TSetBits, TObject*>;

enum TStoredRule : Byte {
    srDefault, // written when the value differs from the declared default
    srAlways,
    srNever,
    srFunction,
};

class TPropInfo {
public:
    const std::string& Name() const { return FName; }
    TTypeKind Kind() const { return FKind; }
    const TEnumInfo* EnumType() const { return FEnum; }
    // The class of sub-objects and referenced components.
    TClass PropClass() const { return FClass ? FClass() : nullptr; }
    // The identifier map of an integer property ("TColor"), or empty.
    const std::string& IntegerConsts() const { return FIntegerConsts; }
    bool ReadOnly() const { return !FSet && FKind != tkMethod; }
    const TPropValue& Default() const { return FDefault; }
    TStoredRule StoredRule() const { return FStored; }

    TPropValue GetValue(const TPersistent* Instance) const;
    void SetValue(TPersistent* Instance, const TPropValue& Value) const;
    // What the writer asks: does the stored rule and the default call for writing the value?
    bool ShouldWrite(const TPersistent* Instance) const;

    // Events: the handler's signature, whether one is assigned, and binding one (an empty
    // std::any clears it). Handler names live with the instance (TPersistent::EventHandlerName).
    const std::type_info* EventSignature() const { return FSignature; }
    bool EventAssigned(const TPersistent* Instance) const;
    void SetEvent(TPersistent* Instance, const std::any& Handler) const;

    // The value as a person reads and types it (designer, debugger): numbers, identifiers, raw
    // strings, "[a,b]" for sets, component names, handler names.
    std::string GetText(const TPersistent* Instance) const;
    void SetText(TPersistent* Instance, const std::string& Text) const;

private:
    template <class C> friend class TPublisher;
    template <class C> friend class TPropertyRef;

    std::string FName;
    TTypeKind FKind = tkInteger;
    const TEnumInfo* FEnum = nullptr;
    TClass (*FClass)() = nullptr;
    std::string FIntegerConsts;
    TPropValue FDefault;
    TStoredRule FStored = srDefault;
    std::function<bool(const TPersistent&)> FStoredFn;
    std::function<TPropValue(TPersistent&)> FGet;
    std::function<void(TPersistent&, const TPropValue&)> FSet;
    const std::type_info* FSignature = nullptr;
    std::function<bool(const TPersistent&)> FAssigned;
    std::function<void(TPersistent&, const std::any&)> FBind;
};

// A published method: makes the handler for an event of its signature, bound to a root.
struct TMethodInfo {
    std::string Name;
    const std::type_info* Signature;
    std::function<std::any(TObject* Root)> Bind;
};

// A published field of component type: the reader (and renaming) point it at the owned
// component of the same name.
struct TFieldInfo {
    std::string Name;
    std::function<void(TObject* Owner, TComponent* Value)> Bind;
};

class TPropertyTable {
public:
    std::vector<std::unique_ptr<TPropInfo>> Properties;
    std::vector<TMethodInfo> Methods;
    std::vector<TFieldInfo> Fields;
};

// ---- lookup -----------------------------------------------------------------------------------

// By name, without case, through the class and its ancestors; nullptr when there is none.
const TPropInfo* GetPropInfo(TClass Class, const std::string& Name);
// Every published property in declaration order, ancestors first; a re-published property keeps
// its ancestor's place.
std::vector<const TPropInfo*> GetPropList(TClass Class);
const TMethodInfo* FindPublishedMethod(TClass Class, const std::string& Name);
const TFieldInfo* FindPublishedField(TClass Class, const std::string& Name);

// Text access by property name; an unknown name raises EPropertyError.
std::string GetPropText(const TPersistent* Instance, const std::string& Name);
void SetPropText(TPersistent* Instance, const std::string& Name, const std::string& Text);

// ---- declaring --------------------------------------------------------------------------------

// One accessor pair shared by several properties: Getter(Index) and Setter(Index, Value).
template <class G, class S> struct TIndexed {
    int Index;
    G Get;
    S Set;
};
template <class G, class S> TIndexed<G, S> Indexed(int Index, G Get, S Set) {
    return {Index, Get, Set};
}

namespace detail {

template <class S> struct TSetterArg;
template <class B, class R, class A> struct TSetterArg<R (B::*)(A)> { using Type = std::decay_t<A>; };
template <class B, class T>
requires(!std::is_function_v<T>) struct TSetterArg<T B::*> {
    using Type = T;
};
template <class S> struct TIndexedArgs;
template <class B, class R, class I, class A> struct TIndexedArgs<R (B::*)(I, A)> {
    using Index = I;
    using Value = std::decay_t<A>;
};

template <class C, class G> decltype(auto) Read(C& Instance, G Get) {
    return std::invoke(Get, Instance);
}

template <class C, class S, class V> void Write(C& Instance, S Set, V&& Value) {
    if constexpr (std::is_member_object_pointer_v<S>)
        Instance.*Set = std::forward<V>(Value);
    else
        std::invoke(Set, Instance, std::forward<V>(Value));
}

template <class C> C& Self(TPersistent& Instance) {
    return static_cast<C&>(Instance);
}
template <class C> const C& Self(const TPersistent& Instance) {
    return static_cast<const C&>(Instance);
}

} // namespace detail

template <class C> class TPropertyRef {
public:
    explicit TPropertyRef(TPropInfo& Info) : FInfo(Info) {}
    TPropertyRef& AlwaysStored() {
        FInfo.FStored = srAlways;
        return *this;
    }
    TPropertyRef& NeverStored() {
        FInfo.FStored = srNever;
        return *this;
    }
    // No declared default: the value is written whenever its stored rule allows.
    TPropertyRef& NoDefault() {
        FInfo.FDefault = std::monostate();
        return *this;
    }
    template <class F> TPropertyRef& StoredIf(F Stored) {
        FInfo.FStored = srFunction;
        FInfo.FStoredFn = [Stored](const TPersistent& i) {
            return std::invoke(Stored, const_cast<C&>(detail::Self<C>(i)));
        };
        return *this;
    }
    // Streams the integer as an identifier of the map registered under TypeName, when it has one.
    TPropertyRef& IntegerConsts(const char* TypeName) {
        FInfo.FIntegerConsts = TypeName;
        return *this;
    }

private:
    TPropInfo& FInfo;
};

template <class C> class TPublisher {
public:
    explicit TPublisher(TPropertyTable& Table) : FTable(Table) {}

    template <class G, class S> TPropertyRef<C> Int(const char* Name, G Get, S Set, ::fw::Int64 Default) {
        return Ordinal(Name, tkInteger, Get, Set, Default);
    }
    template <class G, class S> TPropertyRef<C> Int64(const char* Name, G Get, S Set, ::fw::Int64 Default) {
        return Ordinal(Name, tkInt64, Get, Set, Default);
    }
    // A TColor (framework/graphics/colors.h), streamed with the colour identifiers.
    template <class G, class S> TPropertyRef<C> Color(const char* Name, G Get, S Set, std::int32_t Default) {
        return Ordinal(Name, tkInteger, Get, Set, Default).IntegerConsts("TColor");
    }
    template <class G, class S> TPropertyRef<C> Bool(const char* Name, G Get, S Set, bool Default) {
        TPropertyRef<C> ref = Ordinal(Name, tkBoolean, Get, Set, Default ? 1 : 0);
        Last().FEnum = &BooleanInfo();
        return ref;
    }
    template <class G, class S> TPropertyRef<C> Char(const char* Name, G Get, S Set, ::fw::Char Default) {
        TPropInfo& p = Add(Name, tkChar);
        p.FDefault = static_cast<::fw::Int64>(static_cast<unsigned char>(Default));
        Access(
            p, Get, Set, [](auto v) { return static_cast<::fw::Int64>(static_cast<unsigned char>(v)); },
            []<class A>(const TPropValue& v) { return static_cast<A>(std::get<::fw::Int64>(v)); });
        return TPropertyRef<C>(p);
    }
    template <class G, class S, class E>
    requires std::is_enum_v<E> TPropertyRef<C> Enum(const char* Name, G Get, S Set, E Default) {
        TPropertyRef<C> ref = Ordinal(Name, tkEnumeration, Get, Set, static_cast<::fw::Int64>(Default));
        Last().FEnum = &EnumInfo(E{});
        return ref;
    }
    template <class G, class S> TPropertyRef<C> Float(const char* Name, G Get, S Set, double Default) {
        TPropInfo& p = Add(Name, tkFloat);
        p.FDefault = Default;
        Access(
            p, Get, Set, [](auto v) { return static_cast<double>(v); },
            []<class A>(const TPropValue& v) { return static_cast<A>(std::get<double>(v)); });
        return TPropertyRef<C>(p);
    }
    template <class G, class S> TPropertyRef<C> String(const char* Name, G Get, S Set, const char* Default) {
        TPropInfo& p = Add(Name, tkString);
        p.FDefault = std::string(Default);
        Access(
            p, Get, Set, [](const auto& v) { return std::string(v); },
            []<class A>(const TPropValue& v) { return A(std::get<std::string>(v)); });
        return TPropertyRef<C>(p);
    }
    template <class G, class S, class E>
    TPropertyRef<C> Set(const char* Name, G Get, S Set_, TSet<E> Default) {
        TPropInfo& p = Add(Name, tkSet);
        p.FEnum = &EnumInfo(E{});
        p.FDefault = Default.Bits();
        Access(
            p, Get, Set_, [](const auto& v) { return v.Bits(); },
            []<class A>(const TPropValue& v) { return A::FromBits(std::get<TSetBits>(v)); });
        return TPropertyRef<C>(p);
    }
    // A TPersistent sub-object: the getter answers the object; the setter (nullptr for none)
    // copies a given one by Assign.
    template <class G, class S> TPropertyRef<C> Object(const char* Name, G Get, S Set) {
        using T = std::remove_pointer_t<std::decay_t<decltype(detail::Read(std::declval<C&>(), Get))>>;
        return Reference<T>(Name, tkClass, Get, Set);
    }
    template <class G, class S> TPropertyRef<C> Component(const char* Name, G Get, S Set) {
        using T = std::remove_pointer_t<std::decay_t<decltype(detail::Read(std::declval<C&>(), Get))>>;
        return Reference<T>(Name, tkComponent, Get, Set);
    }
    template <class F, class B> TPropertyRef<C> Event(const char* Name, std::function<F> B::*Field) {
        TPropInfo& p = Add(Name, tkMethod);
        p.FSignature = &typeid(F);
        p.FAssigned = [Field](const TPersistent& i) { return static_cast<bool>(detail::Self<C>(i).*Field); };
        p.FBind = [Field](TPersistent& i, const std::any& h) {
            detail::Self<C>(i).*Field =
                h.has_value() ? std::any_cast<std::function<F>>(h) : std::function<F>();
        };
        return TPropertyRef<C>(p);
    }
    template <class B, class R, class... A> void Method(const char* Name, R (B::*Handler)(A...)) {
        FTable.Methods.push_back({Name, &typeid(R(A...)), [Handler](TObject* Root) {
                                      B* root = dynamic_cast<B*>(Root);
                                      return std::any(std::function<R(A...)>([root, Handler](A... Args) {
                                          return (root->*Handler)(std::forward<A>(Args)...);
                                      }));
                                  }});
    }
    template <class T, class B> void Field(const char* Name, T* B::*Member) {
        FTable.Fields.push_back({Name, [Member, Name](TObject* Owner, TComponent* Value) {
                                     T* typed = dynamic_cast<T*>(Value);
                                     if (Value && !typed)
                                         throw EComponentError(std::string("Field ") + Name +
                                                               " cannot hold a " + Value->ClassName());
                                     static_cast<C*>(Owner)->*Member = typed;
                                 }});
    }

private:
    TPropInfo& Add(const char* Name, TTypeKind Kind) {
        FTable.Properties.push_back(std::make_unique<TPropInfo>());
        TPropInfo& p = *FTable.Properties.back();
        p.FName = Name;
        p.FKind = Kind;
        return p;
    }
    TPropInfo& Last() { return *FTable.Properties.back(); }

    template <class G, class S>
    TPropertyRef<C> Ordinal(const char* Name, TTypeKind Kind, G Get, S Set, ::fw::Int64 Default) {
        TPropInfo& p = Add(Name, Kind);
        p.FDefault = Default;
        Access(
            p, Get, Set, [](auto v) { return static_cast<::fw::Int64>(v); },
            []<class A>(const TPropValue& v) { return static_cast<A>(std::get<::fw::Int64>(v)); });
        return TPropertyRef<C>(p);
    }

    template <class T, class G, class S>
    TPropertyRef<C> Reference(const char* Name, TTypeKind Kind, G Get, S Set) {
        TPropInfo& p = Add(Name, Kind);
        p.FClass = &T::StaticClass;
        p.FDefault = static_cast<TObject*>(nullptr);
        Access(
            p, Get, Set, [](T* v) { return static_cast<TObject*>(v); },
            []<class A>(const TPropValue& v) {
                TObject* o = std::get<TObject*>(v);
                auto* typed = dynamic_cast<std::remove_pointer_t<A>*>(o);
                if (o && !typed) throw EInvalidCast("Invalid class typecast");
                return typed;
            });
        return TPropertyRef<C>(p);
    }

    // Plain accessors: Get() and Set(Value), member functions or data members.
    template <class G, class S, class To, class From>
    void Access(TPropInfo& p, G Get, S Set, To to, From from) {
        p.FGet = [Get, to](TPersistent& i) { return TPropValue(to(detail::Read(detail::Self<C>(i), Get))); };
        if constexpr (!std::is_null_pointer_v<S>) {
            using A = typename detail::TSetterArg<S>::Type;
            p.FSet = [Set, from](TPersistent& i, const TPropValue& v) {
                detail::Write(detail::Self<C>(i), Set, from.template operator()<A>(v));
            };
        }
    }
    // Indexed accessors: Get(Index) and Set(Index, Value).
    template <class G, class S, class To, class From>
    void Access(TPropInfo& p, TIndexed<G, S> Acc, std::nullptr_t, To to, From from) {
        using Args = detail::TIndexedArgs<S>;
        using I = typename Args::Index;
        const I index = static_cast<I>(Acc.Index);
        p.FGet = [g = Acc.Get, index, to](TPersistent& i) {
            return TPropValue(to(std::invoke(g, detail::Self<C>(i), index)));
        };
        p.FSet = [s = Acc.Set, index, from](TPersistent& i, const TPropValue& v) {
            std::invoke(s, detail::Self<C>(i), index, from.template operator()<typename Args::Value>(v));
        };
    }

    TPropertyTable& FTable;

public:
    // Indexed forms, one accessor pair for several properties:
    //   P.Bool("ShowFirst", fw::Indexed(nbFirst, &C::GetButton, &C::SetButton), true).
    template <class G, class S>
    TPropertyRef<C> Int(const char* Name, TIndexed<G, S> Acc, ::fw::Int64 Default) {
        return Int(Name, Acc, nullptr, Default);
    }
    template <class G, class S>
    TPropertyRef<C> Color(const char* Name, TIndexed<G, S> Acc, std::int32_t Default) {
        return Color(Name, Acc, nullptr, Default);
    }
    template <class G, class S> TPropertyRef<C> Bool(const char* Name, TIndexed<G, S> Acc, bool Default) {
        return Bool(Name, Acc, nullptr, Default);
    }
    template <class G, class S, class E>
    requires std::is_enum_v<E> TPropertyRef<C> Enum(const char* Name, TIndexed<G, S> Acc, E Default) {
        return Enum(Name, Acc, nullptr, Default);
    }
    template <class G, class S> TPropertyRef<C> Float(const char* Name, TIndexed<G, S> Acc, double Default) {
        return Float(Name, Acc, nullptr, Default);
    }
    template <class G, class S>
    TPropertyRef<C> String(const char* Name, TIndexed<G, S> Acc, const char* Default) {
        return String(Name, Acc, nullptr, Default);
    }
};

} // namespace fw

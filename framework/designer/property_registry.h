// Which editor a published property gets. RegisterPropertyEditor names a property type, a
// component class (or nullptr for any) and a property name (or "" for any). Among the
// registrations that apply to a property, the one naming the property wins over one that does
// not; then the one for the nearer component class (any class counts as the furthest); then the
// one for the nearer type (a class over its ancestors, a named enumeration or set over every
// property of its kind); among equals the later registration. A property no registration applies
// to gets the standard editor of its kind (framework/designer/standard_editors.h).
#pragma once

#include "framework/core/object.h"
#include "framework/core/properties.h"
#include "framework/designer/property_editor.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace fw {

// The type a property editor is registered for.
class TPropertyType {
public:
    // Every property of a kind: tkString, tkInteger, tkFloat, tkMethod...
    static TPropertyType OfKind(TTypeKind Kind);
    // Properties of one enumeration (tkEnumeration) or of sets of it (tkSet).
    static TPropertyType OfEnum(TTypeKind Kind, const TEnumInfo& Info);
    // Sub-object and component-reference properties of Class or a class descending from it.
    static TPropertyType OfClass(TClass Class);
    // The type of a C++ property type: an enumeration, a TSet, a framework class, a string, bool,
    // an integer or a floating-point type.
    template <class T> static TPropertyType Of();

    // -1 when the registration does not apply to Prop; otherwise how closely it does (higher is
    // nearer).
    int Closeness(const TPropInfo& Prop) const;

private:
    TTypeKind FKind = tkInteger;
    bool FAnyOfKind = true;
    const TEnumInfo* FEnum = nullptr;
    TClass FClass = nullptr;
};

using TPropertyEditorClass = std::function<std::unique_ptr<TPropertyEditor>(
    TFormDesigner* Designer, const TPropInfo* Prop, const TPersistentList& Components)>;

// The editor class E (constructed from the designer, the property and the selected objects).
template <class E> TPropertyEditorClass PropertyEditorClass() {
    return [](TFormDesigner* Designer, const TPropInfo* Prop, const TPersistentList& Components) {
        return std::unique_ptr<TPropertyEditor>(std::make_unique<E>(Designer, Prop, Components));
    };
}

void RegisterPropertyEditor(TPropertyType PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass);

// The editor of Prop for the objects of Components, all of one class.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TFormDesigner* Designer, const TPropInfo* Prop,
                                                   const TPersistentList& Components);

// The editors of the published properties the objects of Components share, in the first one's
// order. With several objects only properties every one publishes, and only editors that show
// with a multiple selection (paMultiSelect).
std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(const TPersistentList& Components,
                                                                     TFormDesigner* Designer);

// ---- TPropertyType::Of --------------------------------------------------------------------------

namespace detail {
template <class T> struct TIsSet : std::false_type {};
template <class E> struct TIsSet<TSet<E>> : std::true_type { using Enum = E; };
} // namespace detail

template <class T> TPropertyType TPropertyType::Of() {
    if constexpr (std::is_enum_v<T>)
        return OfEnum(tkEnumeration, EnumInfo(T{}));
    else if constexpr (detail::TIsSet<T>::value)
        return OfEnum(tkSet, EnumInfo(typename detail::TIsSet<T>::Enum{}));
    else if constexpr (std::is_base_of_v<TObject, T>)
        return OfClass(T::StaticClass());
    else if constexpr (std::is_same_v<T, String>)
        return OfKind(tkString);
    else if constexpr (std::is_same_v<T, bool>)
        return OfKind(tkBoolean);
    else if constexpr (std::is_same_v<T, Char>)
        return OfKind(tkChar);
    else if constexpr (std::is_same_v<T, ::fw::Int64>)
        return OfKind(tkInt64);
    else if constexpr (std::is_integral_v<T>)
        return OfKind(tkInteger);
    else {
        static_assert(std::is_floating_point_v<T>, "no published property has this type");
        return OfKind(tkFloat);
    }
}

} // namespace fw

// FW_IMPLEMENT_CLASS(Self): defines Self::StaticClass(), the class record of a class declared with
// FW_CLASS. Include it in the class's .cpp only.
#pragma once

#include "framework/core/object.h"
#include "framework/core/properties.h"

#include <concepts>
#include <type_traits>

namespace fw::detail {

template <class Self> TComponent* Construct(TComponent* AOwner) {
    return new Self(AOwner);
}

template <class Self> TCollectionItem* ConstructItem(TCollection* ACollection) {
    return new Self(ACollection);
}

// Reaches a class's Published function wherever in the class it is declared (FW_CLASS makes this
// a friend).
struct TClassAccess {
    // True when Self declares its own Published(TPublisher<Self>&), not only inherits one.
    template <class Self> static constexpr bool DeclaresPublished = requires {
        { &Self::Published } -> std::same_as<void (*)(TPublisher<Self>&)>;
    };
    template <class Self> static void Publish(TPublisher<Self>& P) { Self::Published(P); }
};

template <class Self> TClassInfo MakeClassInfo(const char* Name) {
    TClassInfo info;
    info.Name = Name;
    info.Parent = Self::inherited::StaticClass();
    if constexpr (!std::is_abstract_v<Self> && requires(TComponent * o) { new Self(o); } &&
                  std::is_base_of_v<TComponent, Self>)
        info.Factory = &Construct<Self>;
    if constexpr (!std::is_abstract_v<Self> && requires(TCollection * c) { new Self(c); } &&
                  std::is_base_of_v<TCollectionItem, Self>)
        info.ItemFactory = &ConstructItem<Self>;
    if constexpr (TClassAccess::DeclaresPublished<Self>) {
        static TPropertyTable table;
        TPublisher<Self> publisher(table);
        TClassAccess::Publish(publisher);
        info.Properties = &table;
    }
    return info;
}

} // namespace fw::detail

#define FW_IMPLEMENT_CLASS(Self)                                                                             \
    ::fw::TClass Self::StaticClass() {                                                                       \
        static const ::fw::TClassInfo info = ::fw::detail::MakeClassInfo<Self>(#Self);                       \
        return &info;                                                                                        \
    }

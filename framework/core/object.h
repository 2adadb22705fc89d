// The root of the framework's object model: class identity (name, parent, run-time class tests and
// checked casts), the class record that the registry, streaming and the designer read, and the
// two-step end of life (the virtual Destroy() chain with the object whole, then deletion).
//
// A class declares itself with FW_CLASS(Self, Base) at the top of its body and defines its class
// record with FW_IMPLEMENT_CLASS(Self) in its .cpp (framework/core/class_impl.h).
#pragma once

#include "framework/core/exceptions.h"

#include <string>
#include <type_traits>

namespace fw {

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;
class TPropertyTable;
struct TClassInfo;
using TClass = const TClassInfo*;
namespace detail {
struct TClassAccess;
}

// What the framework knows of a class. Filled once, at first use of Self::StaticClass().
struct TClassInfo {
    const char* Name = "";
    TClass Parent = nullptr;
    // The virtual constructor: set for every concrete component class.
    TComponent* (*Factory)(TComponent* AOwner) = nullptr;
    // The virtual constructor of collection items: set for every concrete TCollectionItem class.
    TCollectionItem* (*ItemFactory)(TCollection* ACollection) = nullptr;
    // The class's own published properties, without those of its ancestors (framework/core/properties.h).
    const TPropertyTable* Properties = nullptr;

    bool InheritsFrom(TClass Ancestor) const {
        for (TClass c = this; c; c = c->Parent)
            if (c == Ancestor) return true;
        return false;
    }
};

#define FW_CLASS(Self, Base)                                                                                 \
    friend struct ::fw::detail::TClassAccess;                                                                \
                                                                                                             \
public:                                                                                                      \
    using inherited = Base;                                                                                  \
    static ::fw::TClass StaticClass();                                                                       \
    ::fw::TClass ClassType() const override {                                                                \
        return Self::StaticClass();                                                                          \
    }                                                                                                        \
                                                                                                             \
private:

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    std::string ClassName() const { return ClassType()->Name; }
    TClass ClassParent() const { return ClassType()->Parent; }
    bool InheritsFrom(TClass Ancestor) const { return ClassType()->InheritsFrom(Ancestor); }

    // Runs the Destroy() chain while the object is whole, then deletes it.
    void Free();
    // Tear-down that needs the whole object (virtual calls reach overrides). Each override does
    // its own work and calls inherited::Destroy() last.
    virtual void Destroy() {}
};

// Frees and clears; freeing nothing does nothing.
template <class T> void FreeAndNil(T*& Object) {
    T* o = Object;
    Object = nullptr;
    if (o) o->Free();
}

// The framework's "is": true when Object is a T (or descends from one).
template <class T> bool Is(const TObject* Object) {
    return dynamic_cast<const T*>(Object) != nullptr;
}

// The framework's checked "as": nullptr passes through, a wrong class raises EInvalidCast.
template <class T> T* As(TObject* Object) {
    if (!Object) return nullptr;
    if (auto* t = dynamic_cast<T*>(Object)) return t;
    throw EInvalidCast("Invalid class typecast");
}

} // namespace fw

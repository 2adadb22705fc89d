/*
 * Keeps the registered classes in a vector, in order of registration, and finds them by a linear
 * search on their names without regard to case. Each access to the vector holds the one mutex.
 * That mutex is not recursive, so the functions that call one another take it only in the inner
 * call.
 */
#include "framework/core/class_registry.h"

#include "framework/core/sysutils.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fw {

namespace {

struct TRegistry {
    std::mutex Lock;
    std::vector<TClass> Classes;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

} // namespace

void RegisterClass(TClass Class) {
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    for (TClass c : r.Classes) {
        // Registering the same class again does nothing. This test must precede the name test,
        // which would otherwise reject the class for matching itself.
        if (c == Class) return;
        if (SameText(Class->Name, c->Name))
            throw EFilerError(std::string("A class named ") + Class->Name + " already exists");
    }
    r.Classes.push_back(Class);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
    // The lock is taken for each class separately, so when a name clashes, the classes before it
    // in the list stay registered.
    for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass Class) {
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    std::erase(r.Classes, Class);
}

TClass GetClass(const std::string& ClassName) {
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    for (TClass c : r.Classes)
        if (SameText(ClassName, c->Name)) return c;
    return nullptr;
}

TClass FindClass(const std::string& ClassName) {
    if (TClass c = GetClass(ClassName)) return c;
    throw EClassNotFound("Class " + ClassName + " not found");
}

std::vector<TClass> GetRegisteredClasses() {
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // The caller gets a copy and can walk it without the lock while others register.
    return r.Classes;
}

} // namespace fw

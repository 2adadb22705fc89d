/*
 * Keeps two process-wide lists under one lock: the joined roots and the references still waiting
 * for a target. Entries marked Reading are left alone until TakeReadReferences hands them to their
 * reader; the others wait for ResolvePendingReferences, which also runs whenever a new root joins.
 * Both lists hold plain pointers, so an object going away has to be taken out through
 * RemoveGlobalRoot and RemovePendingReferences.
 */
#include "framework/core/global_roots.h"

#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/core/sysutils.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fw {

namespace {

// Objects are freed on any thread, and a setter run while resolving may free objects in turn.
std::recursive_mutex& Lock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

// Never destroyed: objects freed during static destruction still unregister here.
std::vector<TComponent*>& Roots() {
    static auto* roots = new std::vector<TComponent*>;
    return *roots;
}

std::vector<TPendingReference>& Pending() {
    static auto* pending = new std::vector<TPendingReference>;
    return *pending;
}

} // namespace

void AddGlobalRoot(TComponent* Root) {
    std::lock_guard guard(Lock());
    auto& roots = Roots();
    if (std::find(roots.begin(), roots.end(), Root) != roots.end()) return;
    roots.push_back(Root);
    // Runs after the push so that references naming this root can find it. The lock is recursive,
    // so taking it again does not block.
    ResolvePendingReferences();
}

void RemoveGlobalRoot(TComponent* Root) {
    std::lock_guard guard(Lock());
    std::erase(Roots(), Root);
}

TComponent* FindGlobalComponent(const std::string& Name) {
    std::lock_guard guard(Lock());
    for (TComponent* root : Roots())
        if (SameText(root->Name(), Name)) return root;
    return nullptr;
}

// In "Form2.DataSource1" the first step finds "Form2" (dot at 5, next start 6) and the second asks
// it for "DataSource1"; start is then 18, past the length of 17. "Owner" as a later step leaves
// current unchanged.
TComponent* FindNestedComponent(TComponent* Root, const std::string& NamePath) {
    TComponent* current = nullptr;
    std::size_t start = 0;
    bool first = true;
    while (start <= NamePath.size()) {
        std::size_t dot = NamePath.find('.', start);
        if (dot == std::string::npos) dot = NamePath.size();
        const std::string name = NamePath.substr(start, dot - start);
        if (SameText(name, "Owner")) {
            if (first) current = Root;
        } else if (first) {
            current = Root ? Root->FindComponent(name) : nullptr;
            if (!current) current = FindGlobalComponent(name);
        } else
            current = current->FindComponent(name);
        if (!current) return nullptr;
        first = false;
        start = dot + 1;
    }
    return current;
}

void AddPendingReference(TPendingReference Reference) {
    std::lock_guard guard(Lock());
    Pending().push_back(std::move(Reference));
}

// Entries of other roots, and those not marked Reading, stay in the list in their order.
std::vector<TPendingReference> TakeReadReferences(TComponent* Root) {
    std::lock_guard guard(Lock());
    std::vector<TPendingReference> taken;
    auto& pending = Pending();
    for (auto it = pending.begin(); it != pending.end();)
        if (it->Reading && it->Root == Root) {
            taken.push_back(std::move(*it));
            it = pending.erase(it);
        } else
            ++it;
    return taken;
}

void ResolvePendingReferences() {
    std::lock_guard guard(Lock());
    auto& pending = Pending();
    for (std::size_t i = 0; i < pending.size();) {
        TComponent* target =
            pending[i].Reading ? nullptr : FindNestedComponent(pending[i].Root, pending[i].Target);
        if (!target) {
            ++i;
            continue;
        }
        // Copied and erased before the setter runs, because the setter may change the list and
        // leave an element reference dangling. The index stays, as the next entry has moved into
        // this slot.
        const TPendingReference reference = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        reference.Prop->SetValue(reference.Instance, static_cast<TObject*>(target));
    }
}

void RemovePendingReferences(const TPersistent* Object) {
    std::lock_guard guard(Lock());
    std::erase_if(Pending(), [&](const TPendingReference& r) {
        return r.Instance == Object || r.Component == Object || r.Root == Object;
    });
}

} // namespace fw

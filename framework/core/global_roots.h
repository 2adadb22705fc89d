// The roots that component references of other streams can reach by name ("Form2.DataSource1"):
// forms and data modules join when created and leave when freed. A reference to a root that is
// not there yet stays pending and is resolved when that root joins.
#pragma once

#include <string>

namespace fw {

class TComponent;
class TPersistent;
class TPropInfo;

void AddGlobalRoot(TComponent* Root);
void RemoveGlobalRoot(TComponent* Root);
// The joined root of that name, compared without case; nullptr when none.
TComponent* FindGlobalComponent(const std::string& Name);
// Resolves a dotted name relative to Root: "Button1" (owned by Root), "Owner" (Root itself),
// "Form2.DataSource1" (through the joined roots). nullptr when any step is missing.
TComponent* FindNestedComponent(TComponent* Root, const std::string& NamePath);

// A component reference read from a stream whose target could not be found yet.
struct TPendingReference {
    TComponent* Root;      // names are relative to it
    TComponent* Component; // the component whose property path reached Instance
    TPersistent* Instance;
    const TPropInfo* Prop;
    std::string Target;
};
void AddPendingReference(TPendingReference Reference);
// Sets every pending reference whose target can be found now.
void ResolvePendingReferences();
// Forgets the references of a component (or of the stream it is root of) that is going away.
void RemovePendingReferences(TComponent* Component);

} // namespace fw

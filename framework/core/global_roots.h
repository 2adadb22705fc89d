// The roots that component references of other streams can reach by name ("Form2.DataSource1"):
// forms and data modules join when created and leave when freed. A reference to a root that is
// not there yet stays pending and is resolved when that root joins.
#pragma once

#include <string>
#include <vector>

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

// A component reference read from a stream whose target is not set yet: while its stream is
// being read (Reading), or later when the target's root has not joined yet.
struct TPendingReference {
    TComponent* Root;      // names are relative to it
    TComponent* Component; // the component whose property path reached Instance
    TPersistent* Instance;
    const TPropInfo* Prop;
    std::string Target;
    std::string Path; // of the property, for error messages
    bool Reading;
};
void AddPendingReference(TPendingReference Reference);
// Hands the references recorded while reading Root over to the reader that resolves them.
std::vector<TPendingReference> TakeReadReferences(TComponent* Root);
// Sets every pending reference (not being read) whose target can be found now.
void ResolvePendingReferences();
// Forgets the references that involve an object going away: as holder, component or root.
void RemovePendingReferences(const TPersistent* Object);

} // namespace fw

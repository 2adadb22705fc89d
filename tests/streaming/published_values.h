// Published values read and written generically, through the class metadata alone: a value other
// than the declared default for any property, and a snapshot of every published value of an
// object (sub-objects, string lists and collection items included) to compare two objects by.
#pragma once

#include "framework/core/component.h"
#include "framework/core/properties.h"

#include <string>
#include <utility>
#include <vector>

namespace vantic::test {

// Where the values come from that the metadata cannot invent: the components a reference points
// at (placed on Root on first use) and the handlers an event is bound to (methods Root
// publishes).
class TValueSource {
public:
    explicit TValueSource(fw::TComponent* Root) : FRoot(Root) {}

    // Gives Prop of Instance a value other than its declared default (other than its current
    // value when it declares none); answers false, with the reason in Why, when none takes.
    bool SetOtherValue(fw::TPersistent* Instance, const fw::TPropInfo& Prop, std::string& Why);

private:
    bool SetOrdinal(fw::TPersistent* Instance, const fw::TPropInfo& Prop);
    bool SetSubObject(fw::TPersistent* Object, std::string& Why);
    bool SetReference(fw::TPersistent* Instance, const fw::TPropInfo& Prop, std::string& Why);
    bool SetEvent(fw::TPersistent* Instance, const fw::TPropInfo& Prop, std::string& Why);
    // A component on Root of a registered class that Class admits; nullptr when none is registered.
    fw::TComponent* Target(fw::TClass Class, const fw::TPersistent* Except);

    fw::TComponent* FRoot;
};

// Path and text of every published value of Object: sub-objects as Font.Name, string lists as
// Items.Count and Items[0], collection items as Columns[0].Width, pictures by their size.
using TSnapshot = std::vector<std::pair<std::string, std::string>>;
TSnapshot Snapshot(const fw::TPersistent* Object);

// The properties of a class that a test can give a value and a stream keeps: every published one
// but the name, the never-stored and the read-only values. Sub-objects are given values in their
// parts, even those a stream keeps another way (a notebook's pages are its child components).
std::vector<const fw::TPropInfo*> SettableProperties(fw::TClass Class);

} // namespace vantic::test

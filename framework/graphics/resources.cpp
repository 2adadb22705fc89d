/*
 * Keeps a process-wide table from caseless names to byte spans, filled by RegisterResources and
 * searched by the two lookups.
 */
#include "framework/graphics/resources.h"

#include "framework/core/exceptions.h"

#include <map>
#include <strings.h>

namespace fw {

namespace {

struct TCaseless {
    bool operator()(const String& A, const String& B) const { return strcasecmp(A.c_str(), B.c_str()) < 0; }
};

// Filled while the program starts, read afterwards.
std::map<String, std::span<const Byte>, TCaseless>& Registry() {
    // Created on first use, so tables registering during static initialisation need no particular
    // order.
    static std::map<String, std::span<const Byte>, TCaseless> registry;
    return registry;
}

} // namespace

void RegisterResources(std::span<const TResourceEntry> Entries) {
    // Stores only a view, so the entry's data must outlive the table. A repeated name replaces the
    // earlier one.
    for (const TResourceEntry& e : Entries) Registry()[e.Name] = std::span<const Byte>(e.Data, e.Size);
}

std::span<const Byte> FindResource(HINSTANCE Instance, const String& Name) {
    if (Instance != HInstance) return {};
    auto found = Registry().find(Name);
    return found == Registry().end() ? std::span<const Byte>{} : found->second;
}

std::span<const Byte> LoadResource(HINSTANCE Instance, const String& Name) {
    const std::span<const Byte> data = FindResource(Instance, Name);
    // A zero-length resource counts as missing too.
    if (data.empty()) throw EResNotFound("Resource " + Name + " not found");
    return data;
}

} // namespace fw

// Named resources embedded into the program at build time. vantic_embed_resources(target folder)
// in cmake/vantic.cmake turns every file of a module's resources/ folder into a resource named by
// the file name without its extension, in upper case ("resources/XK_CHECKON.bmp" is
// "XK_CHECKON"). Names are found case-insensitively.
#pragma once

#include "framework/core/types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace fw {

// The module whose resources are searched. Every library of the program is linked into one
// image, so there is one module: HInstance.
using HINSTANCE = std::uintptr_t;
inline constexpr HINSTANCE HInstance = 1;

struct TResourceEntry {
    const char* Name;
    const Byte* Data;
    std::size_t Size;
};

// Called by the generated tables as the program starts.
void RegisterResources(std::span<const TResourceEntry> Entries);

// The bytes of a named resource; nothing when there is none.
std::span<const Byte> FindResource(HINSTANCE Instance, const String& Name);
// The bytes of a named resource; raises EResNotFound ("Resource NAME not found") when missing.
std::span<const Byte> LoadResource(HINSTANCE Instance, const String& Name);

} // namespace fw

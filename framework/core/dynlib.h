// Dynamic libraries by module name: "JNV3032" or "JNV3032.DLL" is the shared library
// libJNV3032.so, searched in PluginDirectory(), then beside the executable, then in the system's
// library path. Failures answer nullptr, as the framework's calls answer 0.
#pragma once

#include "framework/core/types.h"

#include <string_view>

namespace fw {

using HMODULE = void*;

// The file a module name stands for: "lib" + name + ".so" with a ".DLL" extension dropped. A name
// with a folder, or one ending in ".so", is a file name already.
String LibraryFileName(std::string_view Name);

// Loads the module (or counts one more use of it when it is loaded already).
HMODULE LoadLibrary(const String& Name);
// The module if it is loaded already; never loads it and does not count a use.
HMODULE GetModuleHandle(const String& Name);
void* GetProcAddress(HMODULE Module, const String& ProcName);
// Counts one use less; the module is unloaded after its last one. False for nullptr or a failure.
bool FreeLibrary(HMODULE Module);

} // namespace fw

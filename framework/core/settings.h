// Process settings: where the framework keeps per-user files and where it looks for plugins.
// Each is set by code, else by an environment variable, else has a default; tests point them at
// temporary directories.
#pragma once

#include "framework/core/types.h"

namespace fw {

// The per-user directory that bare INI file names resolve in (the library's "Windows directory"),
// without a trailing separator, created on demand. SetWindowsDirectory, else $VANTIC_WINDIR, else
// $XDG_CONFIG_HOME/dbvantic, else $HOME/.config/dbvantic.
String WindowsDirectory();
// "" goes back to the environment and the default.
void SetWindowsDirectory(const String& Directory);
// The framework's buffer form of WindowsDirectory(): fills Buffer (Size bytes) with the zero-ended
// path and answers its length; when the path does not fit, Buffer holds "" and the answer is the
// size needed, zero included. Code that can should call WindowsDirectory(), which has no limit.
Cardinal GetWindowsDirectory(char* Buffer, Cardinal Size);

// The first folder searched for plugin libraries: SetPluginDirectory, else $VANTIC_PLUGIN_DIR;
// "" when neither names one.
String PluginDirectory();
void SetPluginDirectory(const String& Directory);

// The file of the read-only registry (framework/core/registry.h): SetRegistryFileName, else
// $VANTIC_REGISTRY, else registry.ini in WindowsDirectory().
String RegistryFileName();
void SetRegistryFileName(const String& FileName);

} // namespace fw

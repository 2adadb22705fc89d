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

// The first folder searched for plugin libraries: SetPluginDirectory, else $VANTIC_PLUGIN_DIR;
// "" when neither names one.
String PluginDirectory();
void SetPluginDirectory(const String& Directory);

} // namespace fw

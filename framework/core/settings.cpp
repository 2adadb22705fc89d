/*
 * Works out the per-user and plugin directories afresh on each call, taking the override set by
 * code first and the environment next. Only the per-user directory has a further default, and only
 * it is created on disk.
 */
#include "framework/core/settings.h"

#include "framework/core/sysutils.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

String& WindowsDirectoryOverride() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static String value;
    return value;
}

String& PluginDirectoryOverride() {
    static String value;
    return value;
}

String Environment(const char* Name) {
    const char* value = std::getenv(Name);
    return value ? String(value) : String();
}

String HomeDirectory() {
    String home = Environment("HOME");
    // Without HOME the account's password entry supplies the directory; if there is none either,
    // the result stays empty.
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    return home;
}

// Creates Directory and its missing parents; a failure shows later, when a file is written there.
void EnsureDirectory(const String& Directory) {
    // The search starts at 1 to skip the leading separator: /a/b makes /a, then the npos round
    // makes the full path and ends the loop.
    for (size_t at = Directory.find(PathDelim, 1);; at = Directory.find(PathDelim, at + 1)) {
        const String part = Directory.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (at == String::npos) return;
    }
}

} // namespace

String WindowsDirectory() {
    String dir = WindowsDirectoryOverride();
    if (dir.empty()) dir = Environment("VANTIC_WINDIR");
    if (dir.empty()) {
        const String config = Environment("XDG_CONFIG_HOME");
        dir = (config.empty() ? HomeDirectory() + "/.config" : config) + "/dbvantic";
    }
    dir = ExcludeTrailingPathDelimiter(dir);
    EnsureDirectory(dir);
    return dir;
}

void SetWindowsDirectory(const String& Directory) {
    WindowsDirectoryOverride() = Directory;
}

String PluginDirectory() {
    const String& dir = PluginDirectoryOverride();
    return dir.empty() ? Environment("VANTIC_PLUGIN_DIR") : dir;
}

void SetPluginDirectory(const String& Directory) {
    PluginDirectoryOverride() = Directory;
}

} // namespace fw

/*
 * Opens shared libraries by turning a module name into an ordered list of paths and taking the
 * first that dlopen accepts. LoadLibrary and GetModuleHandle walk the same list, so a query looks
 * where a load would; only the load leaves a use counted. The handle is dlopen's own pointer,
 * which GetProcAddress and FreeLibrary hand straight to dlsym and dlclose.
 */
#include "framework/core/dynlib.h"

#include "framework/core/settings.h"
#include "framework/core/sysutils.h"

#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace fw {

namespace {

String ExecutableDirectory() {
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink neither terminates the text nor reports a cut, so a result that fills the buffer
    // counts as a failure and Candidates skips the folder.
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return String();
    return ExtractFileDir(String(buf.data(), static_cast<size_t>(n)));
}

bool EndsWithText(std::string_view S, std::string_view Suffix) {
    return S.size() >= Suffix.size() && SameText(S.substr(S.size() - Suffix.size()), Suffix);
}

// The names to try, in search order; the last, without a folder, leaves the search to the system.
std::vector<String> Candidates(const String& Name) {
    const String file = LibraryFileName(Name);
    if (file.find(PathDelim) != String::npos) return {file};
    std::vector<String> names;
    for (const String& dir : {PluginDirectory(), ExecutableDirectory()})
        if (!dir.empty()) names.push_back(IncludeTrailingPathDelimiter(dir) + file);
    names.push_back(file);
    return names;
}

} // namespace

String LibraryFileName(std::string_view Name) {
    if (Name.find(PathDelim) != std::string_view::npos || EndsWithText(Name, ".so")) return String(Name);
    if (EndsWithText(Name, ".dll")) Name.remove_suffix(4);
    return "lib" + String(Name) + ".so";
}

HMODULE LoadLibrary(const String& Name) {
    if (Name.empty()) return nullptr;
    // RTLD_NOW binds every undefined function here, so a library with an unresolved one fails at
    // once and the next candidate is tried.
    for (const String& candidate : Candidates(Name))
        if (HMODULE module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    return nullptr;
}

HMODULE GetModuleHandle(const String& Name) {
    if (Name.empty()) return nullptr;
    for (const String& candidate : Candidates(Name)) {
        if (HMODULE module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            // The query counted a use; give it back so the module's life is its loaders' alone.
            dlclose(module);
            return module;
        }
    }
    return nullptr;
}

void* GetProcAddress(HMODULE Module, const String& ProcName) {
    // On Linux a null handle means RTLD_DEFAULT to dlsym, which would search the whole process.
    if (!Module || ProcName.empty()) return nullptr;
    return dlsym(Module, ProcName.c_str());
}

bool FreeLibrary(HMODULE Module) {
    return Module && dlclose(Module) == 0;
}

} // namespace fw

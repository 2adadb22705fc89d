/*
 * Answers registry queries from two layers: the text file behind FFile and a built-in document
 * that holds just the engine's DLLPATH. A key becomes a section name, the root's name plus the
 * path below it, and lookups in both layers use that name. OpenKey stores the path in
 * FCurrentPath, which the value and name readers then work from, so a key is opened before its
 * values are read. The file is consulted first wherever both layers could answer.
 */
#include "framework/core/registry.h"

#include "framework/core/class_impl.h"
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace fw {

FW_IMPLEMENT_CLASS(TRegistry)

namespace {

const char* const EngineKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Database Engine";
const char* const EngineMarker = "IDAPI32.DLL";
const char* const DwordPrefix = "dword:";

// The per-user engine directory, holding the marker that shows the engine is installed.
String EngineDirectory() {
    // WindowsDirectory has already created the parents, so a single mkdir is enough. Its result is
    // ignored because the directory may exist without the marker.
    const String dir = WindowsDirectory() + PathDelim + "engine";
    const String marker = dir + PathDelim + EngineMarker;
    if (!FileExists(marker)) {
        mkdir(dir.c_str(), 0700);
        std::ofstream(marker) << "The database engine is built into DB Vantic programs.\n";
    }
    return dir;
}

String RootName(HKEY Root) {
    switch (Root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    default:
        // The empty name marks an unknown root, which KeyExists tests for.
        return "";
    }
}

bool StartsWithText(std::string_view S, std::string_view Prefix) {
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

// The names of the keys directly below Section among Sections, each once.
void AddChildKeys(const std::vector<String>& Sections, const String& Section, std::vector<String>& Names) {
    // The trailing backslash keeps A\BC from passing as a child of A\B.
    const String prefix = Section + "\\";
    for (const String& s : Sections) {
        if (!StartsWithText(s, prefix) || s.size() == prefix.size()) continue;
        // Below HKEY_USERS\A the prefix is 13 long, so HKEY_USERS\A\B\C has its next backslash at
        // 14 and yields the one character B. Without a further backslash find gives npos, and the
        // huge count takes the rest of the string.
        const String child = s.substr(prefix.size(), s.find('\\', prefix.size()) - prefix.size());
        if (std::none_of(Names.begin(), Names.end(), [&](const String& n) { return SameText(n, child); }))
            Names.push_back(child);
    }
}

} // namespace

TRegistry::TRegistry() : FFile(RegistryFileName()) {
    // The path is stored once per object, so a later SetWindowsDirectory does not change it here.
    FBuiltIn.WriteString(EngineKey, "DLLPATH", EngineDirectory());
}

void TRegistry::SetRootKey(HKEY Value) {
    // The open path is relative to the old root and would name a different key under the new one.
    CloseKey();
    FRootKey = Value;
}

String TRegistry::Resolve(const String& Key) const {
    String path = Key;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    if (!path.empty() && path[0] == '\\') return path.substr(1);
    if (FCurrentPath.empty()) return path;
    return path.empty() ? FCurrentPath : FCurrentPath + "\\" + path;
}

String TRegistry::Section(const String& Path) const {
    return Path.empty() ? RootName(FRootKey) : RootName(FRootKey) + "\\" + Path;
}

bool TRegistry::KeyExists(const String& Key) const {
    // Must come first: with an unknown root and an empty path, both sides of the last comparison
    // would be empty and the key would seem to exist.
    if (RootName(FRootKey).empty()) return false;
    const String section = Section(Resolve(Key));
    for (const std::vector<String>& sections : {FFile.ReadSections(), FBuiltIn.Sections()})
        for (const String& s : sections)
            if (SameText(s, section) || StartsWithText(s, section + "\\")) return true;
    // A known root exists even when no section mentions it.
    return section == RootName(FRootKey);
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    // A failed open leaves the previously open key in place.
    if (!KeyExists(Key)) return false;
    FCurrentPath = Resolve(Key);
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
    return OpenKey(Key, false);
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
}

bool TRegistry::Find(const String& Name, String& Value) const {
    const String section = Section(FCurrentPath);
    // Testing for existence rather than for text lets an empty value in the file hide the built-in
    // one.
    if (FFile.ValueExists(section, Name)) {
        Value = FFile.ReadString(section, Name, "");
        return true;
    }
    if (FBuiltIn.ValueExists(section, Name)) {
        Value = FBuiltIn.ReadString(section, Name, "");
        return true;
    }
    return false;
}

bool TRegistry::ValueExists(const String& Name) const {
    String value;
    return Find(Name, value);
}

String TRegistry::ReadString(const String& Name) const {
    String value;
    if (!Find(Name, value)) return String();
    if (StartsWithText(value, DwordPrefix)) throw ERegistryException("Invalid data type for '" + Name + "'");
    return value;
}

Integer TRegistry::ReadInteger(const String& Name) const {
    String value;
    if (!Find(Name, value)) throw ERegistryException("Failed to get data for '" + Name + "'");
    Int64 number;
    const size_t prefix = String(DwordPrefix).size();
    // The start is capped at the value's length because substr throws when it lies beyond the end.
    const String digits = value.substr(std::min(prefix, value.size()));
    if (!StartsWithText(value, DwordPrefix) || digits.empty() || digits.size() > 8 ||
        !TryStrToInt64("$" + digits, number))
        throw ERegistryException("Invalid data type for '" + Name + "'");
    // The eight-digit limit keeps the number within 32 bits. Going through Cardinal makes
    // dword:ffffffff read as -1, while dword:0000000a gives 10.
    return static_cast<Integer>(static_cast<Cardinal>(number));
}

std::vector<String> TRegistry::GetValueNames() const {
    const String section = Section(FCurrentPath);
    std::vector<String> names = FFile.ReadSection(section);
    for (const String& name : FBuiltIn.Keys(section))
        if (!FFile.ValueExists(section, name)) names.push_back(name);
    return names;
}

std::vector<String> TRegistry::GetKeyNames() const {
    const String section = Section(FCurrentPath);
    std::vector<String> names;
    // Both calls fill the same list, so a key found in both layers appears once, spelled as in the
    // file.
    AddChildKeys(FFile.ReadSections(), section, names);
    AddChildKeys(FBuiltIn.Sections(), section, names);
    return names;
}

} // namespace fw

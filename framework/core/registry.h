// TRegistry: the framework's registry as a small read-only key/value store.
//
// The store is an INI-style text file (RegistryFileName() in framework/core/settings.h) whose
// sections are full key paths and whose lines are values:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Borland\Database Engine]
//   DLLPATH=/opt/engine;/opt/engine/extra
//   Retries=dword:0000000a
//
// A value is text, or an integer written "dword:" and eight hexadecimal digits. Key and value
// names ignore case; a key exists when a section names it or a key below it.
//
// The default installation: the database engine is linked into every program, so the store has
// one built-in value, HKEY_LOCAL_MACHINE\SOFTWARE\Borland\Database Engine\DLLPATH, naming the
// per-user engine directory WindowsDirectory()/engine. Opening a registry makes sure that
// directory holds the marker file IDAPI32.DLL that callers test to see that the engine is
// installed. A value of the same key in the file wins over the built-in one, so a file can also
// declare the engine absent with an empty DLLPATH.
#pragma once

#include "framework/core/inifiles.h"

#include <cstdint>

namespace fw {

using HKEY = std::uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;

FW_DECLARE_EXCEPTION(ERegistryException, Exception);

class TRegistry : public TObject {
    FW_CLASS(TRegistry, TObject)

public:
    // Reads the store; the root key is HKEY_CURRENT_USER and no key is open.
    TRegistry();

    HKEY RootKey() const { return FRootKey; }
    // Closes the open key.
    void SetRootKey(HKEY Value);
    // The open key's path below the root, "" when none is open.
    const String& CurrentPath() const { return FCurrentPath; }

    // Key is taken below the open key, or below the root when it starts with "\". A missing key
    // answers false: the store is read-only, so CanCreate cannot create it.
    bool OpenKey(const String& Key, bool CanCreate = false);
    bool OpenKeyReadOnly(const String& Key);
    bool KeyExists(const String& Key) const;
    void CloseKey();

    // Values of the open key (of the root when none is open).
    bool ValueExists(const String& Name) const;
    // "" when absent; an integer value raises ERegistryException.
    String ReadString(const String& Name) const;
    // A missing value or one that is not an integer raises ERegistryException.
    Integer ReadInteger(const String& Name) const;
    std::vector<String> GetValueNames() const;
    // The names of the keys directly below the open key.
    std::vector<String> GetKeyNames() const;

private:
    mutable TIniFile FFile; // reading refreshes it when the file changes
    TIniDocument FBuiltIn;
    HKEY FRootKey = HKEY_CURRENT_USER;
    String FCurrentPath;

    String Resolve(const String& Key) const;
    // The section of the key at Path below the root.
    String Section(const String& Path) const;
    // The raw text of the value Name of the open key; false when it has none.
    bool Find(const String& Name, String& Value) const;
};

} // namespace fw

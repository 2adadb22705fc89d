/*
 * Reads sections of key=value lines into a list of aliases and a list of drivers, then answers
 * lookups by name without regard to case. Load adds to what is already held, and driver answers
 * combine the sections read with the drivers DriverByName finds.
 */
#include "engine/config.h"

#include "engine/driver.h"

#include <fstream>
#include <strings.h>

namespace engine {

namespace {

std::string Trim(const std::string& Text) {
    // The carriage return is trimmed too, since getline leaves it on lines that end in CR LF.
    std::size_t B = Text.find_first_not_of(" \t\r"), E = Text.find_last_not_of(" \t\r");
    return B == std::string::npos ? std::string() : Text.substr(B, E - B + 1);
}

std::string Upper(std::string Text) {
    // The cast matters: toupper is undefined for a negative char other than EOF.
    for (char& C : Text) C = char(std::toupper(std::uint8_t(C)));
    return Text;
}

bool Same(const std::string& A, const std::string& B) {
    return strcasecmp(A.c_str(), B.c_str()) == 0;
}

} // namespace

DBIResult TConfiguration::Load(const std::string& Path) {
    std::ifstream In(Path);
    if (!In) return DBIERR_FILENOACCESS;
    // At most one of these is set, and it points at the stored entry of the current section. Key
    // lines change only that entry, so the pointer holds until the next header resets it.
    TAlias* Alias = nullptr;
    TParams* Driver = nullptr;
    std::string Line;
    while (std::getline(In, Line)) {
        Line = Trim(Line);
        if (Line.empty() || Line[0] == ';') continue;
        if (Line.front() == '[' && Line.back() == ']') {
            std::string Section = Trim(Line.substr(1, Line.size() - 2));
            // Only the first space splits: "[alias My Data]" gives ALIAS and "My Data". With no
            // space the name is empty and the section is ignored.
            std::size_t Space = Section.find(' ');
            std::string Kind = Upper(Section.substr(0, Space));
            std::string Name = Space == std::string::npos ? std::string() : Trim(Section.substr(Space + 1));
            // Clearing both makes the keys of an unrecognised section get dropped instead of
            // joining the previous one.
            Alias = nullptr, Driver = nullptr;
            if (Kind == "ALIAS" && !Name.empty()) {
                // A repeated alias starts again empty; its earlier path and parameters are not
                // merged.
                AddAlias({Name, "", "", {}});
                Alias = const_cast<TAlias*>(FindAlias(Name));
            } else if (Kind == "DRIVER" && !Name.empty()) {
                FDrivers.push_back({Upper(Name), {}});
                Driver = &FDrivers.back().second;
            }
            continue;
        }
        // The first equals sign splits, so a value may contain others: "A=B=C" gives A and "B=C".
        std::size_t Equals = Line.find('=');
        if (Equals == std::string::npos) continue;
        std::string Key = Upper(Trim(Line.substr(0, Equals))), Value = Trim(Line.substr(Equals + 1));
        if (Alias && Key == "PATH")
            Alias->Path = Value;
        else if (Alias && Key == "DRIVER")
            Alias->Driver = Upper(Value);
        else if (Alias)
            Alias->Params.push_back({Key, Value});
        else if (Driver)
            Driver->push_back({Key, Value});
    }
    return DBIERR_NONE;
}

void TConfiguration::AddAlias(TAlias Alias) {
    // Replacing in place keeps the alias at its position in AliasNames.
    for (TAlias& Existing : FAliases)
        if (Same(Existing.Name, Alias.Name)) return void(Existing = std::move(Alias));
    FAliases.push_back(std::move(Alias));
}

const TAlias* TConfiguration::FindAlias(const std::string& Name) const {
    for (const TAlias& Alias : FAliases)
        if (Same(Alias.Name, Name)) return &Alias;
    return nullptr;
}

std::vector<std::string> TConfiguration::AliasNames() const {
    std::vector<std::string> Names;
    for (const TAlias& Alias : FAliases) Names.push_back(Alias.Name);
    return Names;
}

std::vector<std::string> TConfiguration::AliasParams(const TAlias& Alias) const {
    std::vector<std::string> Params{"PATH=" + Alias.Path};
    if (!Alias.Driver.empty()) Params.push_back("DRIVER=" + Alias.Driver);
    for (const auto& [Key, Value] : Alias.Params) Params.push_back(Key + "=" + Value);
    return Params;
}

std::vector<std::string> TConfiguration::DriverNames() const {
    std::vector<std::string> Names;
    for (const char* Kind : {szDBASE, szPARADOX})
        if (DriverByName(Kind)) Names.push_back(Kind);
    for (const auto& [Name, Params] : FDrivers) {
        bool Known = false;
        // Names grows as the loop runs, so this also drops a driver whose section appears twice.
        for (const std::string& N : Names) Known |= Same(N, Name);
        if (!Known) Names.push_back(Name);
    }
    return Names;
}

const TParams* TConfiguration::DriverParams(const std::string& Name) const {
    for (const auto& [Driver, Params] : FDrivers)
        if (Same(Driver, Name)) return &Params;
    // A known driver without a section gets this empty list, static so that the pointer stays
    // valid; null is left to mean an unknown driver.
    static const TParams None;
    return DriverByName(Name) ? &None : nullptr;
}

} // namespace engine

// The configuration of aliases and drivers, read from a text file:
//
//   [Alias CUSTOMERS]        an alias: PATH is its directory, DRIVER its default table kind
//   PATH=data/customers
//   DRIVER=DBASE
//   [Driver DBASE]           a driver's parameters
//   LANGDRIVER=DBWINUS0
//
// Section names and keys are case-insensitive; ';' starts a comment line. Drivers the engine has
// are always listed, with their default parameters.
#pragma once

#include "engine/types.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

using TParams = std::vector<std::pair<std::string, std::string>>;

struct TAlias {
    std::string Name;
    std::string Path;
    std::string Driver;
    TParams Params; // besides PATH and DRIVER
};

class TConfiguration {
public:
    DBIResult Load(const std::string& Path); // DBIERR_FILENOACCESS when unreadable
    void AddAlias(TAlias Alias);             // replaces one of the same name
    const TAlias* FindAlias(const std::string& Name) const;
    std::vector<std::string> AliasNames() const;
    // "PATH=..." first, then DRIVER and the rest.
    std::vector<std::string> AliasParams(const TAlias& Alias) const;
    std::vector<std::string> DriverNames() const;
    // Null for an unknown driver.
    const TParams* DriverParams(const std::string& Name) const;

private:
    std::vector<TAlias> FAliases;
    std::vector<std::pair<std::string, TParams>> FDrivers;
};

} // namespace engine

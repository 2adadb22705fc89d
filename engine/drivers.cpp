/*
 * Keeps the list of table kinds and finds one by file extension or by name. Both lookups walk the
 * list up to its null entry, so a new kind has to stand before that.
 */
#include "engine/driver.h"

#include "engine/dbase/dbase.h"
#include "engine/paradox/paradox.h"

#include <strings.h>

namespace engine {

namespace {

TDriverKind* const* Kinds() {
    static TDriverKind* const List[] = {&dbase::DBaseDriverKind(), &paradox::ParadoxDriverKind(), nullptr};
    return List;
}

} // namespace

TDriverKind* DriverForPath(const std::string& Path) {
    std::size_t Dot = Path.rfind('.'), Slash = Path.rfind('/');
    // A dot before the last slash belongs to a folder: "data.d/orders" has no extension and gets
    // the dBASE kind.
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash))
        return &dbase::DBaseDriverKind();
    std::string Extension = Path.substr(Dot);
    for (TDriverKind* const* Kind = Kinds(); *Kind; ++Kind)
        if ((*Kind)->OwnsExtension(Extension)) return *Kind;
    return nullptr;
}

TDriverKind* DriverByName(const std::string& Name) {
    for (TDriverKind* const* Kind = Kinds(); *Kind; ++Kind)
        if (strcasecmp((*Kind)->Name(), Name.c_str()) == 0) return *Kind;
    return nullptr;
}

} // namespace engine

// The editors the framework registers for its own classes: the component name's editor, the
// collection editor for every collection property, the columns editor of the data grid and the
// grid's component editor. The registries run this once, before the first registration or query,
// so every later registration of equal rank overrides these.
#pragma once

namespace fw {

void EnsureFrameworkEditors();

} // namespace fw

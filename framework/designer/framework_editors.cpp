/*
 * Registers the framework's own editors on the first call and does nothing on later ones. The
 * property editors enter the same registry as a library's and compete there under the same
 * ranking.
 */
#include "framework/designer/framework_editors.h"

#include "framework/dbctrls/db_grid.h"
#include "framework/designer/db_grid_editors.h"
#include "framework/designer/property_registry.h"

namespace fw {

void EnsureFrameworkEditors() {
    static bool registered = false;
    if (registered) return;
    // Set first: the registrations below reach the registries, which call back here.
    registered = true;
    // Naming the property ranks this above any registration without a name, so a later editor for
    // all strings does not displace it.
    RegisterPropertyEditor(TPropertyType::Of<String>(), TComponent::StaticClass(), "Name",
                           PropertyEditorClass<TComponentNameProperty>());
    RegisterPropertyEditor(TPropertyType::Of<TCollection>(), nullptr, "",
                           PropertyEditorClass<TCollectionProperty>());
    RegisterPropertyEditor(TPropertyType::Of<TDBGridColumns>(), nullptr, "",
                           PropertyEditorClass<TDBGridColumnsProperty>());
    RegisterComponentEditor(TCustomDBGrid::StaticClass(), ComponentEditorClass<TDBGridEditor>());
}

} // namespace fw

// The framework's form-designer interface: what a component library registers with a designer
// and what the designer runs for it. It promises a palette of component classes by page in
// registration order (RegisterComponents); property editors chosen per property by type,
// component class and name, the most specific registration winning, with a standard editor for
// every property kind (RegisterPropertyEditor, GetComponentProperties); component editors with
// verbs and a double-click action, the nearest registered ancestor's winning
// (RegisterComponentEditor); the designer's services (the designed root and its components by
// name, Modified, the selection) in TFormDesigner, with TRootDesigner running them without a
// visual surface; and the collection editor, with the data grid's columns editor. Everything here
// works headless: the designer's windows are ordinary forms.
#pragma once

#include "framework/designer/collection_editor.h"
#include "framework/designer/component_editor.h"
#include "framework/designer/db_grid_editors.h"
#include "framework/designer/form_designer.h"
#include "framework/designer/palette.h"
#include "framework/designer/property_editor.h"
#include "framework/designer/property_registry.h"
#include "framework/designer/standard_editors.h"

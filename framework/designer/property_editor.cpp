/*
 * Edits one property of one or more objects as text, through the property record they share.
 * Reading merges the objects into one value, and writing sends the same text to each before one
 * Modified call.
 */
#include "framework/designer/property_editor.h"

#include "framework/core/properties.h"
#include "framework/designer/form_designer.h"

#include <algorithm>

namespace fw {

TPropertyEditor::TPropertyEditor(TFormDesigner* ADesigner, const TPropInfo* Prop, TPersistentList Components)
    : FDesigner(ADesigner), FProp(Prop), FComponents(std::move(Components)) {
    if (FComponents.empty()) throw EPropertyError("A property editor needs an object to edit");
}

TPropertyAttributes TPropertyEditor::GetAttributes() {
    TPropertyAttributes attributes{paMultiSelect, paRevertable};
    if (FProp->ReadOnly()) attributes += paReadOnly;
    return attributes;
}

String TPropertyEditor::GetValue() {
    return AllEqual() ? FProp->GetText(GetComponent(0)) : String();
}

void TPropertyEditor::SetValue(const String& Value) {
    if (FProp->ReadOnly()) throw EPropertyError("Property " + FProp->Name() + " is read-only");
    for (TPersistent* c : FComponents) FProp->SetText(c, Value);
    Modified();
}

// Steps to the next listed value and wraps at the end: with False and True, True leads back to
// False. A current value not in the list, such as the empty text of a mixed selection, leads to
// the first.
void TPropertyEditor::Edit() {
    if (!GetAttributes().Contains(paValueList)) return;
    std::vector<String> values;
    GetValues([&](const String& Value) { values.push_back(Value); });
    if (values.empty()) return;
    auto at = std::find(values.begin(), values.end(), GetValue());
    SetValue(at == values.end() || at + 1 == values.end() ? values.front() : *(at + 1));
}

String TPropertyEditor::GetName() const {
    return FProp->Name();
}

void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

// Compares the text forms, not the raw values. A single object leaves nothing to compare and gives
// true.
bool TPropertyEditor::AllEqual() const {
    const String first = FProp->GetText(FComponents.front());
    return std::all_of(FComponents.begin() + 1, FComponents.end(),
                       [&](const TPersistent* c) { return FProp->GetText(c) == first; });
}

} // namespace fw

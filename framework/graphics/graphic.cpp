/*
 * Change tracking and persistence shared by graphics: one notification path, and file and property
 * access that both end in the subclass's own stream methods.
 */
#include "framework/graphics/graphic.h"

#include "framework/core/class_impl.h"
#include "framework/core/filer.h"

namespace fw {

FW_IMPLEMENT_CLASS(TGraphic)
FW_IMPLEMENT_CLASS(TRasterGraphic)

void TGraphic::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Changed(this);
}

void TGraphic::SetModified(bool Value) {
    // True goes through Changed, so it notifies even when the flag was already set; false clears
    // the flag silently.
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::Changed(TObject*) {
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { LoadFromStream(Stream); },
        [this](TStream* Stream) { SaveToStream(Stream); }, !Empty());
}

void TGraphic::LoadFromFile(const String& FileName) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TGraphic::SaveToFile(const String& FileName) {
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

} // namespace fw

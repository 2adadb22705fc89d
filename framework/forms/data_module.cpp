/*
 * Loads a component's designed layout from the resource named after its class, and uses this for
 * data modules. Construction only lists the module with the screen; layout and OnCreate follow in
 * a separate step, once the derived constructor has finished.
 */
#include "framework/forms/data_module.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/reader.h"
#include "framework/forms/screen.h"
#include "framework/graphics/resources.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDataModule)

namespace {
// Streams name these classes; the reader finds them in the registry.
const bool Registered = (RegisterClasses({TDataModule::StaticClass()}), true);
} // namespace

bool ReadDesignedComponent(TComponent* Root) {
    const std::span<const Byte> text = FindResource(HInstance, Root->ClassName());
    // Having no layout is no error: AfterConstruction ignores the result and still runs OnCreate.
    if (text.empty()) return false;
    ReadComponentFromText(std::string(text.begin(), text.end()), Root);
    return true;
}

void TDataModule::Published(TPublisher<TDataModule>& P) {
    P.Event("OnCreate", &TDataModule::OnCreate);
    P.Event("OnDestroy", &TDataModule::OnDestroy);
}

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
    Screen()->AddDataModule(this);
}

void TDataModule::AfterConstruction() {
    ReadDesignedComponent(this);
    if (OnCreate) OnCreate(this);
}

void TDataModule::Destroy() {
    Destroying();
    // The handler runs while the module is still listed and its inherited teardown has not begun.
    if (OnDestroy) OnDestroy(this);
    Screen()->RemoveDataModule(this);
    inherited::Destroy();
}

void TDataModule::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (int i = 0; i < ComponentCount(); ++i)
        if (TComponent* c = Components(i); !c->HasParent()) Proc(c);
}

} // namespace fw

// TDataModule: a designed container of non-visual components, listed by the screen.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/properties.h"

namespace fw {

class TDataModule : public TComponent {
    FW_CLASS(TDataModule, TComponent)

public:
    explicit TDataModule(TComponent* AOwner);
    void Destroy() override;
    // Reads the designed layout (when the class has one) and runs OnCreate.
    virtual void AfterConstruction();

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    static void Published(TPublisher<TDataModule>& P);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    ~TDataModule() override = default;
};

// Reads the form text embedded under Root's class name into Root; false when there is none.
bool ReadDesignedComponent(TComponent* Root);

} // namespace fw

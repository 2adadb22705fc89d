// TScreen: what the application knows of the display and its top-level windows: the forms (the
// active one first), the data modules in creation order, the active form and control, the screen
// cursor that overrides every control's until reset to crDefault, the size and pixel density.
#pragma once

#include "framework/backends/backend.h"
#include "framework/core/component.h"
#include "framework/graphics/font.h"

#include <vector>

namespace fw {

class TCustomForm;
class TDataModule;
class TWinControl;

class TScreen : public TComponent {
    FW_CLASS(TScreen, TComponent)

public:
    explicit TScreen(TComponent* AOwner);

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int Index) const { return FForms.at(static_cast<std::size_t>(Index)); }
    int DataModuleCount() const { return static_cast<int>(FDataModules.size()); }
    TDataModule* DataModules(int Index) const { return FDataModules.at(static_cast<std::size_t>(Index)); }
    TCustomForm* ActiveForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    // The form the keyboard focus is on.
    TCustomForm* FocusedForm() const { return FFocusedForm; }

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    int Width() const { return Backend().ScreenSize().cx; }
    int Height() const { return Backend().ScreenSize().cy; }
    int PixelsPerInch() const { return Backend().PixelsPerInch(); }
    TFont* HintFont() const { return FHintFont; }

    // Bookkeeping the forms and data modules do.
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void AddDataModule(TDataModule* Module);
    void RemoveDataModule(TDataModule* Module);
    void SetFocus(TCustomForm* Form, TWinControl* Control);
    void SetFocusedForm(TCustomForm* Form) { FFocusedForm = Form; }
    void FormActivated(TCustomForm* Form);
    void FormDeactivated(TCustomForm* Form);

protected:
    ~TScreen() override;

private:
    std::vector<TCustomForm*> FForms;
    std::vector<TDataModule*> FDataModules;
    TCustomForm* FActiveForm = nullptr;
    TCustomForm* FFocusedForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TCursor FCursor = crDefault;
    TFont* FHintFont;
};

TScreen* Screen();

} // namespace fw

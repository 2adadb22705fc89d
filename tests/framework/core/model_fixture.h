// Small component classes that use every kind of published property, shared by the property and
// streaming tests: a root (TGadgetForm) that owns gadgets, gadgets that nest through a parent
// link, a sub-object (TLook), a collection of bands and a DefineProperties list.
#pragma once

#include "framework/core/collection.h"
#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/core/properties.h"
#include "framework/graphics/colors.h"

#include <memory>
#include <string>
#include <vector>

namespace fixture {

FW_ENUM(TShade, fw::Byte,
        {
            shLight,
            shMedium,
            shDark,
        })
using TShades = fw::TSet<TShade>;

constexpr fw::TColor clRed = 0x000000FF;
constexpr fw::TColor clBtnFace = static_cast<fw::TColor>(0x8000000F);
void RegisterFixtureClasses();

class TLook : public fw::TPersistent {
    FW_CLASS(TLook, fw::TPersistent)
public:
    const std::string& FontName() const { return FFontName; }
    void SetFontName(const std::string& Value) { FFontName = Value; }
    int Size() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    TShades Style;
    void Assign(fw::TPersistent* Source) override;
    static void Published(fw::TPublisher<TLook>& P);

private:
    std::string FFontName = "Arial";
    int FSize = 8;
};

class TGadget;

// One entry of a gadget's DefineProperties list.
struct TPoint {
    std::string Label;
    int Value;
    bool On;
    bool operator==(const TPoint&) const = default;
};

class TBand : public fw::TCollectionItem {
    FW_CLASS(TBand, fw::TCollectionItem)
public:
    explicit TBand(fw::TCollection* Collection) : fw::TCollectionItem(Collection) {}
    std::string Caption;
    int Width = 64;
    TGadget* Link = nullptr;
    static void Published(fw::TPublisher<TBand>& P);
};

class TGadget : public fw::TComponent {
    FW_CLASS(TGadget, fw::TComponent)
public:
    explicit TGadget(fw::TComponent* AOwner);
    void Destroy() override;

    int Count = 0;
    fw::Int64 Big = 0;
    double Ratio = 0;
    bool Active = true;
    char Separator = '/';
    std::string Caption;
    TShade Shade = shLight;
    TShades Shades{shLight};
    fw::TColor Color = clBtnFace;
    // Declared default True, constructor value False: a reloaded gadget has False.
    bool Sticky = false;
    std::string About = "Gadget 1.0";
    fw::TNotifyEvent OnPing;
    std::vector<TPoint> Points; // streamed through DefineProperties
    std::string Blob;           // streamed as binary data

    TLook* Look() const { return FLook.get(); }
    void SetLook(TLook* Value) { FLook->Assign(Value); }
    fw::TOwnedCollection* Bands() const { return FBands; }
    TGadget* Buddy() const { return FBuddy; }
    void SetBuddy(TGadget* Value);
    bool GetFlag(int Index) const { return FFlags[Index]; }
    void SetFlag(int Index, bool Value) { FFlags[Index] = Value; }
    const std::string& GetHint(TShade Index) const { return FHints[Index]; }
    void SetHint(TShade Index, const std::string& Value) { FHints[Index] = Value; }
    TGadget* ParentGadget() const { return FParent; }
    void SetParentGadget(TGadget* Value) { FParent = Value; }

    // What the streaming hooks saw.
    bool LoadingInSetter = false;
    bool BuddySetAtLoaded = false;
    int LoadedCalls = 0;
    static std::vector<std::string>* LoadedOrder;

    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) override;
    bool HasParent() const override { return true; }
    fw::TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(fw::TComponent* Value) override { FParent = dynamic_cast<TGadget*>(Value); }

    static void Published(fw::TPublisher<TGadget>& P);

protected:
    ~TGadget() override = default;
    void Loaded() override;
    void DefineProperties(fw::TFiler* Filer) override;

private:
    void SetCaption(const std::string& Value);
    std::unique_ptr<TLook> FLook = std::make_unique<TLook>();
    fw::TOwnedCollection* FBands;
    TGadget* FBuddy = nullptr;
    TGadget* FParent = nullptr;
    bool FFlags[2] = {true, false};
    std::string FHints[3];
};

// A root: writes the gadgets it owns that have no parent gadget; publishes the handlers the
// stream binds and a field for Gadget1.
class TGadgetForm : public fw::TComponent {
    FW_CLASS(TGadgetForm, fw::TComponent)
public:
    explicit TGadgetForm(fw::TComponent* AOwner) : fw::TComponent(AOwner) {}
    TGadget* Gadget1 = nullptr;
    std::vector<std::string> Pings;
    void GadgetPing(fw::TObject* Sender);
    void WrongSignature(int Value) {}
    void GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) override;
    static void Published(fw::TPublisher<TGadgetForm>& P);

protected:
    ~TGadgetForm() override = default;
    void Loaded() override;
};

// Frees a component at the end of a scope.
struct TFreeOnExit {
    fw::TComponent* Component;
    ~TFreeOnExit() {
        if (Component) Component->Free();
    }
};

} // namespace fixture

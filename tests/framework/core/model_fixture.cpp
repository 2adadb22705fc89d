/*
 * Supplies the fixture classes' property tables, streaming hooks and links between gadgets. The
 * Published functions give a publisher each property's accessors and default, while
 * DefineProperties adds two entries that are not published properties. The GetChildren functions
 * turn the form's flat list of owned components into a tree by parent gadget. SetCaption and the
 * Loaded functions record the state they run in, so tests can check the order of streaming steps.
 */
#include "tests/framework/core/model_fixture.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/filer.h"
#include "framework/core/reader.h"
#include "framework/core/streams.h"
#include "framework/core/writer.h"

namespace fixture {

FW_IMPLEMENT_CLASS(TLook)
FW_IMPLEMENT_CLASS(TBand)
FW_IMPLEMENT_CLASS(TGadget)
FW_IMPLEMENT_CLASS(TGadgetForm)

std::vector<std::string>* TGadget::LoadedOrder = nullptr;

void RegisterFixtureClasses() {
    // A local static is initialised once, so any number of tests may call this function and the
    // registration still runs a single time.
    static const bool once = [] {
        fw::RegisterClasses({TGadget::StaticClass(), TGadgetForm::StaticClass()});
        fw::RegisterIntegerConsts("TColor", {{clRed, "clRed"}, {clBtnFace, "clBtnFace"}});
        return true;
    }();
    (void)once;
}

// Copies the values when the source is a TLook. Another class, or null, fails the cast and is left
// to the base class.
void TLook::Assign(fw::TPersistent* Source) {
    if (auto* look = dynamic_cast<TLook*>(Source)) {
        FFontName = look->FFontName;
        FSize = look->FSize;
        Style = look->Style;
        return;
    }
    inherited::Assign(Source);
}

// The defaults repeat the field initialisers of TLook. Keep the two in step, or a value left out
// of a stream as default would come back different.
void TLook::Published(fw::TPublisher<TLook>& P) {
    P.String("Name", &TLook::FontName, &TLook::SetFontName, "Arial");
    P.Int("Size", &TLook::Size, &TLook::SetSize, 8);
    P.Set("Style", &TLook::Style, &TLook::Style, TShades{});
}

void TBand::Published(fw::TPublisher<TBand>& P) {
    P.String("Caption", &TBand::Caption, &TBand::Caption, "");
    P.Int("Width", &TBand::Width, &TBand::Width, 64);
    P.Component("Link", &TBand::Link, &TBand::Link);
}

TGadget::TGadget(fw::TComponent* AOwner)
    : fw::TComponent(AOwner), FBands(new fw::TOwnedCollection(this, TBand::StaticClass())) {}

// The collection is held by a raw pointer, so it is freed here before the base teardown. After
// that Bands() returns null instead of a dangling pointer.
void TGadget::Destroy() {
    FBands->Free();
    FBands = nullptr;
    inherited::Destroy();
}

// Asks the new buddy to report its removal to this gadget, which Notification relies on. Setting
// the same buddy again returns early, and null just drops the link.
void TGadget::SetBuddy(TGadget* Value) {
    if (FBuddy == Value) return;
    FBuddy = Value;
    if (Value) Value->FreeNotification(this);
}

void TGadget::SetCaption(const std::string& Value) {
    // Holds the answer for the latest call only: true when both the loading and reading states
    // were set at that moment.
    LoadingInSetter = ComponentState().Contains(fw::csLoading) && ComponentState().Contains(fw::csReading);
    Caption = Value;
}

void TGadget::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // A former buddy may still report here; it no longer equals FBuddy and is ignored.
    if (Operation == fw::opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

// Nested gadgets are owned by the root and know their parent only through FParent, so the search
// goes over Root's components, not this gadget's own. If the form owns A and B, and B's parent is
// A, the form reports A and A reports B.
void TGadget::GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) {
    for (int i = 0; i < Root->ComponentCount(); ++i)
        if (auto* g = dynamic_cast<TGadget*>(Root->Components(i)); g && g->FParent == this) Proc(g);
}

void TGadget::Loaded() {
    inherited::Loaded();
    ++LoadedCalls;
    // Shows whether the reference to the buddy was already resolved when Loaded ran.
    BuddySetAtLoaded = FBuddy != nullptr;
    if (LoadedOrder) LoadedOrder->push_back(Name());
}

void TGadget::DefineProperties(fw::TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Reader and writer must handle label, value and flag in the same order. No count is written,
    // so the reader asks for the end of the list before each point. The last argument keeps an
    // empty list out of the stream.
    Filer->DefineProperty(
        "Points",
        [this](fw::TReader* R) {
            // Reading replaces the old points instead of adding to them.
            Points.clear();
            R->ReadListBegin();
            while (!R->EndOfList()) {
                TPoint point;
                point.Label = R->ReadString();
                point.Value = R->ReadInteger();
                point.On = R->ReadBoolean();
                Points.push_back(point);
            }
            R->ReadListEnd();
        },
        [this](fw::TWriter* W) {
            W->WriteListBegin();
            for (const TPoint& p : Points) {
                W->WriteString(p.Label);
                W->WriteInteger(p.Value);
                W->WriteBoolean(p.On);
            }
            W->WriteListEnd();
        },
        !Points.empty());
    Filer->DefineBinaryProperty(
        "Blob",
        [this](fw::TStream* S) {
            // The string must have its full length first, since ReadBuffer writes straight into
            // its memory.
            Blob.resize(static_cast<std::size_t>(S->Size()));
            S->ReadBuffer(Blob.data(), S->Size());
        },
        [this](fw::TStream* S) { S->WriteBuffer(Blob.data(), static_cast<fw::Int64>(Blob.size())); },
        !Blob.empty());
}

void TGadget::Published(fw::TPublisher<TGadget>& P) {
    P.Int("Count", &TGadget::Count, &TGadget::Count, 0);
    P.Int64("Big", &TGadget::Big, &TGadget::Big, 0);
    P.Float("Ratio", &TGadget::Ratio, &TGadget::Ratio, 0);
    P.Bool("Active", &TGadget::Active, &TGadget::Active, true);
    P.Char("Separator", &TGadget::Separator, &TGadget::Separator, '/').AlwaysStored();
    P.String("Caption", &TGadget::Caption, &TGadget::SetCaption, "");
    P.Enum("Shade", &TGadget::Shade, &TGadget::Shade, shLight);
    P.Set("Shades", &TGadget::Shades, &TGadget::Shades, TShades{shLight});
    P.Color("Color", &TGadget::Color, &TGadget::Color, clBtnFace);
    P.Bool("Sticky", &TGadget::Sticky, &TGadget::Sticky, true);
    P.String("About", &TGadget::About, &TGadget::About, "").NeverStored();
    // Indexed ties a fixed index to a shared getter and setter, so ShowFirst is FFlags[0] and
    // ShowLast is FFlags[1]. Their defaults match the initial {true, false}.
    P.Bool("ShowFirst", fw::Indexed(0, &TGadget::GetFlag, &TGadget::SetFlag), true);
    P.Bool("ShowLast", fw::Indexed(1, &TGadget::GetFlag, &TGadget::SetFlag), false);
    P.String("DarkHint", fw::Indexed(shDark, &TGadget::GetHint, &TGadget::SetHint), "");
    P.Object("Look", &TGadget::Look, &TGadget::SetLook);
    // There is no setter, so the collection object cannot be replaced through this property.
    P.Object("Bands", &TGadget::Bands, nullptr);
    P.Component("Buddy", &TGadget::Buddy, &TGadget::SetBuddy);
    P.Event("OnPing", &TGadget::OnPing);
}

// The cast is unchecked: Sender must be a component.
void TGadgetForm::GadgetPing(fw::TObject* Sender) {
    Pings.push_back(static_cast<fw::TComponent*>(Sender)->Name());
}

void TGadgetForm::GetChildren(fw::TGetChildProc Proc, fw::TComponent* Root) {
    for (int i = 0; i < ComponentCount(); ++i) {
        fw::TComponent* c = Components(i);
        if (!c->GetParentComponent()) Proc(c);
    }
}

// Adds to the same list as the gadgets, so a test can compare the form's turn with theirs.
void TGadgetForm::Loaded() {
    inherited::Loaded();
    if (TGadget::LoadedOrder) TGadget::LoadedOrder->push_back(Name());
}

void TGadgetForm::Published(fw::TPublisher<TGadgetForm>& P) {
    P.Method("GadgetPing", &TGadgetForm::GadgetPing);
    // Takes an int where OnPing passes the sender, so binding it to that event must be refused.
    P.Method("WrongSignature", &TGadgetForm::WrongSignature);
    P.Field("Gadget1", &TGadgetForm::Gadget1);
}

} // namespace fixture

/*
 * Keeps the owner tree as two-way links, FComponents in the owner and FOwner in the owned
 * component, and announces changes down it. Joining sets the links first and then sends opInsert;
 * RemoveComponent sends opRemove first, so the departing component hears it too. FFreeNotifies
 * holds mirrored links between components that do not share an owner. Destroy flags the tree,
 * settles those links, frees the owned components and only then leaves the owner.
 */
#include "framework/core/component.h"

#include "framework/core/class_impl.h"
#include "framework/core/global_roots.h"
#include "framework/core/reader.h"
#include "framework/core/sysutils.h"
#include "framework/core/writer.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TComponent)

void TComponent::Published(TPublisher<TComponent>& P) {
    P.String("Name", &TComponent::Name, &TComponent::SetName, "").NeverStored();
    P.Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() = default;

void TComponent::Destroy() {
    Destroying();
    RemoveGlobalRoot(this);
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        // The receiver's Notification normally drops the link; make sure it is gone either way.
        other->Notification(this, opRemove);
        // An override that skips its inherited call would leave the entry in place, and the loop
        // would never end.
        UnlinkFreeNotification(other);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
    inherited::Destroy();
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
    if (!FOwner) return;
    auto& list = FOwner->FComponents;
    const int count = static_cast<int>(list.size());
    Value = std::clamp(Value, 0, count - 1);
    const int current = ComponentIndex();
    if (current == Value) return;
    list.erase(list.begin() + current);
    // Value is the final position: with A, B, C, D, moving A to 2 leaves B, C, D after the erase
    // and B, C, A, D after the insert.
    list.insert(list.begin() + Value, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    AComponent->ValidateContainer(this);
    ValidateRename(AComponent, "", AComponent->FName);
    ValidateInsert(AComponent);
    Insert(AComponent);
    // Needs FOwner, which Insert has just set; an unnamed component has no field to bind.
    AComponent->SetReference(true);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // Sent while the component is still listed; SetReference needs FOwner, so Remove comes last.
    Notification(AComponent, opRemove);
    AComponent->SetReference(false);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    std::erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // Siblings are going too: only components others watch announce their removal.
        if (instance->FComponentState.Contains(csFreeNotification))
            RemoveComponent(instance);
        else {
            instance->SetReference(false);
            Remove(instance);
        }
        // FOwner is already null here, so the component's Destroy does not try to leave this list
        // a second time.
        instance->Free();
    }
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    // Unnamed components have an empty name, which must not match.
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    // The field is found by name, so the old one is cleared before FName changes and the new one
    // is set after.
    SetReference(false);
    ChangeName(NewName);
    SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
    // A change of case alone, button1 to Button1, must pass, because FindComponent would find the
    // component itself.
    if (AComponent && !SameText(CurName, NewName) && AComponent->FOwner == this && FindComponent(NewName))
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::SetReference(bool Enable) {
    if (!FOwner || FName.empty()) return;
    if (const TFieldInfo* field = FindPublishedField(FOwner->ClassType(), FName))
        field->Bind(FOwner, Enable ? this : nullptr);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    // Each owned component is called with the default SetChildren, so the value reaches the whole
    // tree below.
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value);
}

void TComponent::SetInline(bool Value) {
    if (Value)
        FComponentState.Include(csInline);
    else
        FComponentState.Exclude(csInline);
}

void TComponent::Destroying() {
    // A component already flagged through its owner stops here when its own Destroy runs, and the
    // subtree is not walked again.
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::Updating() {
    FComponentState.Include(csUpdating);
}

void TComponent::Updated() {
    FComponentState.Exclude(csUpdating);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // Components of one owner need no link, since the owner's Notification reaches them; the flag
    // is enough to make DestroyComponents announce this one.
    if (!FOwner || AComponent->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
            FFreeNotifies.push_back(AComponent);
            // The mirrored call adds this component to the other list and calls back once; that
            // call finds its entry present and goes no deeper.
            AComponent->FreeNotification(this);
        }
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    UnlinkFreeNotification(AComponent);
}

void TComponent::UnlinkFreeNotification(TComponent* AComponent) {
    std::erase(FFreeNotifies, AComponent);
    std::erase(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // A handler may free components: walk down and stay inside the list as it shrinks.
    std::size_t i = FComponents.size();
    while (i > 0) {
        --i;
        FComponents[i]->Notification(AComponent, Operation);
        // If the handler at index 3 of five components frees two, the size is 3 and the next index
        // is 2.
        i = std::min(i, FComponents.size());
    }
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::ReadState(TReader* Reader) {
    Reader->ReadData(this);
}

void TComponent::WriteState(TWriter* Writer) {
    Writer->WriteData(this);
}

} // namespace fw

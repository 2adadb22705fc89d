// TComponent: the owner tree, names, component state, notifications and the streaming hooks.
//
// A component owns the components created with it as owner, in insertion order, and frees them
// when it is freed. Names are identifiers, unique among the components of one owner, compared
// without case. When a component joins or leaves an owner, the owner tells every component it
// owns (opInsert/opRemove through Notification); a component with another owner learns of a
// removal only after asking with FreeNotification.
//
// End of life goes through Free(): Destroy() flags csDestroying on the whole owned tree, sends the
// free notifications, frees the owned components (last first) and leaves the owner, with every
// override still reachable. Destructors are protected.
#pragma once

#include "framework/core/persistent.h"
#include "framework/core/set.h"
#include "framework/core/types.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class TReader;
class TWriter;
template <class C> class TPublisher;

enum TComponentStateMember : Byte {
    csLoading,          // from creation by a reader until Loaded
    csReading,          // while the reader sets the component's properties
    csWriting,          // while a writer writes it
    csDestroying,       // from the start of Destroy()
    csDesigning,        // in the form designer
    csAncestor,         // belongs to an ancestor form
    csUpdating,         // between Updating and Updated
    csFixups,           // has references waiting to be resolved
    csFreeNotification, // has free-notification links
    csInline,           // a root placed inside another root
    csDesignInstance,   // the root the designer edits
};
using TComponentState = TSet<TComponentStateMember>;

enum TComponentStyleMember : Byte {
    csInheritable,
    csCheckPropAvail,
    csSubComponent,
    csTransient,
};
using TComponentStyle = TSet<TComponentStyleMember>;

enum TOperation : Byte {
    opInsert,
    opRemove,
};

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
    FW_CLASS(TComponent, TPersistent)

public:
    explicit TComponent(TComponent* AOwner);
    void Destroy() override;

    TComponent* Owner() const { return FOwner; }
    TComponent* Components(int Index) const;
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // The position in the owner's list; -1 without owner. Setting it moves the component there.
    int ComponentIndex() const;
    void SetComponentIndex(int Value);
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();
    // The owned component of that name, compared without case; nullptr when none.
    TComponent* FindComponent(const std::string& AName) const;

    const std::string& Name() const { return FName; }
    virtual void SetName(const std::string& NewName);
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }

    TComponentState ComponentState() const { return FComponentState; }
    TComponentStyle ComponentStyle() const { return FComponentStyle; }
    void SetDesigning(bool Value, bool SetChildren = true);
    void SetInline(bool Value);
    // Flags csDestroying on this component and everything it owns.
    void Destroying();
    void Updating();
    void Updated();

    // Asks AComponent to send Notification(AComponent, opRemove) here when it is freed, across
    // owners. The link goes both ways.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Streaming. GetChildren lists the components written inside this one (Root is the component
    // at the top of the stream); nothing by default. A component with a parent (a control) answers
    // HasParent and takes its reading parent through SetParentComponent.
    virtual void GetChildren(TGetChildProc Proc, TComponent* Root) {}
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual void SetChildOrder(TComponent* Child, int Order) {}
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value) {}
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);

    // A component joined (opInsert) or is leaving (opRemove). The default passes it on to every
    // owned component; overrides clear their references and call inherited.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    static void Published(TPublisher<TComponent>& P);

protected:
    ~TComponent() override;

    // Runs once after a reader has read the whole stream and resolved its references.
    virtual void Loaded();
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName);
    virtual void ValidateInsert(TComponent* AComponent) {}
    virtual void ValidateContainer(TComponent* AComponent) {}
    void ChangeName(const std::string& NewName) { FName = NewName; }

    TComponentState FComponentState;
    TComponentStyle FComponentStyle{csInheritable};

    friend class TReader;
    friend class TWriter;

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    // Points the owner's published field of this name at this component, or clears it.
    void SetReference(bool Enable);
    void UnlinkFreeNotification(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::string FName;
    Integer FTag = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};

} // namespace fw

// TFormDesigner: what a form designer offers the editors it runs. It knows the root it designs
// (a form or a data module, in csDesigning with everything it owns), takes "the root was
// modified", keeps the selection an object inspector shows, and tells its tool windows
// (TDesignWindow) when the root changed and when the designer goes away.
//
// TRootDesigner is the designer without a visual surface: it designs a given root, counts and
// reports every Modified call, and records the selection and the events it was asked to edit.
// Tests and a visual designer build on it.
#pragma once

#include "framework/core/component.h"
#include "framework/core/events.h"
#include "framework/forms/form.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class TPropInfo;
class TDesignWindow;

class TFormDesigner {
public:
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;
    // Tells the open design windows the designer has gone.
    virtual ~TFormDesigner();

    // The component being designed; nullptr once it was freed.
    virtual TComponent* Root() const = 0;
    // The root when it is a form, else nullptr.
    TCustomForm* Form() const;
    // The component the root owns whose Name is exactly Name (case counts); nullptr when none.
    TComponent* GetComponent(const String& Name) const;
    // The names of the components the root owns that are a Class or descend from it, in the
    // root's order.
    std::vector<String> GetComponentNames(TClass Class) const;

    // The designed root changed and must be saved again. The base tells every design window,
    // which refreshes what it shows; overrides call it.
    virtual void Modified();
    // What the object inspector shows: a component of the root, a collection item, or nothing.
    virtual TPersistent* Selection() const = 0;
    virtual void SelectComponent(TPersistent* Instance) = 0;
    // Asks for the code of an event of Instance (a double click on the event, or on a component
    // whose editor has no verbs).
    virtual void EditEvent(TPersistent* Instance, const TPropInfo* Event) = 0;

    // A tool window joins or leaves the designer's list.
    void AddDesignWindow(TDesignWindow* Window);
    void RemoveDesignWindow(TDesignWindow* Window);

protected:
    TFormDesigner() = default;
    // Every open design window hears that the designer (or its root) is gone.
    void CloseDesignWindows();

private:
    std::vector<TDesignWindow*> FWindows;
};

// A designer's tool window (a collection editor, a column designer): a modeless form that
// refreshes when the designer reports a change and closes when the designer or its root goes.
// Closing it frees it.
class TDesignWindow : public TForm {
    FW_CLASS(TDesignWindow, TForm)

public:
    TDesignWindow(TComponent* AOwner, TFormDesigner* ADesigner);
    void Destroy() override;

    // nullptr once the designer has gone.
    TFormDesigner* Designer() const { return FDesigner; }
    // The designed root changed: show it again.
    virtual void DesignerModified() {}
    // The designer (or its root) has gone: the window lets go of it and closes.
    virtual void DesignerClosed();

protected:
    void DoClose(TCloseAction& Action) override;

private:
    TFormDesigner* FDesigner;
};

using TEditEventEvent = std::function<void(TPersistent* Instance, const TPropInfo* Event)>;

class TRootDesigner : public TFormDesigner {
public:
    // Puts ARoot and everything it owns in csDesigning; the components created on it later join
    // in that state. The designer does not own the root: freeing the root closes the design.
    explicit TRootDesigner(TComponent* ARoot);
    ~TRootDesigner() override;

    TComponent* Root() const override;
    void Modified() override;
    int ModifiedCount() const { return FModifiedCount; }
    TPersistent* Selection() const override { return FSelection; }
    void SelectComponent(TPersistent* Instance) override;
    void EditEvent(TPersistent* Instance, const TPropInfo* Event) override;

    // What a double click on a component does: runs its component editor's Edit.
    void Edit(TComponent* Component);

    TNotifyEvent OnModified;
    TNotifyEvent OnSelectionChanged;
    TEditEventEvent OnEditEvent;

private:
    class TWatch;
    friend class TWatch;
    void Freed(TComponent* AComponent);

    TWatch* FWatch;
    TComponent* FRoot;
    TPersistent* FSelection = nullptr;
    // The selected component, watched so that freeing it clears the selection.
    TComponent* FWatched = nullptr;
    int FModifiedCount = 0;
};

} // namespace fw

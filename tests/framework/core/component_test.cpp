/*
 * Checks how components own, name, notify and free one another, and how component classes are
 * found by name. Probes append the notifications they receive and the start of their own
 * destruction to a log that the test owns, so the order of events can be compared exactly. An
 * owner frees what it owns, so most tests free only the top component. FreeNotification links
 * components that have different owners.
 */
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fw::TComponent;

// Records what reaches it: notifications, the end of life, and the state its constructor saw.
class TProbe : public TComponent {
    FW_CLASS(TProbe, TComponent)
public:
    // The base constructor joins the owner before the body runs, so the owner's designing state
    // must have reached this component by then.
    explicit TProbe(TComponent* AOwner, std::vector<std::string>* Log = nullptr)
        : TComponent(AOwner), FLog(Log) {
        DesigningInConstructor = ComponentState().Contains(fw::csDesigning);
    }
    bool DesigningInConstructor = false;

    void Notification(TComponent* AComponent, fw::TOperation Operation) override {
        inherited::Notification(AComponent, Operation);
        // A component's notifications about itself are left out of the log. Probes made without a
        // log stay silent.
        if (FLog && AComponent != this)
            FLog->push_back(Name() + (Operation == fw::opInsert ? " +" : " -") + AComponent->Name());
    }
    void Destroy() override {
        // Logged before the inherited call, while the name can still be read and before the others
        // are told.
        if (FLog) FLog->push_back("free " + Describe());
        inherited::Destroy();
    }
    // Virtual: a call from Destroy() must reach the override.
    virtual std::string Describe() const { return Name(); }

protected:
    // A protected destructor keeps probes off the stack and away from plain delete, so they have
    // to end through Free and Destroy.
    ~TProbe() override = default;

private:
    std::vector<std::string>* FLog;
};
FW_IMPLEMENT_CLASS(TProbe)

class TLabelledProbe : public TProbe {
    FW_CLASS(TLabelledProbe, TProbe)
public:
    using TProbe::TProbe;
    // The different text shows in the log whether a call made during Destroy still reaches the
    // most derived class.
    std::string Describe() const override { return "labelled " + Name(); }

protected:
    ~TLabelledProbe() override = default;
};
FW_IMPLEMENT_CLASS(TLabelledProbe)

TProbe* Make(TComponent* Owner, const char* Name, std::vector<std::string>* Log = nullptr) {
    auto* p = new TProbe(Owner, Log);
    // The name is set after joining, so the insert notice the siblings get carries an empty name.
    p->SetName(Name);
    return p;
}

TEST(Component, OwnerKeepsItsComponentsInOrderAndFindsThemWithoutCase) {
    TProbe* owner = Make(nullptr, "Owner");
    TProbe* a = Make(owner, "Alpha");
    TProbe* b = Make(owner, "Beta");
    TProbe* c = Make(owner, "Gamma");
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(c->ComponentIndex(), 2);
    EXPECT_EQ(owner->FindComponent("BETA"), b);
    // An empty name finds nothing, although unnamed components are allowed.
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    EXPECT_THROW(owner->Components(3), fw::EListError);
    // Moving the last component to the front shifts the others back by one, so Alpha goes from 0
    // to 1.
    c->SetComponentIndex(0);
    EXPECT_EQ(owner->Components(0), c);
    EXPECT_EQ(a->ComponentIndex(), 1);
    // Removing a component only detaches it. The owner will no longer free it, so the test must.
    owner->RemoveComponent(a);
    EXPECT_EQ(a->Owner(), nullptr);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(a->ComponentIndex(), -1);
    a->Free();
    owner->Free();
}

struct TNameCase {
    const char* Name;
    const char* Error; // nullptr when the name is accepted
};

// The test library finds this overload by argument type and prints the name in a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TNameCase& Case, std::ostream* Out) {
    *Out << "'" << Case.Name << "'";
}

class ComponentName : public testing::TestWithParam<TNameCase> {};

TEST_P(ComponentName, MustBeAnIdentifierUniqueInItsOwner) {
    TProbe* owner = Make(nullptr, "Owner");
    Make(owner, "Button1");
    TProbe* other = Make(owner, "Other");
    if (GetParam().Error) {
        try {
            other->SetName(GetParam().Name);
            ADD_FAILURE() << "accepted";
        } catch (const fw::EComponentError& e) {
            EXPECT_EQ(e.Message(), GetParam().Error);
        }
        // A refused name leaves the old one in place.
        EXPECT_EQ(other->Name(), "Other");
    } else {
        // OTHER is accepted because a component does not clash with itself when only the case
        // changes. An empty name is accepted too.
        other->SetName(GetParam().Name);
        EXPECT_EQ(other->Name(), GetParam().Name);
    }
    owner->Free();
}

INSTANTIATE_TEST_SUITE_P(Cases, ComponentName,
                         testing::Values(TNameCase{"Edit_2", nullptr}, TNameCase{"_x", nullptr},
                                         TNameCase{"", nullptr}, TNameCase{"OTHER", nullptr},
                                         TNameCase{"2Edit", "'2Edit' is not a valid component name"},
                                         TNameCase{"My Edit", "'My Edit' is not a valid component name"},
                                         TNameCase{"Edit.1", "'Edit.1' is not a valid component name"},
                                         TNameCase{"button1", "A component named button1 already exists"}));

TEST(Component, UnnamedComponentsShareAnOwner) {
    TProbe* owner = Make(nullptr, "Owner");
    // Two empty names do not count as duplicates.
    new TProbe(owner);
    new TProbe(owner);
    EXPECT_EQ(owner->ComponentCount(), 2);
    owner->Free();
}

TEST(Component, OwnerTellsEveryOwnedComponentOfInsertAndRemove) {
    std::vector<std::string> log;
    TProbe* owner = Make(nullptr, "Owner");
    Make(owner, "A", &log);
    TProbe* b = Make(owner, "B", &log);
    log.clear();
    auto* c = new TProbe(owner, &log); // unnamed while it joins
    // The siblings are told from the last to the first. The new component has no name yet, so
    // nothing follows the plus sign.
    EXPECT_EQ(log, (std::vector<std::string>{"B +", "A +"}));
    c->SetName("C");
    log.clear();
    b->Free();
    // B logs its own end first. Its name must last until the siblings have been told, since they
    // read it for their entries.
    EXPECT_EQ(log, (std::vector<std::string>{"free B", "C -B", "A -B"}));
    owner->Free();
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners) {
    std::vector<std::string> log;
    TProbe* form1 = Make(nullptr, "Form1");
    TProbe* form2 = Make(nullptr, "Form2");
    TProbe* source = Make(form1, "Source", &log);
    TProbe* watcher = Make(form2, "Watcher", &log);
    TProbe* bystander = Make(form2, "Bystander", &log);
    // Source and Watcher have different owners, so without this link Watcher would hear nothing.
    // Bystander shares Watcher's owner but did not ask, and stays out of the log.
    source->FreeNotification(watcher);
    log.clear();
    source->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"free Source", "Watcher -Source"}));

    TProbe* second = Make(form1, "Second", &log);
    second->FreeNotification(bystander);
    // Removing the link undoes it fully, so the next log holds nothing but the component's own
    // end.
    second->RemoveFreeNotification(bystander);
    log.clear();
    second->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"free Second"}));

    // The link goes both ways: a watcher freed first leaves nothing dangling behind.
    TProbe* third = Make(form1, "Third", &log);
    third->FreeNotification(watcher);
    watcher->Free();
    log.clear();
    third->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"free Third"}));
    form1->Free();
    form2->Free();
}

TEST(Component, DestroyFreesOwnedComponentsLastFirstWithOverridesAndTheOwnerFlagged) {
    std::vector<std::string> log;
    TProbe* owner = Make(nullptr, "Owner", &log);
    auto* a = new TLabelledProbe(owner, &log);
    a->SetName("A");
    Make(owner, "B", &log);
    TProbe* watched = Make(nullptr, "Watched", &log);
    // The link is recorded on both components, which is what lets Watched hear of B's end below.
    watched->FreeNotification(owner->Components(1));
    log.clear();
    // The owner frees B before A, the reverse of the order they joined. B is detached and its
    // siblings told before its own Destroy runs, and that Destroy then informs Watched. A has no
    // such links, so its removal sends no notices.
    owner->Free();
    // B has free-notification links, so its siblings hear of it and Watched learns it is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"free Owner", "A -B", "Owner -B", "free B", "Watched -B",
                                             "free labelled A"}));
    log.clear();
    watched->Free(); // B asked for notification and is gone: nothing may reach it
    EXPECT_EQ(log, (std::vector<std::string>{"free Watched"}));
}

TEST(Component, OwnedComponentsAreFreedWhileTheOwnerIsFlaggedDestroying) {
    TProbe* owner = Make(nullptr, "Owner");
    // The owner lets go of a component just before freeing it, so remember who it was.
    struct TObserver : TProbe {
        explicit TObserver(TComponent* AOwner, bool* Seen)
            : TProbe(AOwner), FFirstOwner(AOwner), FSeen(Seen) {}
        // The first owner can still be read here, because its own Destroy is running and frees
        // this component from within.
        void Destroy() override {
            *FSeen = FFirstOwner->ComponentState().Contains(fw::csDestroying) &&
                     ComponentState().Contains(fw::csDestroying) && !Owner();
            TProbe::Destroy();
        }
        TComponent* FFirstOwner;
        bool* FSeen;
    };
    bool seen = false;
    new TObserver(owner, &seen);
    owner->Free();
    EXPECT_TRUE(seen);
}

TEST(Component, ComponentsOfADesigningOwnerAreDesigningInTheirConstructor) {
    TProbe* form = Make(nullptr, "Form");
    // The flag spreads to components already owned, and later ones take it over when they join.
    form->SetDesigning(true);
    auto* dropped = new TProbe(form);
    EXPECT_TRUE(dropped->DesigningInConstructor);
    EXPECT_TRUE(dropped->ComponentState().Contains(fw::csDesigning));
    form->SetDesigning(false);
    EXPECT_FALSE(dropped->ComponentState().Contains(fw::csDesigning));
    // The owner frees this probe, so the pointer need not be kept.
    EXPECT_FALSE((new TProbe(form))->DesigningInConstructor);
    form->Free();
}

TEST(ClassRegistry, FindsRegisteredClassesByNameAndCreatesThemWithTheirOwner) {
    // The registry is shared by the whole process, so a class stays known after the test unless it
    // is unregistered.
    fw::RegisterClasses({TProbe::StaticClass(), TLabelledProbe::StaticClass()});
    fw::RegisterClass(TProbe::StaticClass()); // again: no effect
    EXPECT_EQ(fw::GetClass("tlabelledprobe"), TLabelledProbe::StaticClass());
    // GetClass answers null for an unknown name, where FindClass raises.
    EXPECT_EQ(fw::GetClass("TMissing"), nullptr);
    try {
        fw::FindClass("TMissing");
        FAIL();
    } catch (const fw::EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TMissing not found");
    }
    TProbe* owner = Make(nullptr, "Owner");
    // The factory builds the registered class from a name alone and hands the new component to the
    // owner, which frees it below.
    TComponent* made = fw::FindClass("TLabelledProbe")->Factory(owner);
    EXPECT_EQ(made->ClassName(), "TLabelledProbe");
    EXPECT_EQ(made->Owner(), owner);
    fw::UnRegisterClass(TLabelledProbe::StaticClass());
    EXPECT_EQ(fw::GetClass("TLabelledProbe"), nullptr);
    owner->Free();
}

} // namespace

// Every registered control of the framework and every registered class of the library, written
// to a form file and read back into a new form: with each published property given a value of its
// own, with all of them at once, and with all defaults. A class registered later is covered
// without a line here; a property it loses, or stores although it is at its default, fails the
// test under the class's and the property's name.
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/reader.h"
#include "framework/core/settings.h"
#include "framework/core/writer.h"
#include "framework/forms/headless_driver.h"
#include "tests/streaming/published_values.h"
#include "tests/streaming/round_trip_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantic::test {

FW_IMPLEMENT_CLASS(TRoundTripForm)

namespace {

const bool FormRegistered = (fw::RegisterClass(TRoundTripForm::StaticClass()), true);

bool IsLibraryClass(fw::TClass Class) {
    return std::string(Class->Name).starts_with("Txk");
}

// What a form can hold: concrete components, neither forms nor data modules themselves.
std::vector<std::string> RoundTripClasses() {
    std::vector<std::string> names;
    for (fw::TClass c : fw::GetRegisteredClasses()) {
        if (!c->Factory || c->InheritsFrom(fw::TCustomForm::StaticClass()) ||
            c->InheritsFrom(fw::TDataModule::StaticClass()))
            continue;
        if (c->InheritsFrom(fw::TControl::StaticClass()) || IsLibraryClass(c)) names.push_back(c->Name);
    }
    return names;
}

// The lines of each path whose text differs, or that only one side has.
std::string Differences(const TSnapshot& Written, const TSnapshot& Read) {
    std::string out;
    auto lookup = [](const TSnapshot& s, const std::string& path) -> const std::string* {
        for (const auto& [p, v] : s)
            if (p == path) return &v;
        return nullptr;
    };
    for (const auto& [path, value] : Written) {
        const std::string* other = lookup(Read, path);
        if (!other)
            out += "  " + path + " = '" + value + "' is missing after reading\n";
        else if (*other != value)
            out += "  " + path + " = '" + value + "' reads back as '" + *other + "'\n";
    }
    for (const auto& [path, value] : Read)
        if (!lookup(Written, path)) out += "  " + path + " appears only after reading\n";
    return out;
}

class RoundTrip : public ::testing::TestWithParam<std::string> {
protected:
    // Bare INI names (a component that saves its bounds when freed) go to a directory of the
    // test's own, so that tests running side by side do not read each other's.
    RoundTrip() : Class(fw::FindClass(GetParam())), FSavedWinDir(fw::WindowsDirectory()) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        FWinDir = ::testing::TempDir() + "vantic_round_trip_" + test;
        std::filesystem::create_directories(FWinDir);
        fw::SetWindowsDirectory(FWinDir);
    }
    ~RoundTrip() override {
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        fw::SetWindowsDirectory(FSavedWinDir);
        std::filesystem::remove_all(FWinDir);
    }

    // A form whose colour and font differ from every control's own, so that what a control
    // takes from its parent shows.
    TRoundTripForm* NewForm() {
        auto* form = new TRoundTripForm(fw::Application());
        form->SetName("RoundTripForm");
        form->SetBounds(40, 30, 400, 300);
        form->SetColor(fw::clInfoBk);
        form->Font()->SetName("Arial");
        form->Font()->SetHeight(-15);
        return form;
    }
    fw::TComponent* Place(TRoundTripForm* Form) {
        fw::TComponent* c = Class->Factory(Form);
        c->SetName("Subject");
        if (auto* control = dynamic_cast<fw::TControl*>(c)) {
            control->SetParent(Form);
            if (AutoSized(c))
                control->SetBounds(12, 16, control->Width(), control->Height());
            else
                control->SetBounds(12, 16, 150, 70);
        }
        return c;
    }
    // An auto-sized control takes its size from its content when it is loaded, whatever the
    // file says; its size is not a value of its own to give.
    static bool AutoSized(const fw::TComponent* Subject) {
        const fw::TPropInfo* p = fw::GetPropInfo(Subject->ClassType(), "AutoSize");
        return p && p->GetText(Subject) == "True";
    }
    static bool IsSize(const fw::TPropInfo* Prop) {
        return Prop->Name() == "Width" || Prop->Name() == "Height";
    }

    // Writes Form, frees it, reads the text into a new form and compares the subject's
    // published values and the text the new form writes with the first.
    void Check(TRoundTripForm* Form, const std::string& What) {
        SCOPED_TRACE(What);
        const TSnapshot before = Snapshot(Form->FindComponent("Subject"));
        const std::string text = fw::WriteComponentToText(Form);
        Form->Free();
        // What a component saved to its INI file when freed is not part of the form file; left
        // there, a component that loads it at start would read it back over the stream.
        ClearWinDir();
        fw::TComponent* read = nullptr;
        try {
            read = fw::ReadComponentFromText(text, nullptr, fw::Application());
        } catch (const fw::Exception& e) {
            ADD_FAILURE() << "reading fails: " << e.Message() << "\n" << text;
            return;
        }
        const std::string again = fw::WriteComponentToText(read);
        EXPECT_EQ(Differences(before, Snapshot(read->FindComponent("Subject"))), "") << text;
        EXPECT_EQ(again, text);
        read->Free();
    }

    fw::THeadlessDriver Driver;
    fw::TClass Class;

private:
    void ClearWinDir() {
        for (const auto& entry : std::filesystem::directory_iterator(FWinDir))
            std::filesystem::remove_all(entry);
    }

    std::string FSavedWinDir;
    std::string FWinDir;
};

// A value that needs another first (an item index its items) does not take alone; the test of
// all values at once requires it.
TEST_P(RoundTrip, EachPublishedPropertyAlone) {
    for (const fw::TPropInfo* p : SettableProperties(Class)) {
        TRoundTripForm* form = NewForm();
        fw::TComponent* subject = Place(form);
        std::string why;
        if ((IsSize(p) && AutoSized(subject)) || !TValueSource(form).SetOtherValue(subject, *p, why)) {
            form->Free();
            continue;
        }
        Check(form, p->Name());
    }
}

// Two sweeps, so that a value that needs another set first takes in the second.
TEST_P(RoundTrip, AllPublishedPropertiesAtOnce) {
    TRoundTripForm* form = NewForm();
    fw::TComponent* subject = Place(form);
    // A control aligned from the start is let go first, so that its position takes a value.
    if (auto* control = dynamic_cast<fw::TControl*>(subject)) control->SetAlign(fw::alNone);
    TValueSource values(form);
    std::vector<const fw::TPropInfo*> pending;
    for (const fw::TPropInfo* p : SettableProperties(Class)) {
        std::string why;
        if (!(IsSize(p) && AutoSized(subject)) && !values.SetOtherValue(subject, *p, why))
            pending.push_back(p);
    }
    for (const fw::TPropInfo* p : pending) {
        std::string why;
        EXPECT_TRUE(values.SetOtherValue(subject, *p, why)) << p->Name() << ": " << why;
    }
    Check(form, "all at once");
}

// Written whatever its value: always stored, without a default, or the tab position, which a
// placed control always has (never the declared -1).
bool AlwaysWritten(fw::TClass Class, const std::string& Path) {
    const std::size_t dot = Path.find('.');
    const fw::TPropInfo* p = fw::GetPropInfo(Class, Path.substr(0, dot));
    if (!p) return false;
    if (p->StoredRule() == fw::srAlways || std::holds_alternative<std::monostate>(p->Default()) ||
        p->Name() == "TabOrder")
        return true;
    return p->Kind() == fw::tkClass && dot != std::string::npos && p->PropClass() &&
           AlwaysWritten(p->PropClass(), Path.substr(dot + 1));
}

TEST_P(RoundTrip, DefaultsAreWhatTheConstructorGives) {
    fw::TComponent* subject = Class->Factory(nullptr);
    for (const fw::TPropInfo* p : fw::GetPropList(Class)) {
        if (p->Kind() == fw::tkClass || p->Kind() == fw::tkMethod || p->StoredRule() == fw::srAlways ||
            p->StoredRule() == fw::srNever || std::holds_alternative<std::monostate>(p->Default()))
            continue;
        EXPECT_TRUE(p->GetValue(subject) == p->Default())
            << p->Name() << " is " << p->GetText(subject) << " after construction, not its declared default";
    }
    subject->Free();
}

TEST_P(RoundTrip, AllDefaults) {
    TRoundTripForm* form = NewForm();
    fw::TComponent* subject = Place(form);
    // The one value a placed control has of its own: the caption its name gives it.
    auto* control = dynamic_cast<fw::TControl*>(subject);
    if (control && control->ControlStyle().Contains(fw::csSetCaption)) control->SetCaption("");
    const fw::TFormObject tree = fw::ParseFormText(fw::WriteComponentToText(form));
    const auto written = std::find_if(tree.Children.begin(), tree.Children.end(),
                                      [](const fw::TFormObject& o) { return o.Name == "Subject"; });
    ASSERT_NE(written, tree.Children.end());
    for (const fw::TFormProperty& p : written->Properties)
        EXPECT_TRUE(AlwaysWritten(Class, p.Name)) << p.Name << " is written at its default";
    Check(form, "defaults");
}

// The library registers its classes when it is loaded: a test program that dropped it would
// silently cover the framework alone.
TEST(RoundTripClasses, IncludeTheLibrarys) {
    const std::vector<std::string> names = RoundTripClasses();
    EXPECT_NE(std::find(names.begin(), names.end(), "TxkPanel"), names.end());
}

INSTANTIATE_TEST_SUITE_P(Registered, RoundTrip, ::testing::ValuesIn(RoundTripClasses()),
                         [](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });

} // namespace
} // namespace vantic::test

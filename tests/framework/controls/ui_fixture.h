// A shown form on the headless back end, with a log the test controls write to, freed after
// each test so the process-wide window state starts clean.
#pragma once

#include "framework/controls/controls.h"
#include "framework/core/keys.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "framework/stdctrls/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Form = new TForm(Application());
        Form->SetName("TestForm");
        Form->SetBounds(100, 100, 400, 300);
        Application()->OnException = [this](TObject*, const Exception& E) { Errors.push_back(E.Message()); };
    }
    ~UiTest() override {
        Application()->OnException = nullptr;
        for (int i = Screen()->FormCount() - 1; i >= 0; --i) Screen()->Forms(i)->Free();
        Driver.ProcessMessages();
    }

    template <class T> T* Add(const std::string& Name, TWinControl* Parent, TRect Bounds) {
        T* c = new T(Form);
        c->SetName(Name);
        c->SetParent(Parent);
        c->SetBoundsRect(Bounds);
        return c;
    }
    void Log(const std::string& Entry) { Events.push_back(Entry); }

    THeadlessDriver Driver;
    TForm* Form;
    std::vector<std::string> Events;
    std::vector<std::string> Errors;
};

using Strings = std::vector<std::string>;

} // namespace fw::test

// A shown form on the headless back end for the run-time layout tests, and a directory that bare
// INI names resolve in, emptied for each test.
#pragma once

#include "framework/controls/controls.h"
#include "framework/core/settings.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantic::test {

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        FSavedWinDir = fw::WindowsDirectory();
        // One directory per test and process: typed tests share a name, and runs may overlap.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string unique =
            std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid());
        std::replace(unique.begin(), unique.end(), '/', '_');
        WinDir = ::testing::TempDir() + "vantic_layout_" + unique;
        std::filesystem::remove_all(WinDir);
        std::filesystem::create_directories(WinDir);
        fw::SetWindowsDirectory(WinDir);
        Form = new fw::TForm(fw::Application());
        Form->SetName("LayoutForm");
        Form->SetBounds(50, 50, 300, 200);
        Form->Show();
        Driver.ProcessMessages();
    }
    ~LayoutTest() override {
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        Driver.ProcessMessages();
        fw::SetWindowsDirectory(FSavedWinDir);
        std::filesystem::remove_all(WinDir);
    }

    template <class T> T* Place(const std::string& Name, fw::TRect Bounds) {
        T* c = new T(Form);
        c->SetName(Name);
        c->SetParent(Form);
        c->SetBoundsRect(Bounds);
        Driver.ProcessMessages();
        return c;
    }
    // A press, moves and a release at points of the form's client area.
    void Drag(fw::TPoint From, const std::vector<fw::TPoint>& Moves) {
        Driver.MouseDown(Form, From.X, From.Y);
        for (fw::TPoint p : Moves) Driver.MouseMove(Form, p.X, p.Y);
        Driver.MouseUp(Form, Moves.empty() ? From.X : Moves.back().X,
                       Moves.empty() ? From.Y : Moves.back().Y);
    }
    std::string Path(const std::string& Name) const { return WinDir + "/" + Name; }
    std::string Read(const std::string& Name) const {
        std::ifstream in(Path(Name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& Name, const std::string& Text) const { std::ofstream(Path(Name)) << Text; }

    fw::THeadlessDriver Driver;
    fw::TForm* Form;
    std::string WinDir;
    std::vector<std::string> Events;

private:
    std::string FSavedWinDir;
};

} // namespace vantic::test

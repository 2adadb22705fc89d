/*
 * Tests a TRegistry that takes its keys and values from a text file laid out in sections, one per
 * key. The fixture points the library at a temporary directory and a file name in it, a test
 * writes the sections with Store, and a TRegistry created afterwards answers from them. When a
 * test writes no file, the answers are the library's defaults.
 */
#include "framework/core/registry.h"
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"
#include "tests/framework/core/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace fw;

// A temporary per-user directory and a registry file in it that a test may fill.
struct Registry : ::testing::Test {
    // Declared first because Dir and File are initialised from it, in declaration order.
    TTempDir Temp;
    String Dir = Temp.Path();
    String File = Temp / "registry.ini";
    void SetUp() override {
        SetWindowsDirectory(Dir);
        SetRegistryFileName(File);
    }
    // The two names are set through free functions and would outlive the fixture, so they are
    // replaced before Temp is destroyed.
    void TearDown() override {
        SetRegistryFileName("");
        SetWindowsDirectory("");
    }
    // Opening the stream truncates the file, so a second Store replaces the first text. The
    // temporary closes at the end of the statement, before anything reads the file.
    void Store(const String& Text) const { std::ofstream(File) << Text; }

    // What the library asks to decide whether the database engine is installed.
    static bool EngineInstalled() {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!reg.OpenKey("SOFTWARE\\Borland\\Database Engine", false)) return false;
        const String path = reg.ReadString("DLLPATH");
        if (path.empty()) return false;
        // Pos counts from 1 and gives 0 for no match. For "/a;/b" it gives 3, and Copy takes the
        // first 2 characters, "/a".
        const int semicolon = Pos(";", path);
        const String dir = semicolon ? Copy(path, 1, semicolon - 1) : path;
        return FileExists(dir + PathDelim + "IDAPI32.DLL");
    }
};

TEST_F(Registry, TheDefaultInstallationHasTheEngine) {
    EXPECT_TRUE(EngineInstalled());
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Borland\\Database Engine"));
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reg.OpenKeyReadOnly("\\software\\borland\\DATABASE ENGINE\\"));
    EXPECT_EQ(reg.ReadString("dllpath"), Dir + "/engine");
    // A missing string value reads as empty, whereas ReadInteger raises an error for one.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_FALSE(reg.ValueExists("Missing"));
}

TEST_F(Registry, AFileCanDeclareTheEngineAbsent) {
    Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Database Engine]\nDLLPATH=\n");
    EXPECT_FALSE(EngineInstalled());
    Store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Database Engine]\nDLLPATH=" + Dir + "/elsewhere;" + Dir +
          "/engine\n");
    EXPECT_FALSE(EngineInstalled()); // only the first folder counts
}

TEST_F(Registry, KeysOpenRelativeToTheOpenKeyAndValuesHaveTypes) {
    Store("[HKEY_CURRENT_USER\\Software\\Vendor\\App]\n"
          "Title=Orders\nRetries=dword:0000000a\nMask=dword:ffffffff\nBad=dword:xyz\nLong=dword:123456789\n"
          "[HKEY_CURRENT_USER\\Software\\Vendor\\App\\Grid]\nRows=dword:00000003\n"
          "[HKEY_CURRENT_USER\\Software\\Vendor\\Other\\Deep]\n");
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("Software\\Vendor")); // exists because keys below it do
    EXPECT_FALSE(reg.OpenKey("Software\\Nobody", true));
    EXPECT_EQ(reg.CurrentPath(), "");
    ASSERT_TRUE(reg.OpenKey("Software\\Vendor"));
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<String>{"App", "Other"}));
    ASSERT_TRUE(reg.OpenKey("App"));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Vendor\\App");
    EXPECT_EQ(reg.ReadString("title"), "Orders");
    // The digits after dword: are hexadecimal and the result is signed: 0000000a is 10 and
    // ffffffff is -1.
    EXPECT_EQ(reg.ReadInteger("Retries"), 10);
    EXPECT_EQ(reg.ReadInteger("Mask"), -1);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<String>{"Title", "Retries", "Mask", "Bad", "Long"}));
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<String>{"Grid"}));
    const auto error = [&](auto call) {
        try {
            call();
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        return String("no error");
    };
    EXPECT_EQ(error([&] { reg.ReadInteger("Title"); }), "Invalid data type for 'Title'");
    EXPECT_EQ(error([&] { reg.ReadInteger("Bad"); }), "Invalid data type for 'Bad'");
    EXPECT_EQ(error([&] { reg.ReadInteger("Long"); }), "Invalid data type for 'Long'");
    EXPECT_EQ(error([&] { reg.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
    EXPECT_EQ(error([&] { reg.ReadString("Retries"); }), "Invalid data type for 'Retries'");
    reg.CloseKey();
    EXPECT_FALSE(reg.ValueExists("Title"));
    EXPECT_TRUE(reg.OpenKey("Software\\Vendor\\App\\Grid"));
    EXPECT_EQ(reg.ReadInteger("Rows"), 3);
    // Changing the root key also closes the open key, so the path is empty again.
    reg.SetRootKey(HKEY_USERS);
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_FALSE(reg.KeyExists("Software"));
}

} // namespace

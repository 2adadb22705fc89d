/*
 * Checks loading plugins by their Windows-style module names on a system with shared libraries. A
 * name is mapped to a file, searched for in the plugin directory, loaded, asked for an entry and
 * freed again. The loaded state is process-wide, so each test must release what it loads.
 */
#include "framework/core/dynlib.h"
#include "framework/core/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

using namespace fw;

const String PluginFile = String(VANTIC_TEST_PLUGIN_DIR) + "/libJNVTEST.so";

// Asks the system directly, so the check itself cannot load the plugin.
bool PluginLoaded() {
    // RTLD_NOLOAD gives a handle only if the library is already loaded. That handle counts as a
    // use, so it is closed again.
    void* module = dlopen(PluginFile.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);
    return module != nullptr;
}

struct DynLib : ::testing::Test {
    void SetUp() override { SetPluginDirectory(VANTIC_TEST_PLUGIN_DIR); }
    void TearDown() override { SetPluginDirectory(""); }
};

TEST(DynLibNames, ModuleNamesMapToSharedLibraries) {
    // A plain name gets "lib" and ".so", and a DLL ending is dropped in either case. Names with a
    // path or already in library form stay as they are.
    const struct {
        const char* Name;
        const char* File;
    } cases[] = {
        {"JNV3032", "libJNV3032.so"}, {"JNV3032.DLL", "libJNV3032.so"},     {"jnv2532.dll", "libjnv2532.so"},
        {"libz.so", "libz.so"},       {"/opt/x/libA.so", "/opt/x/libA.so"}, {"plugins/JNV", "plugins/JNV"},
        {"A.B", "libA.B.so"}};
    for (const auto& c : cases) EXPECT_EQ(LibraryFileName(c.Name), c.File) << c.Name;
}

TEST_F(DynLib, LookingUpAModuleNeverLoadsIt) {
    ASSERT_FALSE(PluginLoaded());
    EXPECT_EQ(GetModuleHandle("JNVTEST"), nullptr);
    EXPECT_EQ(GetModuleHandle("JNVTEST.DLL"), nullptr);
    EXPECT_FALSE(PluginLoaded());

    HMODULE module = LoadLibrary("JNVTEST.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(PluginLoaded());
    EXPECT_EQ(GetModuleHandle("JNVTEST"), module);
    // If a lookup added a use, the single FreeLibrary below would not unload the plugin.
    EXPECT_EQ(GetModuleHandle("JNVTEST"), module); // looking up counts no use

    using TAnswer = int (*)();
    // The entry comes back untyped, so the cast must match the function's real signature.
    const auto answer = reinterpret_cast<TAnswer>(GetProcAddress(module, "JnvTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(PluginLoaded());
    EXPECT_EQ(GetModuleHandle("JNVTEST"), nullptr);
}

TEST_F(DynLib, MissingModulesAndEntriesAnswerNothing) {
    EXPECT_EQ(LoadLibrary("JNV3032.DLL"), nullptr);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(GetModuleHandle("JNV3032"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "JnvTestAnswer"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(DynLibSearch, ThePluginDirectoryComesFromCodeOrTheEnvironment) {
    // This test does without the fixture, so no directory has been set from code.
    EXPECT_EQ(LoadLibrary("JNVTEST"), nullptr); // neither beside the test nor on the system path
    // The variable is read at each load, so setting it after a failed attempt still helps.
    ASSERT_EQ(setenv("VANTIC_PLUGIN_DIR", VANTIC_TEST_PLUGIN_DIR, 1), 0);
    HMODULE module = LoadLibrary("JNVTEST");
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
    ASSERT_EQ(unsetenv("VANTIC_PLUGIN_DIR"), 0);
}

} // namespace

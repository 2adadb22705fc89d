// The binding over an engine library that lacks most entry points: each missing name is reported
// once, the engine counts as loaded, and the missing wrappers answer their neutral values.
#include "framework/core/dynlib.h"
#include "framework/core/settings.h"
#include "framework/dialogs/dialogs.h"
#include "framework/forms/headless_driver.h"
#include "vantic/foundation/jnv_binding.h"

#include <gtest/gtest.h>

using namespace vantic;

TEST(BindingWithPartialEngine, ReportsEachMissingEntryOnceAndAnswersNeutralValues) {
    fw::THeadlessDriver Driver;
    std::vector<std::string> Shown;
    // Each message box is recorded by its caption and then closed with a posted click on OK. The
    // order of the boxes is kept, because the comparison below is between whole vectors.
    fw::TModalResponder Previous = fw::SetModalResponder([&](fw::TCustomForm* Form) {
        Shown.push_back(fw::THeadlessDriver::Find(Form, "Message")->Caption());
        Driver.PostClick(fw::THeadlessDriver::Find(Form, "OK"));
    });
    fw::SetPluginDirectory(VANTIC_TEST_PLUGIN_DIR);
    EXPECT_FALSE(isJNVLoaded()) << "not loaded yet: the binding never loads it";
    fw::HMODULE Module = fw::LoadLibrary("JNV2532");
    ASSERT_NE(Module, nullptr);
    EXPECT_TRUE(isJNVLoaded());
    // The library's own getter reads back the mode. It starts at 0 there, so 1 can only come from
    // a call to jn_SetStringType.
    auto StringType = reinterpret_cast<int32_t (*)()>(fw::GetProcAddress(Module, "jn_StringTypeSet"));
    EXPECT_EQ(StringType(), 1) << "the binding sets the string type first";
    // The names stand in the order in which the binding reports them, so a change to that order
    // fails the comparison as surely as a lost or repeated name does.
    const std::vector<std::string> Missing = {
        "jn_SysProp",     "jn_IndexKeyField", "jn_IndexFlip",    "jn_IndexOrd",
        "jn_OrderPosGet", "jn_OrderPosSet",   "jn_RecNo",        "jn_RecCount",
        "jn_Go",          "jn_SetOrder",      "jn_Close",        "jn_CreateNew",
        "jn_CreateField", "jn_CreateExec",    "jn_SetGaugeHook", "jn_CopyStructureExtended"};
    std::vector<std::string> Expected;
    for (const std::string& Name : Missing) Expected.push_back("Could not find : " + Name);
    EXPECT_EQ(Shown, Expected);

    Shown.clear();
    EXPECT_TRUE(isJNVLoaded());
    // These two calls reach the library: its current work area starts at 1, which Select answers
    // as the previous one, and WorkArea then reads the 4 just set.
    EXPECT_EQ(xkSelect(4), 1);
    EXPECT_EQ(xkWorkArea(), 4);
    EXPECT_EQ(xkAlias(4), "") << "a null text reads as empty";
    EXPECT_EQ(xkIndexFlip(), 1);
    EXPECT_EQ(xkOrderPosGet(), 0.0);
    EXPECT_EQ(xkSysProp(jnPropOrderCount, 0), 0);
    EXPECT_FALSE(xkCreateExec());
    EXPECT_TRUE(Shown.empty()) << "reported once, when the binding resolved";
    fw::SetModalResponder(Previous);
}

// Shared pieces of the work-area engine tests: a scratch directory, a people table made through
// the engine's own creation calls, and the clean-up that empties every work area after a test.
#pragma once

#include "plugins/jnv/jnv_api.h"
#include "tests/engine/core/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace jnvtest {

using enginetest::ScratchDirectory;

inline void CloseAllWorkAreas() {
    for (int16_t Area = 1; Area <= 255; ++Area) {
        jn_Select(Area);
        jn_Close();
    }
    jn_Select(1);
}

class TWorkAreaTest : public testing::Test {
protected:
    void SetUp() override { Directory = ScratchDirectory(); }
    void TearDown() override { CloseAllWorkAreas(); }
    std::string PathOf(const std::string& Name) const { return Directory + "/" + Name; }

    // Creates people.dbf of the kind (work area left open and current) with NAME C20, AGE N3, BORN D,
    // ACTIVE L, NOTES M, and the given names with ages 10, 20, ...; answers the work area.
    int16_t MakePeople(const std::vector<std::string>& Names, int32_t Kind = -1,
                       const std::string& Name = "people.dbf") {
        const int16_t Area = jn_CreateNew(PathOf(Name).c_str(), "", Kind, 5);
        EXPECT_GT(Area, 0);
        jn_CreateField("NAME", "C", 20, 0);
        jn_CreateField("AGE", "N", 3, 0);
        jn_CreateField("BORN", "D", 8, 0);
        jn_CreateField("ACTIVE", "L", 1, 0);
        jn_CreateField("NOTES", "M", 10, 0);
        EXPECT_NE(jn_CreateExec(), 0);
        Append(Area, Names);
        return Area;
    }

    // Appends records with NAME and AGE through the work area's engine cursor.
    static void Append(int16_t Area, const std::vector<std::string>& Names);

    std::string Directory;
};

} // namespace jnvtest

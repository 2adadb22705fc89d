// A program that links the library but names none of its symbols: the classes a form file names
// must still be found, so the library has to stay linked although nothing references it.
#include "framework/core/component.h"
#include "framework/core/reader.h"

#include <gtest/gtest.h>

namespace {

TEST(FormOnly, FindsTheLibraryClassesAFormNames) {
    fw::TComponent* form = fw::ReadComponentFromText(
        "object F: TForm\n  object P: TxkPanel\n    Left = 1\n  end\n  object T: TxkText\n  end\nend\n",
        nullptr);
    EXPECT_EQ("TxkPanel", form->FindComponent("P")->ClassName());
    EXPECT_EQ("TxkText", form->FindComponent("T")->ClassName());
    form->Free();
}

} // namespace

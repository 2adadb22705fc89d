// Datasets and data sources through form text: published properties, the component reference of
// a data source, and a table streamed as active opening once loading ends.
#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/framework/data/fixture.h"

using namespace fw;
using namespace datatest;

TEST(Streaming, AnActiveTableOpensWhenLoadingEnds) {
    std::string Directory = ScratchDirectory();
    MakePeople(Directory, ".db");
    TOwned<TTable> Written(TableOn(Directory, "people.db"));
    Written->SetName("People");
    Written->SetIndexFieldNames("NAME");
    Written->SetFilter("AMOUNT > 15");
    const std::string Text = WriteComponentToText(Written.get());
    EXPECT_NE(Text.find("TableName = 'people.db'"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("Exclusive"), std::string::npos) << "defaults are not written";

    std::string Active = Text;
    Active.insert(Active.rfind("end"), "  Active = True\n");
    TOwned<TTable> Read(static_cast<TTable*>(ReadComponentFromText(Active, nullptr)));
    EXPECT_TRUE(Read->Active());
    EXPECT_EQ(Read->IndexFieldNames(), "NAME");
    EXPECT_EQ(Read->Filter(), "AMOUNT > 15");
    EXPECT_EQ(Read->FieldByName("NAME")->AsString(), "Alice");
}

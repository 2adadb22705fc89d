/*
 * Fills a work area's table through its engine cursor, giving the tests rows with a name and a
 * rising age.
 */
#include "tests/plugins/jnv/fixture.h"

#include "engine/engine.h"

namespace jnvtest {

using namespace engine;

void TWorkAreaTest::Append(int16_t Area, const std::vector<std::string>& Names) {
    const hDBICur Cursor = jn_Cursor(Area);
    ASSERT_NE(Cursor, 0u);
    CURProps Props;
    ASSERT_EQ(DbiGetCursorProps(Cursor, Props), 0);
    std::vector<FLDDesc> Fields(Props.iFields);
    ASSERT_EQ(DbiGetFieldDescs(Cursor, Fields.data()), 0);
    std::vector<std::uint8_t> Record(Props.iRecBufSize);
    for (std::size_t I = 0; I < Names.size(); ++I) {
        ASSERT_EQ(DbiInitRecord(Cursor, Record.data()), 0);
        ASSERT_EQ(SetField(Fields[0], Record.data(), TValue(Names[I])), 0);
        // The ages are 10, 20, 30 and so on, which tests use to tell the records apart.
        ASSERT_EQ(SetField(Fields[1], Record.data(), TValue(double(10 * (I + 1)))), 0);
        ASSERT_EQ(DbiAppendRecord(Cursor, Record.data()), 0);
    }
    // Goes back before the first record, so the next DbiGetNextRecord reads it.
    DbiSetToBegin(Cursor);
}

} // namespace jnvtest

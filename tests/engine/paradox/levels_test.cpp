// Reading every file level: headers built here byte by byte for versions 3 (3.0), 4 (3.5), 9
// (4.x), 11 (5.x) and 12 (7.x), which differ in the header extension and the table-name size,
// each with one data block of two records.
#include <cstring>

#include "engine/driver.h"
#include "engine/paradox/paradox.h"
#include "engine/paradox/px_bytes.h"
#include "engine/record.h"
#include "tests/engine/paradox/px_fixture.h"

using namespace pxtest;

namespace {

// Fields: Name A8, Qty S. Records: ("G\x81nter", 7) and ("Ann", -2); code page 850 where recorded.
std::vector<std::uint8_t> LegacyTable(std::uint8_t Version) {
    const bool extension = Version >= 5;
    const unsigned nameSize = Version >= 12 ? 261 : 79;
    std::vector<std::uint8_t> h(2048, 0);
    PxPut16(&h[0], 10);   // record size
    PxPut16(&h[2], 2048); // header size
    h[4] = 2;             // unkeyed
    h[5] = 1;             // 1 KB blocks
    PxPut32(&h[6], 2);    // records
    PxPut16(&h[10], 1);   // blocks in use
    PxPut16(&h[12], 1);   // blocks in file
    PxPut16(&h[14], 1);   // first block
    PxPut16(&h[16], 1);   // last block
    PxPut16(&h[33], 2);   // fields
    h[57] = Version;
    unsigned pos = 88;
    if (extension) {
        PxPut32(&h[37], 0xFF00FF00);
        PxPut16(&h[88], 0x0100u + Version);
        PxPut16(&h[106], 850);
        pos = 120;
    }
    h[pos++] = 0x01, h[pos++] = 8; // Alpha 8
    h[pos++] = 0x03, h[pos++] = 2; // Short
    pos += 4 + 4 * 2;              // table-name pointer, field-name pointers
    std::memcpy(&h[pos], "legacy", 6);
    pos += nameSize;
    std::memcpy(&h[pos], "Name\0Qty\0", 9);
    pos += 9 + 2 * 2;
    std::memcpy(&h[pos], "ascii", 6);
    std::vector<std::uint8_t> block(1024, 0);
    PxPut16(&block[4], 10); // two records
    std::memcpy(&block[6], "G\x81nter", 6);
    block[14] = 0x80, block[15] = 7;
    std::memcpy(&block[16], "Ann", 3);
    block[24] = 0x7F, block[25] = 0xFE;
    h.insert(h.end(), block.begin(), block.end());
    return h;
}

class ParadoxLevels : public TScratch {};

} // namespace

TEST_F(ParadoxLevels, ReadsEveryLevel) {
    for (std::uint8_t version : {3, 4, 9, 11, 12}) {
        SCOPED_TRACE(int(version));
        Save(PathOf("legacy.db"), LegacyTable(version));
        std::unique_ptr<TTableDriver> t;
        ASSERT_EQ(paradox::ParadoxDriverKind().Open(Files(), PathOf("legacy.db"), {}, t), DBIERR_NONE);
        EXPECT_EQ(t->Desc().Level, version);
        EXPECT_EQ(t->Desc().CodePage, version >= 5 ? 850 : 437);
        ASSERT_EQ(t->Desc().Fields.size(), 2u);
        EXPECT_STREQ(t->Desc().Fields[1].szName, "Qty");
        std::vector<std::uint8_t> b(t->Desc().RecordBufferSize);
        bool deleted = false;
        ASSERT_EQ(t->ReadRecord(0, b.data(), deleted), DBIERR_NONE);
        EXPECT_EQ(GetField(t->Desc().Fields[0], b.data()), TValue("Günter")) << "0x81 is ü in 437 and 850";
        EXPECT_EQ(GetField(t->Desc().Fields[1], b.data()), TValue(7));
        ASSERT_EQ(t->ReadRecord(1, b.data(), deleted), DBIERR_NONE);
        EXPECT_EQ(GetField(t->Desc().Fields[1], b.data()), TValue(-2));
        std::uint32_t pos = 0;
        ASSERT_EQ(t->InsertRecord(b.data(), {}, pos), DBIERR_NONE);
        EXPECT_EQ(pos, 2u);
        std::vector<std::string> problems;
        t->Check(problems);
        EXPECT_TRUE(problems.empty());
    }
}

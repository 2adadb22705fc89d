/*
 * Turns values into key bytes with AppendKey and checks that plain string comparison of the bytes
 * agrees with Compare on the values. Keys are built by appending, so a compound key is several
 * calls on one string, and each part must keep its own limits within the whole.
 */
#include "engine/index/key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::index {
namespace {

std::string KeyOf(const TValue& V, TCollation C = coExact) {
    std::string k;
    AppendKey(k, V, C);
    return k;
}

// string::compare promises only the sign of its result, so it is reduced to -1, 0 or 1 before it
// is matched with Compare.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(KeyTest, ByteOrderIsValueOrderWithinEachKind) {
    // Groups hold values that can be compared with each other, such as integers with floats or
    // dates with timestamps. Texts with an embedded zero byte pass their length, since a plain
    // literal would end at the zero.
    const std::vector<std::vector<TValue>> kinds = {
        {TValue(-1e300), TValue(-5), TValue(-0.5), TValue(0.0), TValue(-0.0), TValue(0.25),
         TValue(std::int64_t{3}), TValue(3.0), TValue(1e10)},
        {TValue(""), TValue("  "), TValue("a"), TValue(std::string("a\0", 2)), TValue(std::string("a\0b", 3)),
         TValue("a "), TValue("ab"), TValue("b"), TValue("\xC3\xA4")},
        {TValue(TDate{1}), TValue(TTimestamp{86'400'000.0 + 5}), TValue(TDate{2}), TValue(TDate{728'783})},
        {TValue(TTime{0}), TValue(TTime{1}), TValue(TTime{86'399'999})},
        {TValue(false), TValue(true)},
        {TValue(TBytes{}), TValue(TBytes{0}), TValue(TBytes{0, 0}), TValue(TBytes{1})},
    };
    for (const auto& values : kinds) {
        for (const TValue& a : values) {
            for (const TValue& b : values) {
                EXPECT_EQ(Sign(KeyOf(a).compare(KeyOf(b))), Compare(a, b))
                    << ToText(a) << " vs " << ToText(b);
            }
        }
    }
    // An empty value sorts before the lowest logical value and before empty text.
    EXPECT_LT(KeyOf(TValue()), KeyOf(TValue(false)));
    EXPECT_LT(KeyOf(TValue()), KeyOf(TValue("")));
}

TEST(KeyTest, CompoundKeysCompareByPartsInTurn) {
    auto key = [](const char* a, double b) {
        std::string k;
        AppendKey(k, TValue(a));
        AppendKey(k, TValue(b));
        return k;
    };
    // The shorter name must come first although its number is larger, so the bytes of the second
    // part may not be weighed against the "c".
    EXPECT_LT(key("ab", 9), key("abc", 1));
    EXPECT_LT(key("ab", 1), key("ab", 2));
    EXPECT_EQ(key("ab   ", 1), key("ab", 1));
}

TEST(KeyTest, CaseInsensitiveKeysFoldLetters) {
    EXPECT_EQ(KeyOf(TValue("Smith"), coCaseInsensitive), KeyOf(TValue("SMITH"), coCaseInsensitive));
    EXPECT_EQ(KeyOf(TValue("\xC3\xA4"), coCaseInsensitive), KeyOf(TValue("\xC3\x84"), coCaseInsensitive));
    EXPECT_NE(KeyOf(TValue("Smith")), KeyOf(TValue("SMITH")));
}

TEST(KeyTest, TextPrefixStartsEveryKeyThatStartsWithIt) {
    std::string prefix;
    // The trailing blank is dropped from the prefix, otherwise the key of "SM" would not start
    // with it.
    AppendTextPrefix(prefix, "sm ", coCaseInsensitive);
    for (const char* text : {"SM", "Smith", "smyth  "})
        EXPECT_TRUE(KeyOf(TValue(text), coCaseInsensitive).starts_with(prefix)) << text;
    EXPECT_FALSE(KeyOf(TValue("S"), coCaseInsensitive).starts_with(prefix));
}

} // namespace
} // namespace engine::index

/*
 * Checks the number, formatting, string, file-name and disk helpers, largely through tables of
 * inputs and results. Bad input is expected to show up either as an EConvertError or as a false,
 * default or empty result, depending on the function. Tests that change the shared format settings
 * use a fixture that resets them, and the disk tests run inside a temporary directory made
 * current, so that relative names resolve there.
 */
#include "framework/core/sysutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fw;

// Restores the English defaults after a test changes the locale.
struct SysUtils : ::testing::Test {
    // FormatSettings() hands out shared state that later conversions read, so a changed separator
    // would leak into other tests. TearDown runs even when an assertion has ended the test early.
    void TearDown() override { FormatSettings() = TFormatSettings(); }
};

TEST(SysUtilsRound, HalvesGoToTheEvenNeighbour) {
    // Round sends 2.5 to 2 and 3.5 to 4, the even neighbour in both cases, while Trunc drops the
    // fraction towards zero, so -2.6 gives -3 and -2. The value 1e15 + 0.5 is still exact in a
    // double, which makes it a true half.
    const struct {
        double Value;
        Int64 Rounded;
        Int64 Truncated;
    } cases[] = {
        {0.5, 0, 0},    {1.5, 2, 1},
        {2.5, 2, 2},    {3.5, 4, 3},
        {-0.5, 0, 0},   {-1.5, -2, -1},
        {-2.5, -2, -2}, {-3.5, -4, -3},
        {2.4999, 2, 2}, {2.5001, 3, 2},
        {-2.6, -3, -2}, {0.0, 0, 0},
        {7.0, 7, 7},    {1e15 + 0.5, 1000000000000000, 1000000000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.Value), c.Rounded) << c.Value;
        EXPECT_EQ(Trunc(c.Value), c.Truncated) << c.Value;
    }
    // NaN has no integer value, and 1e19 lies above the Int64 maximum of about 9.22e18. Both must
    // raise, as the plain C++ conversion would be undefined.
    EXPECT_THROW(Round(std::nan("")), EConvertError);
    EXPECT_THROW(Trunc(1e19), EConvertError);
}

TEST(SysUtilsIntegers, TextToIntegerAndBack) {
    EXPECT_EQ(IntToStr(-42), "-42");
    // This is 2^53 + 1, which a double cannot hold; a conversion that went through floating point
    // would print a final 2.
    EXPECT_EQ(IntToStr(Int64(9007199254740993)), "9007199254740993");
    // Blanks are allowed before the number but not after it. "$" and "0x" introduce hexadecimal,
    // so "$1F" is 31. A sign or prefix with no digits is invalid, and so is 2147483648, one above
    // the largest Integer.
    const struct {
        const char* Text;
        bool Valid;
        Integer Value;
    } cases[] = {
        {"12", true, 12},         {"  -7", true, -7},
        {"+3", true, 3},          {"$1F", true, 31},
        {"0x10", true, 16},       {"-2147483648", true, std::numeric_limits<Integer>::min()},
        {"2147483648", false, 0}, {"", false, 0},
        {"12 ", false, 0},        {"1.5", false, 0},
        {"abc", false, 0},        {"-", false, 0},
        {"$", false, 0},
    };
    for (const auto& c : cases) {
        Integer value = 0;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid) << c.Text;
        // On failure the content of value is not part of the check.
        if (c.Valid) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
        EXPECT_EQ(StrToIntDef(c.Text, -99), c.Valid ? c.Value : -99) << c.Text;
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<Int64>::max());
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
    // One more than the Int64 maximum accepted above.
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST_F(SysUtils, FloatTextUsesFifteenDigitsAndTheLocaleSeparator) {
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. 1e14 still fits in
    // fifteen digits, while 1e15 needs sixteen and switches to exponent form, as 0.00001 does at
    // the small end. Negative zero loses its sign.
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {100, "100"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {123456.789, "123456.789"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Text;
    // Blanks on both sides are accepted here, unlike in StrToInt, which rejects one at the end.
    EXPECT_EQ(StrToFloat(" 2.5e3 "), 2500);
    EXPECT_EQ(StrToFloat("+1.25"), 1.25);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    // C library parsers take "inf" as a number; this one must not. The next check allows a single
    // sign at most.
    EXPECT_THROW(StrToFloat("inf"), EConvertError);
    EXPECT_THROW(StrToFloat("+-1"), EConvertError);
    // The separator governs both directions, so the point that was valid above is now refused.
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
}

TEST_F(SysUtils, FormatDirectives) {
    EXPECT_EQ(Format("%d", 42), "42");
    EXPECT_EQ(Format("XKDBN_%s", "Grid"), "XKDBN_Grid");
    EXPECT_EQ(Format("%s(%s)", String("a"), std::string_view("b")), "a(b)");
    // A width pads with blanks on the left, or on the right after '-'. A precision means minimum
    // digits for %d, so 7 becomes 007, but maximum length for %s, so "abc" becomes "ab".
    EXPECT_EQ(Format("[%5d|%-5d|%.3d|%3s|%-3s|%.2s]", 7, 7, 7, "a", "a", "abc"),
              "[    7|7    |007|  a|a  |ab]");
    // Both spellings of the directive write capitals, and -1 shows the eight digits of a 32-bit
    // Integer.
    EXPECT_EQ(Format("%x %.4x %X", 255, 10, -1), "FF 000A FFFFFFFF");
    // The argument's own type sets the width of the unsigned reading: 32 bits for the first, 64
    // for the second.
    EXPECT_EQ(Format("%u %u", -1, Int64(-1)), "4294967295 18446744073709551615");
    EXPECT_EQ(Format("%d", Int64(-9000000000)), "-9000000000");
    // Halves go away from zero here, so 0.25 gives 0.3 and 2.5 gives 3, unlike Round. A negative
    // number that rounds to nothing prints without a sign.
    EXPECT_EQ(Format("%f %.1f %.0f %.2f", 3.14159, 0.25, 2.5, -0.001), "3.14 0.3 3 0.00");
    EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("%e", 1234.5), "1.23450000000000E+003");
    // For %e the precision counts significant digits, including the one before the point, so 3
    // gives 1.23. The exponent has a sign and three digits.
    EXPECT_EQ(Format("%.3e", -0.00012345), "-1.23E-004");
    EXPECT_EQ(Format("%g %g %.3g", 0.5, 1e20, 1234.5), "0.5 1E20 1.23E3");
    EXPECT_EQ(Format("%m %m", 1234.5, -3.0), "$1,234.50 ($3.00)");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%s%s", 'a', "b"), "ab");
    // An explicit index also moves the running position: %0:s takes "a", so the plain %s after it
    // takes argument 1, "b".
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    // A star takes its number from the argument list ahead of the value: 4 and 1, then 3 and 2,
    // then precision 1 and 1.25, which rounds to 1.3.
    EXPECT_EQ(Format("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 1.25), "   1|2  |1.3");
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    EXPECT_EQ(Format("%.1f %n", 1.5, 1234.0), "1,5 1.234,00");
}

TEST(SysUtilsFormat, MismatchesAndMissingArgumentsRaise) {
    // Turns the outcome into text, so one comparison covers both the throw and its wording. The
    // explicit String keeps the two deduced return types the same.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return String("no error");
    };
    // Directives do not convert between kinds: a float for %d, an integer for %f and an integer
    // for %s are all refused.
    EXPECT_EQ(message([] { Format("%d", 1.5); }), "Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%f", 1); }), "Format '%f' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%s", 1); }), "Format '%s' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%q", 1); }), "Format '%q' invalid or incompatible with argument");
    // The percent sign at the end has no directive letter. The two checks after it have valid
    // directives but too few arguments, which gives the other message.
    EXPECT_EQ(message([] { Format("abc%", 1); }), "Format 'abc%' invalid or incompatible with argument");
    EXPECT_EQ(message([] { Format("%d %d", 1); }), "No argument for format '%d %d'");
    EXPECT_EQ(message([] { Format("%5:d", 1); }), "No argument for format '%5:d'");
}

TEST(SysUtilsStrings, TrimCaseAndCompare) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // UpperCase changes ASCII letters alone. The Ansi version maps single bytes as in
    // Windows-1252, where \xFF pairs with \x9F and \x9A with \x8A, while \xF7 is a sign without
    // case.
    EXPECT_EQ(UpperCase("abc\xE9"), "ABC\xE9");
    EXPECT_EQ(AnsiUpperCase("abc\xE9\xFF\x9A\xF7"), "ABC\xC9\x9F\x8A\xF7");
    EXPECT_EQ(AnsiLowerCase("ABC\xC9\xD7"), "abc\xE9\xD7");
    EXPECT_EQ(LowerCase("ABC"), "abc");
    EXPECT_EQ(CompareText("columns", "COLUMNS"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_TRUE(SameText("Name", "NAME"));
    EXPECT_FALSE(SameText("Name", "Names"));
    // CompareStr goes by byte value, so 'B' (0x42) comes before 'a' (0x61).
    EXPECT_LT(CompareStr("B", "a"), 0);
    // Bytes must be compared as unsigned; as a signed char, \xE9 would be negative and sort before
    // "z".
    EXPECT_GT(CompareStr("\xE9", "z"), 0);
    EXPECT_EQ(AnsiCompareText("\xC9t\xE9", "\xE9T\xC9"), 0);
}

TEST(SysUtilsStrings, SubstringsQuotingAndIdentifiers) {
    // Positions count from 1, which leaves 0 free to mean not found. An empty search text also
    // gives 0.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos(".DB ", "X.DB Y"), 2);
    EXPECT_EQ(Pos("z", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
    // A start of 0 is treated as 1 and the count is kept whole, giving two characters. A start
    // past the end or a negative count gives an empty string instead of an error.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    for (const char* good : {"Name", "_x1", "a"}) EXPECT_TRUE(IsValidIdent(good)) << good;
    for (const char* bad : {"", "1a", "a b", "a.b", "\xE9"}) EXPECT_FALSE(IsValidIdent(bad)) << bad;
    // CR, LF, CR LF and LF CR are each turned into one break. Note the last: string lists read
    // that same pair as two breaks.
    EXPECT_EQ(AdjustLineBreaks("a\rb\nc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(AdjustLineBreaks("a\r\n\r\nb", tlbsLF), "a\n\nb");
}

TEST(SysUtilsStrings, FieldListSplitsOnSemicolonsAndTrims) {
    const String fields = " Name ; City;; Zip ";
    std::vector<String> items;
    // ExtractFieldName moves pos past the item and its semicolon, which is what ends this loop.
    // Positions count from 1, so the end is reached when pos exceeds the length. The two adjacent
    // semicolons yield an empty item.
    for (int pos = 1; pos <= static_cast<int>(fields.size());) items.push_back(ExtractFieldName(fields, pos));
    EXPECT_EQ(items, (std::vector<String>{"Name", "City", "", "Zip"}));
    int pos = 1;
    EXPECT_EQ(ExtractFieldName("Single", pos), "Single");
    // Six characters were read, so pos is one past the end.
    EXPECT_EQ(pos, 7);
}

TEST(SysUtilsFiles, FileNameParts) {
    // A dot counts as an extension only after the last slash, so "a.b/c" has none, and only the
    // last dot matters in "arch.tar.gz". A final dot is itself the extension. Dir is Path without
    // its closing slash, except at the root, where the slash is all there is.
    const struct {
        const char* Name;
        const char* Ext;
        const char* Path;
        const char* Dir;
        const char* File;
        const char* Changed; // with ".INI"
    } cases[] = {
        {"layout", "", "", "", "layout", "layout.INI"},
        {"layout.cfg", ".cfg", "", "", "layout.cfg", "layout.INI"},
        {"/data/cust.db", ".db", "/data/", "/data", "cust.db", "/data/cust.INI"},
        {"a.b/c", "", "a.b/", "a.b", "c", "a.b/c.INI"},
        {"/x", "", "/", "/", "x", "/x.INI"},
        {"dir/", "", "dir/", "dir", "", "dir/.INI"},
        {"arch.tar.gz", ".gz", "", "", "arch.tar.gz", "arch.tar.INI"},
        {"name.", ".", "", "", "name.", "name.INI"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
        EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
        EXPECT_EQ(ExtractFileDir(c.Name), c.Dir) << c.Name;
        EXPECT_EQ(ExtractFileName(c.Name), c.File) << c.Name;
        EXPECT_EQ(ChangeFileExt(c.Name, ".INI"), c.Changed) << c.Name;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    // Removing the slash here would turn the root into an empty path.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
    EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
    // Going up from the root stays at the root.
    EXPECT_EQ(ExpandFileName("/../.."), "/");
}

// A fresh temporary directory that is the current directory for the test.
struct SysUtilsDisk : ::testing::Test {
    String Dir;
    String OldCwd;
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array rather than a pointer to a literal.
        char tmpl[] = "/tmp/fw_sysutils_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
        char cwd[4096];
        // Has to be read before chdir, since TearDown needs the way back.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        OldCwd = cwd;
        ASSERT_EQ(chdir(Dir.c_str()), 0);
    }
    void TearDown() override {
        // The current directory belongs to the whole process, so it is restored before the
        // directory is deleted from under it.
        ASSERT_EQ(chdir(OldCwd.c_str()), 0);
        std::system(("rm -rf '" + Dir + "'").c_str());
    }
    // The temporary stream closes at the end of the statement, so the file is complete when Touch
    // returns.
    static void Touch(const String& Name) { std::ofstream(Name) << "x"; }
};

TEST_F(SysUtilsDisk, ExistenceIsRelativeToTheCurrentDirectory) {
    Touch("Cust.DB");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    EXPECT_TRUE(FileExists("Cust.DB"));
    EXPECT_TRUE(FileExists(Dir + "/Cust.DB"));
    // Relies on a file system that tells upper from lower case, as do the lookups below, which
    // return the name as spelled on disk.
    EXPECT_FALSE(FileExists("cust.db"));
    EXPECT_FALSE(FileExists("sub"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists("sub"));
    EXPECT_FALSE(DirectoryExists("Cust.DB"));
    EXPECT_EQ(ExpandFileName("sub/../Cust.DB"), ExpandFileName(Dir) + "/Cust.DB");
    EXPECT_EQ(FindFileCaseInsensitive(Dir, "cust.db"), Dir + "/Cust.DB");
    EXPECT_EQ(FindFileCaseInsensitive(Dir, "Cust.DB"), Dir + "/Cust.DB");
    // No match and an unreadable directory both give an empty string, not an exception.
    EXPECT_EQ(FindFileCaseInsensitive(Dir, "orders.db"), "");
    EXPECT_EQ(FindFileCaseInsensitive(Dir + "/missing", "x"), "");
}

TEST_F(SysUtilsDisk, RenameKeepsAnExistingTargetAndDeleteTakesFilesOnly) {
    Touch("a");
    Touch("b");
    // The POSIX rename call would replace "b" silently, so the helper has to refuse an existing
    // target itself. "a" must survive the refusal, as the next rename uses it.
    EXPECT_FALSE(RenameFile("a", "b"));
    EXPECT_TRUE(RenameFile("a", "c"));
    EXPECT_FALSE(FileExists("a"));
    EXPECT_TRUE(FileExists("c"));
    ASSERT_EQ(mkdir("sub", 0755), 0);
    EXPECT_FALSE(DeleteFile("sub"));
    EXPECT_TRUE(DeleteFile("c"));
    EXPECT_FALSE(DeleteFile("c"));
}

} // namespace

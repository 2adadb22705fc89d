/*
 * Checks reading and writing of INI files, both on disk through TIniFile and as plain text through
 * TIniDocument. Each write reaches the disk at once through a temporary file that replaces the old
 * one, so a failed write leaves the old content. Edits keep comments, line endings and the
 * spelling of names. The fixture gives each test its own directory, and the tests compare whole
 * file contents to catch unwanted changes.
 */
#include "framework/core/inifiles.h"
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fw;

// Each test gets a temporary directory, which is also the per-user directory.
struct IniFiles : ::testing::Test {
    String Dir;
    void SetUp() override {
        // mkdtemp writes the real name over the X characters, so this has to be a writable array.
        char tmpl[] = "/tmp/fw_ini_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
        SetWindowsDirectory(Dir);
    }
    void TearDown() override {
        SetWindowsDirectory("");
        // Write permission comes back first, because one test takes it away and the directory
        // could not be emptied otherwise.
        std::system(("chmod -R u+w '" + Dir + "'; rm -rf '" + Dir + "'").c_str());
    }
    String Path(const String& Name) const { return Dir + "/" + Name; }
    static String Contents(const String& FileName) {
        // Binary mode keeps carriage returns visible to the comparisons.
        std::ifstream in(FileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Put(const String& FileName, const String& Text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(FileName, std::ios::binary) << Text;
    }
    // Names in the directory, to see that no temporary file is left behind.
    std::vector<String> Entries() const {
        std::vector<String> names;
        DIR* d = opendir(Dir.c_str());
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
        // readdir gives no fixed order, so the names are sorted for comparison.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniFiles, RoundTripCreatesTheFileOnTheFirstWrite) {
    {
        TIniFile ini(Path("layout.ini"));
        // Reading a missing file gives the default and does not create the file.
        EXPECT_EQ(ini.ReadString("Grid", "Left", "???"), "???");
        EXPECT_FALSE(FileExists(ini.FileName()));
        ini.WriteInteger("Grid", "Left", -10);
        ini.WriteString("Grid", "Caption", "Customers");
        ini.WriteBool("Grid", "Visible", true);
        ini.WriteInteger("Panel", "Color", -16777201);
        // Writing an existing key replaces its value in place, so Left stays the first key.
        ini.WriteInteger("Grid", "Left", 12);
    }
    EXPECT_EQ(Contents(Path("layout.ini")),
              "[Grid]\nLeft=12\nCaption=Customers\nVisible=1\n\n[Panel]\nColor=-16777201\n");
    // A second object shows that the values come from the disk and not from memory.
    TIniFile ini(Path("layout.ini"));
    EXPECT_EQ(ini.ReadInteger("Grid", "Left", 0), 12);
    EXPECT_EQ(ini.ReadString("Grid", "Caption", ""), "Customers");
    EXPECT_TRUE(ini.ReadBool("Grid", "Visible", false));
    EXPECT_EQ(ini.ReadInteger("Panel", "Color", 0), -16777201);
    EXPECT_EQ(ini.ReadSections(), (std::vector<String>{"Grid", "Panel"}));
    EXPECT_EQ(ini.ReadSection("grid"), (std::vector<String>{"Left", "Caption", "Visible"}));
    EXPECT_EQ(ini.ReadSectionValues("Panel"), (std::vector<String>{"Color=-16777201"}));
    EXPECT_EQ(Entries(), (std::vector<String>{"layout.ini"}));
}

TEST_F(IniFiles, MissingKeysSectionsAndFilesGiveTheDefault) {
    // A number may be decimal, or hexadecimal with 0x or a dollar sign, so $10 reads as 16. Text
    // that is not a number gives the default.
    Put(Path("a.ini"), "[S]\nK=5\nBad=x5\nHex=0x1F\nDollar=$10\nZero=0\n");
    TIniFile ini(Path("a.ini"));
    EXPECT_EQ(ini.ReadInteger("S", "K", 1), 5);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Nowhere", "K", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "Dollar", 0), 16);
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
    EXPECT_TRUE(ini.SectionExists("s"));
    EXPECT_FALSE(ini.SectionExists("T"));
    EXPECT_TRUE(ini.ValueExists("S", "k"));
    EXPECT_FALSE(ini.ValueExists("S", "Missing"));
    EXPECT_TRUE(ini.ReadSection("Nowhere").empty());

    TIniFile none(Path("none.ini"));
    // Erasing from a file that does not exist does nothing and must not create it.
    none.EraseSection("S");
    none.DeleteKey("S", "K");
    EXPECT_EQ(none.ReadString("S", "K", "dflt"), "dflt");
    EXPECT_FALSE(FileExists(none.FileName()));
}

TEST_F(IniFiles, EraseAndDeleteKeepTheRestOfTheFile) {
    Put(Path("b.ini"),
        "; layout of the main form\r\n[One]\r\nA=1\r\n; note\r\nB=2\r\n[Two]\r\nC=3\r\n[one]\r\nA=9\r\n");
    TIniFile ini(Path("b.ini"));
    EXPECT_EQ(ini.ReadString("ONE", "a", ""), "1"); // the first of repeated sections is read
    // Only the first section of that name is touched: the A=9 in the repeated one stays, and so
    // does the comment.
    ini.DeleteKey("One", "A");
    EXPECT_EQ(Contents(Path("b.ini")),
              "; layout of the main form\r\n[One]\r\n; note\r\nB=2\r\n[Two]\r\nC=3\r\n[one]\r\nA=9\r\n");
    // Erasing removes every section of that name whatever its case, together with the comments
    // inside.
    ini.EraseSection("one");
    EXPECT_EQ(Contents(Path("b.ini")), "; layout of the main form\r\n[Two]\r\nC=3\r\n");
    ini.WriteString("two", "c", "4"); // the file's spelling of names is kept
    EXPECT_EQ(Contents(Path("b.ini")), "; layout of the main form\r\n[Two]\r\nC=4\r\n");
}

TEST_F(IniFiles, MalformedTextIsIgnoredNotFatal) {
    // The cases fix these rules: keys before the first header are ignored, outer spaces and a
    // matching pair of quotes are dropped, a value starts after the first equals sign, the first
    // of repeated keys wins, and a header may lack its closing bracket. Bytes in front of the
    // first header hide it, so the default comes back.
    const struct {
        const char* Text;
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"K=before any section\n[S]\nK=1", "S", "K", "1"},
        {"[S]\nno equals sign\nK = spaced value  \n", "S", "K", "spaced value"},
        {"[S]\n;K=commented\nK=2\n", "S", "K", "2"},
        {"[S]\n=no key\n", "S", "", "dflt"},
        {"[ S ]\nK=3", "S", "K", "3"},
        {"[S\nK=unclosed header", "S", "K", "unclosed header"},
        {"[S]\nK=\"quoted\"\n", "S", "K", "quoted"},
        {"[S]\nK='x'\n", "S", "K", "x"},
        {"[S]\nK=\"half\n", "S", "K", "\"half"},
        {"[S]\nK=a=b\n", "S", "K", "a=b"},
        {"[S]\nK=1\nK=2\n", "S", "K", "1"},
        {"[S]\r\nK=crlf\r\n", "S", "K", "crlf"},
        {"[]\nK=empty section\n", "", "K", "empty section"},
        {"\xFF\xFE[S]\nK=1", "S", "K", "dflt"},
        {"", "S", "K", "dflt"},
        {"[S]\nK=", "S", "K", ""},
    };
    for (const auto& c : cases) {
        const TIniDocument doc(c.Text);
        EXPECT_EQ(doc.ReadString(c.Section, c.Key, "dflt"), c.Expected) << c.Text;
        // Writing the text out and parsing it again must give the same answer.
        EXPECT_EQ(TIniDocument(doc.Text()).ReadString(c.Section, c.Key, "dflt"), c.Expected) << c.Text;
    }
    // The length is given because the literal holds a zero byte, where a plain C string would end.
    // The value keeps that byte.
    const TIniDocument binary(std::string_view("[S]\nK=a\0b\n", 10));
    EXPECT_EQ(binary.ReadString("S", "K", ""), std::string_view("a\0b", 3));
}

TEST_F(IniFiles, NamesAndValuesThatWouldBreakTheFileAreRefused) {
    TIniFile ini(Path("c.ini"));
    ini.WriteString("S", "K", "ok");
    const String before = Contents(ini.FileName());
    // Each case would read back as something else: a line break starts a new line, a bracket ends
    // or begins a header, a semicolon begins a comment, and an equals sign ends the key.
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {{"S", "K", "two\nlines"}, {"S", "K", "cr\r"}, {"S]x", "K", "v"}, {"S\n[T]", "K", "v"},
                 {"S", "a=b", "v"},        {"S", "[T]", "v"},  {"S", ";K", "v"},  {"S", " ", "v"}};
    for (const auto& c : cases)
        EXPECT_THROW(ini.WriteString(c.Section, c.Key, c.Value), EIniFileException) << c.Key;
    EXPECT_EQ(Contents(ini.FileName()), before);
}

TEST_F(IniFiles, BareNamesResolveInThePerUserDirectory) {
    const String envDir = Path("env");
    ASSERT_EQ(setenv("VANTIC_WINDIR", envDir.c_str(), 1), 0);
    // A directory set from code goes before the environment, so the fixture's has to be cleared
    // for the variable to count.
    SetWindowsDirectory("");
    {
        TIniFile ini("screen.INI");
        EXPECT_EQ(ini.FileName(), envDir + "/screen.INI");
        // The test never makes this directory; the write has to create it.
        ini.WriteInteger("Form", "Top", 3);
    }
    EXPECT_TRUE(FileExists(envDir + "/screen.INI"));
    EXPECT_FALSE(FileExists("screen.INI")); // not the current directory
    SetWindowsDirectory(Dir + "/code/");
    // The closing slash is dropped, so joining a file name does not double it.
    EXPECT_EQ(WindowsDirectory(), Dir + "/code");
    EXPECT_TRUE(DirectoryExists(Dir + "/code"));
    EXPECT_EQ(TIniFile("x.ini").FileName(), Dir + "/code/x.ini");
    // A name that contains a slash is used as given, even when it is relative.
    EXPECT_EQ(TIniFile("./x.ini").FileName(), "./x.ini");
    SetWindowsDirectory("");
    ASSERT_EQ(unsetenv("VANTIC_WINDIR"), 0);
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", Dir.c_str(), 1), 0);
    // The configuration directory is shared with other programs, so a subfolder is added, whereas
    // VANTIC_WINDIR is used as it stands.
    EXPECT_EQ(WindowsDirectory(), Dir + "/dbvantic");
    ASSERT_EQ(unsetenv("XDG_CONFIG_HOME"), 0);
    EXPECT_EQ(WindowsDirectory(), String(std::getenv("HOME")) + "/.config/dbvantic");
}

TEST_F(IniFiles, AFailedWriteLeavesTheOldFileAndRaises) {
    TIniFile ini(Path("d.ini"));
    ini.WriteString("S", "K", "old");
    const String before = Contents(ini.FileName());
    // A file-size limit below the new text makes the write of the temporary file fail, for any user.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, writing past the limit fails with an error instead of ending the
    // process.
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without special rights.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        ini.WriteString("S", "K", "a new value longer than the limit");
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + ini.FileName());
    }
    // Lifted before the checks, so that nothing written later by the test program is cut off at 8
    // bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(Contents(ini.FileName()), before);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");
    // The temporary file must be removed after the failure as well.
    EXPECT_EQ(Entries(), (std::vector<String>{"d.ini"}));
}

TEST_F(IniFiles, AnUnwritableDirectoryRaisesAndKeepsTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TIniFile ini(Path("e.ini"));
    ini.WriteString("S", "K", "old");
    // The file itself stays writable, but no temporary file can be created beside it, so the write
    // fails before the old content is touched.
    ASSERT_EQ(chmod(Dir.c_str(), 0555), 0);
    EXPECT_THROW(ini.WriteString("S", "K", "new"), EIniFileException);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");
}

TEST_F(IniFiles, AFolderInAMissingDirectoryOrADirectoryNameRaises) {
    // Missing directories in an explicit path are not created, unlike the per-user directory.
    EXPECT_THROW(TIniFile(Path("no/such/f.ini")).WriteString("S", "K", "v"), EIniFileException);
    ASSERT_EQ(mkdir(Path("dir.ini").c_str(), 0755), 0);
    TIniFile ini(Path("dir.ini"));
    // A directory under that name reads like an empty file, but writing to it raises.
    EXPECT_EQ(ini.ReadString("S", "K", "dflt"), "dflt");
    EXPECT_THROW(ini.WriteString("S", "K", "v"), EIniFileException);
}

TEST_F(IniFiles, TwoObjectsOnOneFileSeeEachOthersWrites) {
    TIniFile a(Path("f.ini"));
    TIniFile b(Path("f.ini"));
    a.WriteString("S", "A", "1");
    EXPECT_EQ(b.ReadString("S", "A", ""), "1");
    b.WriteString("S", "B", "2");
    // The first object must read the file again before it writes, or the B=2 written by the other
    // would be lost.
    a.WriteString("S", "C", "3");
    EXPECT_EQ(Contents(Path("f.ini")), "[S]\nA=1\nB=2\nC=3\n");
}

TEST_F(IniFiles, ALinkedFileIsReplacedBehindTheLink) {
    Put(Path("real.ini"), "[S]\nK=1\n");
    // The link's target is relative to the directory of the link, not to the current one.
    ASSERT_EQ(symlink("real.ini", Path("link.ini").c_str()), 0);
    TIniFile(Path("link.ini")).WriteString("S", "K", "2");
    struct stat st;
    // lstat looks at the link itself. Renaming the temporary file onto the link's own name would
    // turn it into a plain file and leave real.ini unchanged.
    ASSERT_EQ(lstat(Path("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Contents(Path("real.ini")), "[S]\nK=2\n");
}

} // namespace

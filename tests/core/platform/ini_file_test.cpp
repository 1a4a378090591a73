/*
 * Checks reading, changing and saving ini profiles, first in memory and then on disk. The tables
 * of the memory tests pair a text with the values or the whole text expected from it, fed in
 * through Parse. The disk tests run in a folder of their own, made and removed by IniFileOnDisk:
 * they load a file by its name, change it, call UpdateFile, then compare the bytes on disk and
 * often count the folder's entries to catch leftovers. Where saving must fail, they expect
 * EInOutError, mostly with its exact German message.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/errors.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

// The profile gets no file name, so tests built on this touch no disk.
TIniFile Parse(std::string_view text) {
    TIniFile ini;
    ini.SetText(text);
    return ini;
}

// ---------------------------------------------------------------- reading

const char* const SampleText =
    "; Velomar\r\n"
    "Stray=before any section\r\n"
    "[Main]\r\n"
    "  MainPosX = 17  \r\n"
    "mainposy=\t-3\r\n"
    "Empty=\r\n"
    "Quoted=\"  a b  \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "Eq=a=b\r\n"
    ";Commented=9\r\n"
    "no equals sign\r\n"
    "MainPosX=99\r\n"
    "[ Options ]\r\n"
    "HDOPMax=2,5\r\n"
    "[Main]\r\n"
    "Second=only in the second Main\r\n"
    "[\xC4nderung]\r\n"
    "\xFC=klein\r\n";

struct ReadCase {
    const char* Section;
    const char* Key;
    const char* Expected;
};

class IniReadString : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadString, FindsValue) {
    const TIniFile ini = Parse(SampleText);
    const ReadCase& c = GetParam();
    // "<default>" occurs nowhere in the sample text, so getting it back means the key was not
    // found, while an empty answer means it was found without a value.
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadString,
    testing::Values(ReadCase{"Main", "MainPosX", "17"},                // blanks trimmed, first key wins
                    ReadCase{"MAIN", "MAINPOSY", "-3"},                // names compared without case, tab trimmed
                    ReadCase{"Main", "Empty", ""},                     // present but empty is not the default
                    ReadCase{"Main", "Quoted", "  a b  "},             // one pair of quotes taken off
                    ReadCase{"Main", "Single", "x"},
                    ReadCase{"Main", "Half", "\"x"},                   // unmatched quote stays
                    ReadCase{"Main", "Eq", "a=b"},                     // split at the first '='
                    ReadCase{"Main", ";Commented", "<default>"},       // comments are no keys
                    ReadCase{"Main", "no equals sign", "<default>"},
                    ReadCase{"Main", "HDOPMax", "<default>"},          // key of another section
                    ReadCase{"options", "hdopmax", "2,5"},             // blanks inside brackets trimmed
                    ReadCase{"Main", "Second", "<default>"},           // only the first section counts
                    ReadCase{"", "Stray", "<default>"},                // lines before any section
                    ReadCase{"Missing", "MainPosX", "<default>"},
                    ReadCase{"\xE4nderung", "\xDC", "klein"}));        // Windows-1252 letters fold too

// A key with an empty value still exists, which ReadString with an empty default could not tell.
// HDOPMax is present, but under Options, so asking for it under Main answers false.
TEST(IniFile, SectionAndValueExists) {
    const TIniFile ini = Parse(SampleText);
    EXPECT_TRUE(ini.SectionExists("main"));
    EXPECT_TRUE(ini.SectionExists("Options"));
    EXPECT_FALSE(ini.SectionExists("Kalibrierung"));
    EXPECT_TRUE(ini.ValueExists("Main", "empty"));
    EXPECT_FALSE(ini.ValueExists("Main", "HDOPMax"));
    EXPECT_FALSE(ini.ValueExists("Nothing", "MainPosX"));
}

// One text is read three ways. No text in the table converts to 42 or 7.5, so these numbers always
// mean a fallback; keep that true when adding rows. The default true cannot be told from a
// converted true, so a separate test tries false.
struct TypedCase {
    const char* Value;
    std::int32_t Integer;  // ReadInteger with default 42
    bool Bool;             // ReadBool with default true
    double Float;          // ReadFloat with ',' and default 7.5
};

class IniTypedRead : public testing::TestWithParam<TypedCase> {};

TEST_P(IniTypedRead, ConvertsOrFallsBack) {
    const TypedCase& c = GetParam();
    const TIniFile ini = Parse(std::string("[S]\nK=") + c.Value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "K", 42), c.Integer);
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.Bool);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", 7.5, ','), c.Float);
}

// Each reader judges the text by itself. "2,5" is no integer and gives 42, but with ',' as decimal
// separator it is the float 2.5; "2.5" fits neither and gives 42 and 7.5. The prefixes $ and 0x
// mean hexadecimal to ReadInteger only, so "$10" is 16 there and 7.5 as a float. 99999999999 is
// beyond the largest 32-bit integer, 2147483647, so it falls back instead of wrapping, while a
// double holds it.
INSTANTIATE_TEST_SUITE_P(Cases, IniTypedRead,
                         testing::Values(TypedCase{"12", 12, true, 12.0},
                                         TypedCase{" -12 ", -12, true, -12.0},
                                         TypedCase{"0", 0, false, 0.0},
                                         TypedCase{"$10", 16, true, 7.5},
                                         TypedCase{"0x10", 16, true, 7.5},
                                         TypedCase{"0X1f", 31, true, 7.5},
                                         TypedCase{"2", 2, true, 2.0},
                                         TypedCase{"", 42, true, 7.5},
                                         TypedCase{"abc", 42, true, 7.5},
                                         TypedCase{"yes", 42, true, 7.5},
                                         TypedCase{"2,5", 42, true, 2.5},
                                         TypedCase{"2.5", 42, true, 7.5},
                                         TypedCase{"1E20", 42, true, 1e20},
                                         TypedCase{"99999999999", 42, true, 99999999999.0}));

// K has a value that is no number, and the line "Missing" has no '=' and so is no key. Both ways
// of failing must answer the default passed in, not a fixed true.
TEST(IniFile, ReadBoolFallsBackToFalseToo) {
    const TIniFile ini = Parse("[S]\nK=abc\nMissing\n");
    EXPECT_FALSE(ini.ReadBool("S", "K", false));
    EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
}

// Both carriage returns after x=1 are dropped, not just one. Text() joins the lines with plain \n
// and ends the last one too, though the input stopped right after z=3.
TEST(IniFile, LineEndingsAndMissingLastNewline) {
    const TIniFile ini = Parse("[A]\r\nx=1\r\r\ny=2\nz=3");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "y", ""), "2");
    EXPECT_EQ(ini.ReadString("A", "z", ""), "3");
    EXPECT_EQ(ini.Text(), "[A]\nx=1\ny=2\nz=3\n");
}

// The keys as the lookups find them: a repeated key or section counts once,
// the value as written (quotes kept), keys before any section left out.
TEST(IniFile, EntriesAreTheKeysTheLookupsFind) {
    // Five keys stand under a section header, and two drop out: X=3 repeats x, and w=5 stands in
    // [a], which repeats [A]. The commented x=2 does not count either. Names keep the spelling of
    // their first appearance.
    const TIniFile ini = Parse("lose=1\n[A]\n x = \"  q \" \n; x=2\nX=3\ny=\n[b]\nz=4\n[a]\nw=5\n");
    const std::vector<TIniEntry> entries = ini.Entries();
    // A wrong count must end the test here, because the lines below index the vector.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Section + "|" + entries[0].Key + "|" + entries[0].Value, "A|x|\"  q \"");
    EXPECT_EQ(entries[1].Section + "|" + entries[1].Key + "|" + entries[1].Value, "A|y|");
    EXPECT_EQ(entries[2].Section + "|" + entries[2].Key + "|" + entries[2].Value, "b|z|4");
}

TEST(IniFile, EmptyProfile) {
    TIniFile ini;
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(ini.Text(), "");
    EXPECT_EQ(ini.ReadString("Main", "MainPosX", "d"), "d");
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and made of letters, digits and underscores only.
    const char* Name;
    const char* Before;
    const char* Section;
    const char* Key;
    const char* Value;
    // The whole text after the write, so that a change to any other line shows as well.
    const char* After;
};

class IniWriteString : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteString, KeepsEverythingElse) {
    const WriteCase& c = GetParam();
    TIniFile ini = Parse(c.Before);
    ini.WriteString(c.Section, c.Key, c.Value);
    EXPECT_EQ(ini.Text(), c.After);
    // Reading back proves that the line landed where the lookup searches: in the first matching
    // section and as its first matching key.
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Value);
}

// A replaced line keeps its place and the key's spelling but loses its blanks: "  mainposx = 3 "
// becomes "mainposx=5". A new key goes right after the section's last key, so blank lines and
// comments leading to the next section stay with that one; without any key it goes directly under
// the header, which is why A=2 lands above ";A=1". A new section gets a blank line before it,
// unless the text is empty or already ends with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteString,
    testing::Values(
        WriteCase{"EmptyProfile", "", "Main", "MainPosX", "5", "[Main]\nMainPosX=5\n"},
        WriteCase{"ReplaceInPlaceKeepingSpelling",
                  "; top\n[main]\nA=1\n  mainposx = 3 \nB=2\n", "Main", "MainPosX", "5",
                  "; top\n[main]\nA=1\nmainposx=5\nB=2\n"},
        WriteCase{"NewKeyAfterLastKeyBeforeBlankAndComment",
                  "[Main]\nA=1\n; note\nB=2\n\n; about Options\n[Options]\nC=3\n", "Main", "New", "x",
                  "[Main]\nA=1\n; note\nB=2\nNew=x\n\n; about Options\n[Options]\nC=3\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[Main]\n\n[Options]\n", "Main", "A", "1",
                  "[Main]\nA=1\n\n[Options]\n"},
        WriteCase{"NewKeyInLastSection", "[Main]\nA=1\n", "Main", "B", "2", "[Main]\nA=1\nB=2\n"},
        WriteCase{"NewSectionAfterBlankLine", "[Main]\nA=1\n", "Options", "B", "2",
                  "[Main]\nA=1\n\n[Options]\nB=2\n"},
        WriteCase{"NewSectionNoExtraBlankLine", "[Main]\nA=1\n\n", "Options", "B", "2",
                  "[Main]\nA=1\n\n[Options]\nB=2\n"},
        WriteCase{"OnlyFirstOfTwoSections", "[Main]\nA=1\n[Main]\nA=2\n", "Main", "A", "9",
                  "[Main]\nA=9\n[Main]\nA=2\n"},
        WriteCase{"CommentedKeyIsNotReplaced", "[Main]\n;A=1\n", "Main", "A", "2", "[Main]\nA=2\n;A=1\n"},
        WriteCase{"EmptyValue", "[Main]\nA=1\n", "Main", "A", "", "[Main]\nA=\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.Name; });

// The first write creates the section and the later ones append in call order. The last argument
// of WriteFloat is the decimal separator, and a whole number is written without one: -48.0 gives
// -48.
TEST(IniFile, TypedWriters) {
    TIniFile ini;
    ini.WriteInteger("S", "I", -12);
    ini.WriteBool("S", "T", true);
    ini.WriteBool("S", "F", false);
    ini.WriteFloat("S", "G", 2.5, ',');
    ini.WriteFloat("S", "E", 2.5, '.');
    ini.WriteFloat("S", "W", -48.0, ',');
    EXPECT_EQ(ini.Text(), "[S]\nI=-12\nT=1\nF=0\nG=2,5\nE=2.5\nW=-48\n");
}

// ---------------------------------------------------------------- files

class IniFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers keep apart the folders of tests that run at the same time.
        dir_ = fs::temp_directory_path() / ("velomar_ini_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        fs::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Binary mode keeps \r\n as given. The stream closes on return, so the text is in the file
    // before a profile loads it.
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Counts what lies directly in the folder, links and subfolders included, but not what is
    // inside subfolders.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

// A missing file is no error when loading: the profile is empty but keeps its name, so UpdateFile
// knows what to create.
TEST_F(IniFileOnDisk, MissingFileIsEmptyAndIsCreatedOnUpdate) {
    const std::string path = PathOf("Velomar.ini");
    TIniFile ini(path);
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(ini.FileName(), path);
    ini.WriteString("Main", "MainPosX", "1");
    ini.UpdateFile();
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(Get(path), "[Main]\nMainPosX=1\n");
    EXPECT_EQ(EntryCount(), 1u);  // no temporary file left behind
}

TEST_F(IniFileOnDisk, ExistingFileRoundTripsWithChange) {
    const std::string path = PathOf("Velomar.ini");
    Put(path, "; kept\r\n[Main]\r\nMainPosX=1\r\nMine=hand\r\n");
    TIniFile ini(path);
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ini.ReadString("Main", "Mine", ""), "hand");
    ini.WriteString("Main", "MainPosX", "2");
    ini.UpdateFile();
    // The whole file is written anew with \n, also the lines that did not change; the comment and
    // the key added by hand survive.
    EXPECT_EQ(Get(path), "; kept\n[Main]\nMainPosX=2\nMine=hand\n");
    EXPECT_EQ(EntryCount(), 1u);
}

// The text is empty for a missing file too; only Exists() tells the two apart.
TEST_F(IniFileOnDisk, EmptyFileExists) {
    const std::string path = PathOf("empty.ini");
    Put(path, "");
    TIniFile ini(path);
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ini.Text(), "");
}

// A folder counts as missing, whereas a FIFO or a device counts as existing but not regular.
TEST_F(IniFileOnDisk, DirectoryIsNoFile) {
    fs::create_directory(dir_ / "sub.ini");
    EXPECT_FALSE(TIniFile(PathOf("sub.ini")).Exists());
    EXPECT_EQ(TIniFile(PathOf("sub.ini")).State(), TIniFileState::Missing);
}

// Only regular files are read: a FIFO would block, a device deliver endless bytes.
TEST_F(IniFileOnDisk, WhatIsReadAndWhatIsNot) {
    Put(PathOf("plain.ini"), "[Main]\nA=1\n");
    // A relative link target is resolved from the folder that holds the link, so this finds
    // plain.ini whatever the current directory is.
    fs::create_symlink("plain.ini", dir_ / "link.ini");
    ASSERT_EQ(::mkfifo(PathOf("fifo.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.ini");
    fs::create_symlink("/dev/null", dir_ / "null.ini");
    // Links are judged by what they lead to: the one to plain.ini is read, those to devices are
    // not. For NotRegular, Exists is true although the text is empty, so an empty text alone does
    // not mean that nothing is there.
    struct Case {
        const char* Name;
        TIniFileState State;
        bool Exists;
        const char* Text;
    };
    const Case cases[] = {
        {"plain.ini", TIniFileState::Read, true, "[Main]\nA=1\n"},
        {"link.ini", TIniFileState::Read, true, "[Main]\nA=1\n"},
        {"missing.ini", TIniFileState::Missing, false, ""},
        {"fifo.ini", TIniFileState::NotRegular, true, ""},
        {"zero.ini", TIniFileState::NotRegular, true, ""},
        {"null.ini", TIniFileState::NotRegular, true, ""},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.Name);
        const TIniFile ini(PathOf(c.Name));
        EXPECT_EQ(ini.State(), c.State);
        EXPECT_EQ(ini.Exists(), c.Exists);
        EXPECT_EQ(ini.Text(), c.Text);
    }
}

// Writing never puts a file in the place of a FIFO or a device.
TEST_F(IniFileOnDisk, AFifoIsNotReplaced) {
    const std::string fifo = PathOf("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TIniFile ini(fifo);
    ini.WriteString("Main", "A", "1");
    EXPECT_THROW(ini.UpdateFile(), EInOutError);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The one entry is the FIFO itself, so the refused update left no temporary file either.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(IniFileOnDisk, UpdateKeepsAccessRights) {
    const std::string path = PathOf("Velomar.ini");
    Put(path, "[Main]\n");
    // The rights are set explicitly because those of a new file depend on the umask; with the
    // common 022 it would get 0644, so a file created afresh without copying the rights would
    // show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TIniFile ini(path);
    ini.WriteString("Main", "A", "1");
    ini.UpdateFile();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The update has to follow the link. Putting a new file in the place of the link itself would turn
// link.ini into a regular file and leave real.ini with the old value.
TEST_F(IniFileOnDisk, UpdateThroughSymlinkReplacesTheTarget) {
    const std::string real = PathOf("real.ini");
    const std::string link = PathOf("link.ini");
    Put(real, "[Main]\nA=1\n");
    fs::create_symlink(real, link);
    TIniFile ini(link);
    ini.WriteString("Main", "A", "2");
    ini.UpdateFile();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(real), "[Main]\nA=2\n");
}

// The target must be worked out although it does not exist yet, and from the link's folder,
// because "later.ini" is relative. The update then creates the target and leaves the link alone.
TEST_F(IniFileOnDisk, ALinkToAFileNotYetThereStaysALink) {
    const std::string real = PathOf("later.ini");
    const std::string link = PathOf("link.ini");
    fs::create_symlink("later.ini", link);
    TIniFile ini(link);
    ini.WriteString("Main", "A", "3");
    ini.UpdateFile();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(real), "[Main]\nA=3\n");
}

// Prepare is a plain function pointer, so the lambdas in the table may capture nothing. They get
// the folder as an argument because it is made by SetUp, long after the table.
struct UnwritableCase {
    const char* Name;
    // Builds the target inside the test folder; answers its file name.
    std::string (*Prepare)(const fs::path& dir);
};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from IniFileOnDisk.
class IniFileUnwritable : public IniFileOnDisk, public testing::WithParamInterface<UnwritableCase> {};

TEST_P(IniFileUnwritable, ThrowsAndLeavesNothingBehind) {
    const std::string path = GetParam().Prepare(dir_);
    // Counted after Prepare, which may itself put a file or a folder there.
    const std::size_t before = EntryCount();
    TIniFile ini(path);
    ini.WriteString("Main", "A", "1");
    try {
        ini.UpdateFile();
        // Reached only if UpdateFile did not throw; FAIL records the failure and returns from the
        // test.
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "nach " + path + " kann nicht geschrieben werden");
        EXPECT_NE(e.Code, 0);
    }
    EXPECT_EQ(EntryCount(), before);
}

// The three targets have no parent folder, a regular file as parent, and a folder at the very
// name. None of them relies on access rights, which root would pass, so saving fails for whichever
// user runs the tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileUnwritable,
    testing::Values(UnwritableCase{"MissingDirectory",
                                   [](const fs::path& dir) { return (dir / "nowhere" / "Velomar.ini").string(); }},
                    UnwritableCase{"FileInsteadOfDirectory",
                                   [](const fs::path& dir) {
                                       std::ofstream(dir / "plain").put('x');
                                       return (dir / "plain" / "Velomar.ini").string();
                                   }},
                    UnwritableCase{"DirectoryInTheWay",
                                   [](const fs::path& dir) {
                                       // The inner folder keeps Velomar.ini from being empty, so
                                       // it could not be cleared away with a simple rmdir either.
                                       fs::create_directories(dir / "Velomar.ini" / "inner");
                                       return (dir / "Velomar.ini").string();
                                   }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.Name; });

TEST_F(IniFileOnDisk, TheMessageNamesAFolderWithUmlautsInWindows1252) {
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and \x9Fe would be one escape too large for a char. The expected text below is
    // split for the same reason.
    const fs::path path = dir_ / "Gr\xC3\xBC\xC3\x9F" "e" / "Velomar.ini";  // "Grüße", missing
    TIniFile ini(path.string());
    ini.WriteString("Main", "A", "1");
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        // The two-byte UTF-8 letters C3 BC and C3 9F come out as the single bytes FC and DF. The
        // path of the temporary folder is compared unchanged, so this expects it to be plain
        // ASCII.
        EXPECT_EQ(std::string(e.what()),
                  "nach " + dir_.string() + "/Gr\xFC\xDF" "e/Velomar.ini kann nicht geschrieben werden");
    }
}

// The profile is given a relative name, but the message shows it joined to the current directory.
// The test needs that directory to hold no folder of this name, or the update could succeed.
TEST(IniFile, UpdateWithRelativeNameReportsFullName) {
    // A name that cannot be created from the current directory.
    TIniFile ini("no-such-folder-velomar/Velomar.ini");
    ini.WriteString("Main", "A", "1");
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        const std::string full = (fs::current_path() / "no-such-folder-velomar/Velomar.ini").string();
        EXPECT_EQ(std::string(e.what()), "nach " + full + " kann nicht geschrieben werden");
    }
}

}  // namespace
}  // namespace velomar

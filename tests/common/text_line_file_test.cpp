#include "common/text_line_file.h"
#include "common/file_error.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/read_file.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Copies each line, so the result outlives `bytes`; the cursor itself only hands out views. Asking
// at_end first is what makes an empty input, or one starting with Ctrl-Z, give no lines instead of
// one empty line.
std::vector<std::string> all_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    TextLineCursor cursor(bytes);
    while (!cursor.at_end()) {
        lines.emplace_back(cursor.next_line());
    }
    return lines;
}

TEST(TextLineCursor, ReadingRules) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Some literals are split after \x1A because a following a, b or c would be read as a further
    // hex digit. The last case gives its length, 5, since its leading NUL would otherwise end the
    // string at once.
    const Case cases[] = {
        {"", {}},
        {"Morvex\r\nSOFTWARE\r\n", {"Morvex", "SOFTWARE"}},
        {"a\rb\r", {"a", "b"}},    // CR alone ends a line
        {"a\r\n\r\n", {"a", ""}},  // empty last line, ended
        {"\r\n", {""}},
        {"\r\r", {"", ""}},
        {"a\r\nlast", {"a", "last"}},  // last line needs no CR LF
        {"a\nb\nc\n", {"a\nb\nc\n"}},  // lone LF is an ordinary byte
        {"\n", {"\n"}},
        {"a\r\n\nb", {"a", "\nb"}},  // only one LF is skipped
        {"a\n\rb", {"a\n", "b"}},
        {"a\r\nb\x1A"
         "c\r\n",
         {"a", "b"}},  // Ctrl-Z ends the file
        {"a\r\n\x1A", {"a"}},
        {"\x1A"
         "a\r\n",
         {}},
        {"  x, \"y\"  \r\n", {"  x, \"y\"  "}},  // blanks, commas, quotes kept
        {std::string("\0\xFF\x84\r\n", 5), {std::string("\0\xFF\x84", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(all_lines(c.bytes), c.lines);
    }
}

TEST(TextLineCursor, LinesAreViewsIntoTheBytes) {
    const std::string bytes = "one\r\ntwo";
    TextLineCursor cursor(bytes);
    EXPECT_EQ(cursor.next_line().data(), bytes.data());
    // The second line starts at offset 5: three bytes of "one" and two for CR LF.
    EXPECT_EQ(cursor.next_line().data(), bytes.data() + 5);
    EXPECT_TRUE(cursor.at_end());
}

// A fresh folder per test, and the process inside it, so bare names work as
// in the programs.
class TextLineFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-common-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, hence the mutable string. The
        // folder gets mode 0700, so a test that goes on as another user has to open it with chmod
        // first.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Remembered before the change of folder, since TearDown needs it to find the way back.
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, so that the process does not stay in a working
        // directory that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    static void put(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const { return test::file_names(folder_); }
    static mode_t permissions(const fs::path& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        return status.st_mode & 07777;
    }

    fs::path folder_;
    fs::path previous_;
};

// Sets the umask for one test.
class Umask {
public:
    // umask returns the old mask while setting the new one, so a single call both saves and
    // changes it.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Files of this process cannot grow beyond the limit; a write that would
// fails with EFBIG, as the programs see it with SIGXFSZ ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Must come before the limit: by default SIGXFSZ ends the process, and the write would not
        // get to report EFBIG.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit goes down. The hard limit stays, so the destructor may raise the
        // soft one again without being root.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse, so the signal is still ignored for as long as the limit applies.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int);
};

TEST_F(TextLineFile, ReadsEveryByte) {
    std::string bytes;
    // The bytes include CR, LF and 0x1A, so this also shows that reading a whole file does not
    // stop at Ctrl-Z or change line ends.
    for (int code = 0; code < 256; ++code) {
        bytes += static_cast<char>(code);
    }
    put("all.bin", bytes);
    EXPECT_EQ(test::read_file_bytes("all.bin"), bytes);
    put("empty", "");
    EXPECT_EQ(test::read_file_bytes("empty"), "");
}

TEST_F(TextLineFile, ReadingAMissingFileOrAFolderFails) {
    try {
        test::read_file_bytes("quittung.dat");
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(),
                     "quittung.dat: Datei kann nicht gelesen werden "
                     "(Datei oder Ordner nicht gefunden)");
        EXPECT_EQ(error.file(), "quittung.dat");
    }
    fs::create_directory("quittung.adr");
    try {
        test::read_file_bytes("quittung.adr");
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(),
                     "quittung.adr: Datei kann nicht gelesen werden (Ist ein Ordner)");
    }
}

TEST_F(TextLineFile, WritesTheDefaultSettingsFile) {
    write_text_line_file("quittung.dat",
                         {"Morvex", "SOFTWARE", "LINDHAFEN", "Q U I T T U N G", "Lindhafen"});
    const std::string& expected = test::default_settings;
    EXPECT_EQ(get("quittung.dat"), expected);
    EXPECT_EQ(names(), std::vector<std::string>{"quittung.dat"});  // no temporary left
}

TEST_F(TextLineFile, RewriteReplacesTheWholeOldContent) {
    put("quittung.adr",
        "old line one\r\nold line two\r\n\x1A"
        "junk");
    write_text_line_file("quittung.adr", {"  kept  ", "", "x,\"y\""});
    EXPECT_EQ(get("quittung.adr"), "  kept  \r\n\r\nx,\"y\"\r\n");
    // No lines means a file of zero bytes, not one empty line and not a removed file.
    write_text_line_file("quittung.adr", {});
    EXPECT_EQ(get("quittung.adr"), "");
    EXPECT_EQ(names(), std::vector<std::string>{"quittung.adr"});
}

TEST_F(TextLineFile, RewriteKeepsThePermissions) {
    for (const mode_t mode : {0640, 0600, 0664, 0444}) {
        SCOPED_TRACE(mode);
        // Writing into the existing file keeps its mode, so chmod has to set it anew in each
        // round. 0444 stands last because, without root, put could not open the file after it.
        put("quittung.adr", "old\r\n");
        ASSERT_EQ(::chmod("quittung.adr", mode), 0);
        write_text_line_file("quittung.adr", {"new"});
        EXPECT_EQ(permissions("quittung.adr"), mode);
        EXPECT_EQ(get("quittung.adr"), "new\r\n");
    }
}

TEST_F(TextLineFile, NewFilesGetTheUsualPermissions) {
    {
        // A new file starts from 0666 less the mask: 022 leaves 0644, and 077 below leaves 0600.
        // The braces restore the first mask before the second is set.
        const Umask mask(022);
        write_text_line_file("written", {"a"});
        append_text_line("appended", "a");
        EXPECT_EQ(permissions("written"), 0644u);
        EXPECT_EQ(permissions("appended"), 0644u);
    }
    {
        const Umask mask(077);
        write_text_line_file("written2", {"a"});
        append_text_line("appended2", "a");
        EXPECT_EQ(permissions("written2"), 0600u);
        EXPECT_EQ(permissions("appended2"), 0600u);
    }
}

// Runs the call as an ordinary user, so that permissions count even when the
// tests run as root, and ends the process with what it reported.
void exit_with_file_error(void (*call)()) {
    // Meant for the child process of EXPECT_EXIT. Status 2 means the user could not be changed and
    // 0 that the call succeeded, so neither passes for the expected 1. The parameter is a plain
    // function pointer, so the lambdas passed in cannot capture anything.
    if (!test::become_ordinary_user()) std::exit(2);
    try {
        call();
    } catch (const FileError& error) {
        std::cerr << error.what();
        std::exit(1);
    }
    std::exit(0);
}

TEST_F(TextLineFile, FilesTheUserMayNotTouch) {
    // Lets the other user enter and write the folder, so the refusals below come from the mode of
    // the file alone. A rewrite must respect that mode even where the folder would allow the file
    // to be replaced.
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    put("quittung.dat", "old\r\n");
    ASSERT_EQ(::chmod("quittung.dat", 0444), 0);
    EXPECT_EXIT(exit_with_file_error([] { write_text_line_file("quittung.dat", {"new"}); }),
                testing::ExitedWithCode(1),
                "^quittung.dat: Datei kann nicht geschrieben werden \\(Keine Berechtigung\\)$");
    EXPECT_EXIT(exit_with_file_error([] { append_text_line("quittung.dat", "new"); }),
                testing::ExitedWithCode(1),
                "^quittung.dat: Datei kann nicht geschrieben werden \\(Keine Berechtigung\\)$");
    EXPECT_EQ(get("quittung.dat"), "old\r\n");

    ASSERT_EQ(::chmod("quittung.dat", 0000), 0);
    EXPECT_EXIT(exit_with_file_error([] { test::read_file_bytes("quittung.dat"); }),
                testing::ExitedWithCode(1),
                "^quittung.dat: Datei kann nicht gelesen werden \\(Keine Berechtigung\\)$");
}

TEST_F(TextLineFile, RewriteInAFolderTheUserMayNotWrite) {
    fs::create_directory("locked");
    put("locked/quittung.adr", "old\r\n");
    // The file is open to everyone and only its folder is closed, the reverse of the test before.
    ASSERT_EQ(::chmod("locked/quittung.adr", 0666), 0);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
    // The folder is what the user has to mend, so the message names it.
    EXPECT_EXIT(exit_with_file_error([] { write_text_line_file("locked/quittung.adr", {"new"}); }),
                testing::ExitedWithCode(1),
                "^/.*/locked: Ordner kann nicht beschrieben werden "
                "\\(Keine Berechtigung\\)$");
    // This file does not exist yet, so appending needs a new entry in the closed folder and fails
    // for the same reason as the rewrite.
    EXPECT_EXIT(exit_with_file_error([] { append_text_line("locked/new.adr", "new"); }),
                testing::ExitedWithCode(1),
                "^/.*/locked: Ordner kann nicht beschrieben werden "
                "\\(Keine Berechtigung\\)$");
    EXPECT_EQ(get("locked/quittung.adr"), "old\r\n");
    // One entry, the old list: neither a temporary nor new.adr was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("locked"), fs::directory_iterator()), 1);
    // Without write permission on the folder, TearDown could not delete its contents when the
    // tests run without root.
    ASSERT_EQ(::chmod("locked", 0755), 0);
}

TEST_F(TextLineFile, RewriteInASubfolderAndThroughAFullPath) {
    fs::create_directory("sub");
    write_text_line_file("sub/list", {"a"});
    write_text_line_file(folder_ / "sub" / "list", {"b"});
    EXPECT_EQ(get("sub/list"), "b\r\n");
    EXPECT_EQ(test::file_names("sub"), std::vector<std::string>{"list"});
}

TEST_F(TextLineFile, FailedRewriteLeavesNoTemporary) {
    // The folder is not empty, so the check at the end can also tell that its contents survived.
    fs::create_directories("quittung.dat/inside");
    try {
        write_text_line_file("quittung.dat", {"a"});
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "quittung.dat: keine gewöhnliche Datei, sondern ein Ordner");
    }
    EXPECT_EQ(names(), std::vector<std::string>{"quittung.dat"});
    EXPECT_TRUE(fs::is_directory("quittung.dat/inside"));
}

TEST_F(TextLineFile, RewriteIntoAMissingFolderFails) {
    try {
        write_text_line_file("missing/quittung.dat", {"a"});
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(),
                     "missing/quittung.dat: Datei kann nicht geschrieben werden "
                     "(Datei oder Ordner nicht gefunden)");
    }
}

TEST_F(TextLineFile, RewriteThatDoesNotFitLeavesTheOldFileWhole) {
    const std::string old = "first\r\nsecond\r\n";
    put("quittung.adr", old);
    const std::string long_line(5000, 'x');
    {
        // The new content takes 5 + 5002 = 5007 bytes and cannot fit into 4096. The limit ends
        // with the braces, before the old content is checked.
        const FileSizeLimit limit(4096);
        try {
            write_text_line_file("quittung.adr", {"new", long_line});
            FAIL() << "no FileError";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(),
                         "quittung.adr: Datei kann nicht geschrieben werden (Datei zu gro\u00DF)");
        }
    }
    EXPECT_EQ(get("quittung.adr"), old);
    EXPECT_EQ(names(), std::vector<std::string>{"quittung.adr"});
}

TEST_F(TextLineFile, AppendCreatesAMissingFile) {
    append_text_line("quittung.adr", "01.02.2027    Meier");
    EXPECT_EQ(get("quittung.adr"), "01.02.2027    Meier\r\n");
}

TEST_F(TextLineFile, AppendGoesWhereAReaderFindsItOnALineOfItsOwn) {
    const std::string y300(300, 'y');
    struct Case {
        std::string before;
        std::string after;
    };
    // Where the text before the first Ctrl-Z does not end in CR, or CR LF, a CR LF goes in first.
    // So "a", Ctrl-Z, "b" becomes "a", CR LF, "new", CR LF, Ctrl-Z, "b": the new line stands
    // before the mark, since a reader stops there.
    const Case cases[] = {
        {"a\r\n", "a\r\nnew\r\n"},
        {"", "new\r\n"},
        {"a", "a\r\nnew\r\n"},          // never glued onto a last line
        {"a\r", "a\rnew\r\n"},          // a CR alone ends a line
        {"a\n", "a\n\r\nnew\r\n"},      // a lone LF does not
        {"a\r\n\x1A", "a\r\nnew\r\n"},  // a Ctrl-Z with nothing after goes
        {"a\r\n\x1A"
         "kept\r\n",
         "a\r\nnew\r\n\x1A"
         "kept\r\n"},  // what follows it stays
        {"a\x1A"
         "b",
         "a\r\nnew\r\n\x1A"
         "b"},
        {"a\r\n\x1A"
         "b\x1A",
         "a\r\nnew\r\n\x1A"
         "b\x1A"},                              // the first Ctrl-Z counts
        {"\x1A" + y300, "new\r\n\x1A" + y300},  // however far from the end
        {"a\r\n" + std::string(70000, 'x') +
             "\r\n\x1A"
             "z",  // beyond the first block
         "a\r\n" + std::string(70000, 'x') +
             "\r\nnew\r\n\x1A"
             "z"},
    };
    for (const Case& c : cases) {
        // Shortened to 40 bytes to keep the 70000-byte case from flooding a failure message.
        SCOPED_TRACE(testing::PrintToString(c.before.substr(0, 40)));
        put("quittung.adr", c.before);
        append_text_line("quittung.adr", "new");
        EXPECT_EQ(get("quittung.adr"), c.after);
        // Reads the result back by the reader's own rules, so an expected text that hid the new
        // line behind a Ctrl-Z would fail here.
        EXPECT_EQ(all_lines(get("quittung.adr")).back(), "new");
    }
}

// Without bytes behind a Ctrl-Z the line is written where the list ends,
// into the same file; with them the list is replaced whole, and a list
// with a second name is written over in place, so the names stay one file.
TEST_F(TextLineFile, AppendKeepsTheFileWhereItCan) {
    struct Case {
        std::string before;
        bool second_name;
        bool same_file;
    };
    const Case cases[] = {
        {"a\r\n", false, true},
        {"a", false, true},
        {"a\r\n\x1A", false, true},
        {"a\r\n\x1A"
         "kept\r\n",
         false, false},
        {"a\r\n\x1A"
         "kept\r\n",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before) + (c.second_name ? ", linked" : ""));
        // The link of an earlier round has to go before the next one: create_hard_link fails on an
        // existing name, and a leftover link would turn an unlinked case into a linked one.
        fs::remove("zweiter Name");
        put("quittung.adr", c.before);
        if (c.second_name) fs::create_hard_link("quittung.adr", "zweiter Name");
        struct stat before {};
        ASSERT_EQ(::stat("quittung.adr", &before), 0);
        append_text_line("quittung.adr", "new");
        struct stat after {};
        ASSERT_EQ(::stat("quittung.adr", &after), 0);
        // The inode number tells whether the name still stands for the same file or for a new one
        // put in its place.
        EXPECT_EQ(after.st_ino == before.st_ino, c.same_file);
        EXPECT_EQ(all_lines(get("quittung.adr")).back(), "new");
        if (c.second_name) {
            EXPECT_EQ(get("zweiter Name"), get("quittung.adr"));
        }
    }
}

TEST_F(TextLineFile, AppendedLinesReadBackInOrder) {
    // The empty line in the middle must come back as a line of its own, and the blanks around
    // "three" must survive.
    for (const char* line : {"one", "", "  three  "}) {
        append_text_line("quittung.adr", line);
    }
    const std::string bytes = test::read_file_bytes("quittung.adr");
    EXPECT_EQ(all_lines(bytes), (std::vector<std::string>{"one", "", "  three  "}));
}

TEST_F(TextLineFile, AppendToAFolderFails) {
    fs::create_directory("quittung.adr");
    try {
        append_text_line("quittung.adr", "x");
        FAIL() << "no FileError";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "quittung.adr: keine gewöhnliche Datei, sondern ein Ordner");
    }
}

TEST_F(TextLineFile, AppendThatDoesNotFitLeavesTheLinesAsTheyWere) {
    struct Case {
        std::string before;
        std::string after;
    };
    // With CR LF this makes 4092 bytes, 4 short of the limit set below. The new line needs 33 + 2
    // = 35, so the append would end at 4127. A write that crosses the limit may still store the
    // few bytes that fit, and those have to be gone again afterwards.
    const std::string full(4090, 'z');
    const Case cases[] = {
        {full + "\r\n", full + "\r\n"},
        {full + "\r\n\x1A", full + "\r\n\x1A"},
        {full + "\x1A"
                "z",
         full + "\x1A"
                "z"},  // what follows the Ctrl-Z comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.size());
        // Written before the limit applies, so that only the append can run into it.
        put("quittung.adr", c.before);
        {
            const FileSizeLimit limit(4096);
            EXPECT_THROW(append_text_line("quittung.adr", "a line too long for the room left"),
                         FileError);
        }
        EXPECT_EQ(get("quittung.adr"), c.after);
    }
}

}  // namespace
}  // namespace velmora

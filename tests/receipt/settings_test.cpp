#include <gtest/gtest.h>

#include "common/file_error.h"
#include "common/text_line_file.h"
#include "receipt/settings.h"
#include "tests/receipt/receipt_harness.h"

namespace velmora {
namespace {

using test::read_bytes;
using test::ReceiptHarness;
using test::write_bytes;

struct LoadCase {
    std::string_view name;
    std::string_view file;
    std::array<std::string_view, 5> lines;  // issuer lines, title, place
};

TEST(LoadSettings, ReadsFiveLinesByTheTextLineRules) {
    const std::vector<LoadCase> cases{
        {"commas and quotes", "a,b\r\n\"c\"\r\nd\r\ne\r\nf\r\n", {"a,b", "\"c\"", "d", "e", "f"}},
        {"blanks kept", "  a  \r\nb \r\n c\r\nd\r\ne   \r\n", {"  a  ", "b ", " c", "d", "e   "}},
        {"empty fifth line", "a\r\nb\r\nc\r\nd\r\n\r\n", {"a", "b", "c", "d", ""}},
        {"fifth line without line end", "a\r\nb\r\nc\r\nd\r\ne", {"a", "b", "c", "d", "e"}},
        {"lone CR ends a line", "a\rb\rc\rd\re\r", {"a", "b", "c", "d", "e"}},
        {"extra lines ignored", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n", {"a", "b", "c", "d", "e"}},
        {"Ctrl-Z after the fifth line",
         "a\r\nb\r\nc\r\nd\r\ne\x1A\r\nx\r\n",
         {"a", "b", "c", "d", "e"}},
        {"lone LF is an ordinary byte",
         "a\nz\r\nb\r\nc\r\nd\r\ne\r\n",
         {"a\nz", "b", "c", "d", "e"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptHarness h;
        write_bytes(h.context.settings_file, c.file);
        load_settings(h.state, h.context);
        EXPECT_EQ(h.state.field(issuer_line1), c.lines[0]);
        EXPECT_EQ(h.state.field(issuer_line2), c.lines[1]);
        EXPECT_EQ(h.state.field(issuer_line3), c.lines[2]);
        EXPECT_EQ(h.state.field(receipt_title), c.lines[3]);
        EXPECT_EQ(h.state.field(place), c.lines[4]);
        // Loading must leave the file byte for byte as it was, ignored extra lines included.
        EXPECT_EQ(read_bytes(h.context.settings_file), c.file);
    }
}

struct BrokenCase {
    std::string_view file;
    int missing_line;
};

TEST(LoadSettings, AFileOfFewerThanFiveLinesIsAnError) {
    const std::vector<BrokenCase> cases{
        {"", 1},
        {"a\r\n", 2},
        {"a\r\nb\r\nc\r\nd\r\n", 5},
        {"a\nb\nc\nd\ne\n", 2},
        {"a\r\nb\x1A\r\nc\r\nd\r\ne\r\n", 3},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "missing line " << c.missing_line);
        ReceiptHarness h;
        write_bytes(h.context.settings_file, c.file);
        try {
            load_settings(h.state, h.context);
            // The checks sit in the handler, so without this a load that returns normally would
            // pass.
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("quittung.dat"), std::string::npos) << message;
            EXPECT_NE(message.find("Zeile " + std::to_string(c.missing_line) + " fehlt"),
                      std::string::npos)
                << message;
        }
        EXPECT_EQ(read_bytes(h.context.settings_file), c.file);
    }
}

TEST(LoadSettings, ASettingsFileThatIsAFolderCannotBeRead) {
    ReceiptHarness h;
    std::filesystem::create_directory(h.context.settings_file);
    EXPECT_THROW(load_settings(h.state, h.context), FileError);
}

TEST(SaveSettings, WritesTheFiveFieldsAsTheyStand) {
    ReceiptHarness h;
    write_bytes(h.context.settings_file, "a\r\nb\r\nc\r\nd\r\ne\r\nextra\r\n");
    load_settings(h.state, h.context);
    // The trailing blanks and the quotes must reach the file untrimmed and unescaped.
    h.state.field(issuer_line1) = "Erika Muster, \"Laden\"                 ";
    h.state.field(receipt_title) = "Q\x8E";  // QÄ
    h.state.field(place) = "";
    save_settings(h.state, h.context);
    // The sixth line is gone, b and c come from the load, and the empty place still gets its CR
    // LF, which keeps the file at five lines.
    EXPECT_EQ(read_bytes(h.context.settings_file),
              "Erika Muster, \"Laden\"                 \r\nb\r\nc\r\nQ\x8E\r\n\r\n");
}

TEST(SaveSettings, KeepsThePermissionsOfTheOldFile) {
    ReceiptHarness h;
    write_bytes(h.context.settings_file, "a\r\nb\r\nc\r\nd\r\ne\r\n");
    // Narrower than a new file gets under a usual umask, so losing the old mode would show.
    std::filesystem::permissions(h.context.settings_file, std::filesystem::perms(0600));
    load_settings(h.state, h.context);
    save_settings(h.state, h.context);
    EXPECT_EQ(std::filesystem::status(h.context.settings_file).permissions(),
              std::filesystem::perms(0600));
}

// Between reading and saving the letterhead the name is made a second
// name of another file: the save refuses it and writes nothing there. A
// file another terminal's save put in its place is saved over as usual.
TEST(SaveSettings, GoesOnlyWhereTheLetterheadWasRead) {
    ReceiptHarness h;
    const std::filesystem::path settings = h.context.settings_file;
    const std::filesystem::path other = settings.parent_path() / "andere.dat";
    write_bytes(settings, "a\r\nb\r\nc\r\nd\r\ne\r\n");
    write_bytes(other, "fremd\r\n");
    load_settings(h.state, h.context);
    std::filesystem::remove(settings);
    std::filesystem::create_hard_link(other, settings);
    EXPECT_THROW(save_settings(h.state, h.context), FileError);
    EXPECT_EQ(read_bytes(other), "fremd\r\n");

    std::filesystem::remove(settings);
    write_bytes(settings, "a\r\nb\r\nc\r\nd\r\ne\r\n");
    load_settings(h.state, h.context);
    write_text_line_file(settings, {"1", "2", "3", "4", "5"});  // another terminal's save
    h.state.field(place) = "Ort";
    save_settings(h.state, h.context);
    EXPECT_EQ(read_bytes(settings), "a\r\nb\r\nc\r\nd\r\nOrt\r\n");
}

}  // namespace
}  // namespace velmora

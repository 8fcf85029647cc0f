// The configuration: three files, the environment and the options, each
// later one winning; which files are read at all; what a bad one says.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/configuration.h"
#include "common/program_main.h"
#include "tests/support/configured.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

using test::TempFolder;
using test::Values;

constexpr std::array<std::string_view, 2> keys{"printer", "currency"};

std::string as_is(std::string_view value) { return std::string(value); }

// The three files in a folder of the test's, with these contents (none
// where empty), the environment and the options.
struct Sources {
    TempFolder folder;
    std::vector<ConfigFileName> files{{folder / "system.conf", ConfigPlace::system},
                                      {folder / "user.conf", ConfigPlace::user},
                                      {folder / "folder.conf", ConfigPlace::folder}};

    Configuration read(const std::array<std::string, 3>& contents, const Values& environment,
                       const Values& options) const {
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (!contents[i].empty()) test::write_bytes(files[i].path, contents[i]);
        }
        return Configuration(keys, ConfigSources{files, test::lookup_in(environment), options});
    }
};

TEST(Configuration, EachLaterSourceWinsAndIsNamedAsWhereTheValueCameFrom) {
    const struct Case {
        const char* name;
        std::array<std::string, 3> files;  // system, user, folder
        Values environment;
        Values options;
        std::string printer;
        std::string origin;
    } cases[] = {
        {"nothing", {}, {}, {}, "/dev/lp0", "(Vorgabe)"},
        {"system", {"printer = a\n", "", ""}, {}, {}, "a", "system.conf, Zeile 1)"},
        {"user over system",
         {"printer = a\n", "# mine\nprinter=b\n", ""},
         {},
         {},
         "b",
         "user.conf, Zeile 2)"},
        {"folder over user",
         {"printer = a\n", "printer = b\n", "\n\nprinter = c d \n"},
         {},
         {},
         "c d",
         "folder.conf, Zeile 3)"},
        {"environment over files",
         {"printer = a\n", "printer = b\n", "printer = c\n"},
         {{"VELMORA_PRINTER", "e"}},
         {},
         "e",
         "(Umgebung VELMORA_PRINTER)"},
        {"an empty variable is unset",
         {"", "", "printer = c\r\n"},
         {{"VELMORA_PRINTER", ""}},
         {},
         "c",
         "folder.conf, Zeile 1)"},
        {"option over all",
         {"printer = a\n", "", "printer = c\n"},
         {{"VELMORA_PRINTER", "e"}},
         {{"printer", "o"}},
         "o",
         "(Option --printer)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sources sources;
        const Configuration configuration = sources.read(c.files, c.environment, c.options);
        EXPECT_EQ(configuration.get("printer", as_is), c.printer);
        EXPECT_TRUE(configuration.problems().empty());
        const std::string report = configuration.report();
        const std::string line = "  printer          = \"" + c.printer + "\"  ";
        const std::size_t at = report.find(line);
        ASSERT_NE(at, std::string::npos) << report;
        const std::string rest =
            report.substr(at + line.size(), report.find('\n', at) - at - line.size());
        EXPECT_TRUE(rest.ends_with(c.origin)) << report;
        EXPECT_NE(report.find("  currency         = \"DM\"  (Vorgabe)\n"), std::string::npos)
            << report;
    }
}

TEST(Configuration, ABadValueIsNamedWithItsFileAndLineByThePartThatUsesIt) {
    const Sources sources;
    const Configuration configuration = sources.read({"", "currency = eur\n", ""}, {}, {});
    try {
        configuration.get("currency", [](std::string_view) -> int {
            throw std::invalid_argument("erlaubt sind EUR und DM");
        });
        ADD_FAILURE() << "taken";
    } catch (const CommandLineError& error) {
        EXPECT_EQ(std::string(error.what()),
                  (sources.folder / "user.conf").string() +
                      ", Zeile 1: currency = \"eur\": erlaubt sind EUR und DM");
    }
}

TEST(Configuration, AFileWithAFaultGivesNoneOfItsValuesAndSaysWhereTheFaultIs) {
    const struct Case {
        std::string text;
        std::string message;  // after the file's name
    } cases[] = {
        {"printer = a\nprinter b\n",
         ", Zeile 2: erwartet wird SCHLÜSSEL = WERT, nicht \"printer b\""},
        {"printer = a\n = b\n", ", Zeile 2: erwartet wird SCHLÜSSEL = WERT, nicht \"= b\""},
        {"printer = a\n\n  prnter = b\n",
         ", Zeile 3: unbekannter Schlüssel \"prnter\", bekannt sind printer, printer-timeout, "
         "currency, archive, colors, numbering, series-prefix, kleinunternehmer, tax-number"},
        {"printer = a\ncurrency = EUR\nprinter = b\n", ", Zeile 3: printer steht schon in Zeile 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Sources sources;
        const Configuration configuration = sources.read({"printer = s\n", "", c.text}, {}, {});
        EXPECT_EQ(configuration.get("printer", as_is), "s");
        ASSERT_EQ(configuration.problems().size(), 1u);
        EXPECT_EQ(configuration.problems().front(),
                  (sources.folder / "folder.conf").string() + c.message);
        EXPECT_THROW(configuration.refuse_problems(), CommandLineError);
    }
}

TEST(Configuration, AMissingFileIsNoFaultAndAFolderInItsPlaceIs) {
    const Sources sources;
    std::filesystem::create_directory(sources.files[2].path);
    const Configuration configuration = sources.read({}, {}, {});
    ASSERT_EQ(configuration.problems().size(), 1u);
    EXPECT_NE(configuration.problems().front().find("keine gewöhnliche Datei, sondern ein Ordner"),
              std::string::npos)
        << configuration.problems().front();
    const std::string report = configuration.report();
    EXPECT_NE(report.find("system.conf: fehlt\n"), std::string::npos) << report;
}

struct Place {
    const char* name;
    Values environment;
    std::vector<std::string> files;
};

TEST(ConfigFileNames, TheSystemsTheUsersAndTheWorkingFolders) {
    const Place cases[] = {
        {"home",
         {{"HOME", "/home/anna"}},
         {"/etc/velmora/velmora.conf", "/home/anna/.config/velmora/velmora.conf", "velmora.conf"}},
        {"XDG_CONFIG_HOME",
         {{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", "/srv/conf"}},
         {"/etc/velmora/velmora.conf", "/srv/conf/velmora/velmora.conf", "velmora.conf"}},
        {"a relative XDG_CONFIG_HOME is ignored",
         {{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", "conf"}},
         {"/etc/velmora/velmora.conf", "/home/anna/.config/velmora/velmora.conf", "velmora.conf"}},
        {"no home", {}, {"/etc/velmora/velmora.conf", "velmora.conf"}},
    };
    for (const Place& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> files;
        for (const ConfigFileName& file : config_file_names(test::lookup_in(c.environment))) {
            files.push_back(file.path.string());
        }
        EXPECT_EQ(files, c.files);
    }
}

TEST(OwnerRule, TheReadersOwnOrRootsAndWritableByNobodyElse) {
    // Numbers no account has, so that the texts name them as numbers.
    const uid_t reader = 3999999001;
    const struct Case {
        uid_t owner;
        mode_t mode;
        std::optional<std::string> refusal;
    } cases[] = {
        {reader, 0644, std::nullopt},
        {reader, 0600, std::nullopt},
        {0, 0644, std::nullopt},
        {0, 0444, std::nullopt},
        {reader + 1, 0644,
         "die Datei gehört 3999999002, nicht 3999999001 oder root (eine "
         "gemeinsame Konfiguration gehört root oder nach /etc/velmora/velmora.conf)"},
        {reader, 0664, "auch andere als 3999999001 dürfen die Datei ändern (chmod go-w hilft)"},
        {reader, 0646, "auch andere als 3999999001 dürfen die Datei ändern (chmod go-w hilft)"},
        {0, 0664, "auch andere als root dürfen die Datei ändern (chmod go-w hilft)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.mode));
        struct stat status {};
        status.st_uid = c.owner;
        status.st_mode = S_IFREG | c.mode;
        EXPECT_EQ(owner_refusal(status, reader), c.refusal);
    }
}

// A colleague's file in the folder: nothing of it is read, whatever it says.
TEST(OwnerRule, AFileOfAnotherUserIsNotRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
    const Sources sources;
    const Configuration taken = sources.read({"", "", "printer = |touch ran\n"}, {}, {});
    ASSERT_TRUE(taken.problems().empty());
    ASSERT_EQ(::chown(sources.files[2].path.c_str(), 65534, 65534), 0);
    const Configuration configuration(keys, ConfigSources{sources.files, process_environment, {}});
    EXPECT_EQ(configuration.get("printer", as_is), "/dev/lp0");
    ASSERT_EQ(configuration.problems().size(), 1u);
    EXPECT_EQ(configuration.problems().front().rfind(
                  sources.files[2].path.string() + ": nicht gelesen: die Datei gehört ", 0),
              0u)
        << configuration.problems().front();
}

// A colleague's link in the folder to a file of root's: not followed.
TEST(OwnerRule, ALinkOfAnotherUserIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the link away";
    const Sources sources;
    test::write_bytes(sources.folder / "roots.conf", "printer = |touch ran\n");
    std::filesystem::create_symlink(sources.folder / "roots.conf", sources.files[2].path);
    ASSERT_EQ(::lchown(sources.files[2].path.c_str(), 65534, 65534), 0);
    const Configuration configuration = sources.read({}, {}, {});
    EXPECT_EQ(configuration.get("printer", as_is), "/dev/lp0");
    ASSERT_EQ(configuration.problems().size(), 1u);
    EXPECT_EQ(configuration.problems().front(),
              sources.files[2].path.string() +
                  ": symbolischer Link von nobody auf eine Datei von root; ihm wird nicht gefolgt");
}

}  // namespace
}  // namespace velmora

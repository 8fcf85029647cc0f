// The keys of the books from the configuration: what each value gives, a
// bad value refused with what is allowed, and none from a clerk's own file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/program_main.h"
#include "receipt/book_settings.h"
#include "tests/support/configured.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 4> keys{numbering_key, series_prefix_key, small_business_key,
                                               tax_number_key};

struct Files {
    test::TempFolder folder;
    test::Values no_environment;

    Configuration read(const std::string& user_file, const std::string& folder_file) const {
        std::vector<ConfigFileName> files{{folder / "user.conf", ConfigPlace::user},
                                          {folder / "velmora.conf", ConfigPlace::folder}};
        test::write_bytes(files[0].path, user_file);
        test::write_bytes(files[1].path, folder_file);
        return Configuration(keys, ConfigSources{files, test::lookup_in(no_environment), {}});
    }
};

TEST(BookSettings, TakesTheShopsKeysFromTheFoldersFile) {
    const Files files;
    const BookSettings books = book_settings_from(
        files.read("",
                   "numbering = yes\nseries-prefix = K2\nkleinunternehmer = yes\n"
                   "tax-number = 12/345/67890\n"));
    EXPECT_TRUE(books.numbering);
    EXPECT_EQ(books.series_prefix, "K2");
    EXPECT_TRUE(books.small_business);
    EXPECT_EQ(books.tax_number, "12/345/67890");
    const BookSettings none = book_settings_from(files.read("", ""));
    EXPECT_FALSE(none.numbering);
    EXPECT_FALSE(none.small_business);
    EXPECT_EQ(none.series_prefix, "");
    EXPECT_EQ(none.tax_number, "");
}

TEST(BookSettings, RefusesABadValueSayingWhatIsAllowed) {
    const struct Case {
        const char* line;
        const char* allowed;
    } cases[] = {
        {"numbering = ja\n", "erlaubt sind yes und no"},
        {"kleinunternehmer = 1\n", "erlaubt sind yes und no"},
        {"series-prefix = K-2\n", "erlaubt sind 1 bis 8 Buchstaben A bis Z und Ziffern"},
        {"series-prefix = KASSENZWEI\n", "erlaubt sind 1 bis 8 Buchstaben A bis Z und Ziffern"},
        {"tax-number = 1234567890123456789012345678901\n", "erlaubt sind bis zu 30 druckbare"},
        {"tax-number = 12\xE2\x82\xAC\n", "erlaubt sind bis zu 30 druckbare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Files files;
        try {
            book_settings_from(files.read("", c.line));
            ADD_FAILURE() << "taken";
        } catch (const CommandLineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.allowed), std::string::npos) << error.what();
        }
    }
}

TEST(BookSettings, AClerksOwnFileCannotTurnTheBooksOnOrOff) {
    const Files files;
    const Configuration configuration = files.read("numbering = yes\n", "");
    ASSERT_EQ(configuration.problems().size(), 1u);
    EXPECT_NE(configuration.problems().front().find("numbering"), std::string::npos)
        << configuration.problems().front();
}

}  // namespace
}  // namespace velmora

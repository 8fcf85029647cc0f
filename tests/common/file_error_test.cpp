/*
 * Checks the wording of file errors: how the message is joined from the file and the cause, and
 * which German text belongs to which system error number.
 */
#include "common/file_error.h"
#include "common/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace velmora {
namespace {

TEST(FileError, MessageNamesTheFileAndTheCause) {
    const FileError error("quittung.dat", "Datei kann nicht gelesen werden (Keine Berechtigung)");
    // Compares the characters; EXPECT_EQ on what() would compare pointers.
    EXPECT_STREQ(error.what(),
                 "quittung.dat: Datei kann nicht gelesen werden (Keine Berechtigung)");
    EXPECT_EQ(error.file(), "quittung.dat");
}

TEST(FileError, CausesOfFileFailuresAreGerman) {
    struct Case {
        int error_number;
        std::string text;
    };
    const Case cases[] = {
        {EACCES, "Keine Berechtigung"}, {ENOENT, "Datei oder Ordner nicht gefunden"},
        {EISDIR, "Ist ein Ordner"},     {ENOSPC, "Kein Platz mehr auf dem Datentr\u00E4ger"},
        {EFBIG, "Datei zu gro\u00DF"},  {EROFS, "Nur lesbares Dateisystem"},
        {EIO, "Ein-/Ausgabefehler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error_number);
        EXPECT_EQ(errno_text(c.error_number), c.text);
    }
}

// EXDEV stands for a number without a German text in the table above. Its wording depends on the
// system, so the test asks only that there is some.
TEST(FileError, OtherCausesAsTheSystemWordsThem) { EXPECT_FALSE(errno_text(EXDEV).empty()); }

}  // namespace
}  // namespace velmora

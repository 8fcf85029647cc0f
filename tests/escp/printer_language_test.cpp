#include "escp/printer_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

struct LanguageCase {
    std::string start;
    std::optional<std::string> language;
};

TEST(PrinterLanguage, NamesWhatIsNoEscP) {
    const std::string bands = "die Bänder eines Seitendruckers (ESC | B)";
    const LanguageCase cases[] = {
        {"%!PS-Adobe-3.0\n", "PostScript"},
        {std::string("\0\0%!PS\n", 7), "PostScript"},
        {"%PDF-1.7\n", "PDF"},
        {"\x1B"
         "E\x1B&l0O\x1B*t300R",
         "PCL"},
        {"\x1B*rbC\x1B*t360R", "PCL"},
        {"\x1B*rbC\x1B*t360R\x1B\x7C"
         "B8M",
         bands},
        {"\x1B|B", bands},
        {"\x1B%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = PCL\r\n\x1B"
         "E",
         "PCL"},
        {"\x1B%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS\n", "PostScript"},
        // ESC/P, and what may be.
        {"\x1B@\x1B*\x27\x10\x00", std::nullopt},
        {"\x1B"
         "E"
         "Fett\r\n",
         std::nullopt},
        {std::string("\0\0\0\x1B\x01@EJL 1284.4\n@EJL\n\x1B@", 25), std::nullopt},
        {"\x1B%-12345X@PJL ENTER LANGUAGE=ESCP\n\x1B@", std::nullopt},
        {"Quittung\r\n", std::nullopt},
        {"%", std::nullopt},
        {"", std::nullopt},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.start));
        EXPECT_EQ(foreign_printer_language(c.start), c.language);
    }
}

}  // namespace
}  // namespace velmora

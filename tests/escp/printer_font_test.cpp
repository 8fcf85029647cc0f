/*
 * Asks PrinterFont for a family it must refuse and checks the reason given in the
 * std::runtime_error that the constructor throws.
 */
#include "escp/printer_font.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

TEST(PrinterFont, RefusesTheStandInFontconfigOffersForAMissingFamily) {
    try {
        PrinterFont font("Velmora Missing Mono");
        // Reached only when the constructor returned; without this line a font accepted by mistake
        // would pass, as nothing would enter the catch.
        FAIL() << "a missing font was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"Velmora Missing Mono\" ist nicht zu finden"),
                  std::string::npos)
            << error.what();
    }
}

TEST(PrinterFont, RefusesAProportionalFont) {
    // Installed with fonts-dejavu-core, so fontconfig gives the family asked for.
    try {
        PrinterFont font("DejaVu Sans");
        FAIL() << "a proportional font was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("keine festen Zeichenbreiten"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace velmora

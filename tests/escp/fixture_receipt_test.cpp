#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/printer_font.h"
#include "escp/render.h"
#include "tests/escp/pdf_tools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora {
namespace {

// The fixtures are receipts as the printer receives them, one copy in
// layout A (condensed letterhead, ESC "@" at the end) and two copies in
// layout B (form feed at the end).
const std::filesystem::path fixtures = VELMORA_ESCP_FIXTURES;

// Takes a string because a box-drawing character is three bytes in UTF-8, which the fill
// constructor of std::string cannot repeat. A count of zero gives an empty string.
std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

const std::string rule = repeat("─", 61);

// The lines that carry text, blanks between words shortened to one.
std::vector<std::string> text_lines(const std::string& layout_text) {
    std::vector<std::string> lines;
    std::istringstream in(layout_text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string joined;
        // Extraction skips form feeds as well as blanks, so a page break in the extracted text
        // neither sticks to a word nor makes a line of its own.
        for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty()) lines.push_back(joined);
    }
    return lines;
}

struct Rendered {
    std::string text;
    int pages = 0;
};

Rendered render_fixture(const std::string& name) {
    static const PrinterFont font;
    const PageGeometry page = page_geometry(PaperSize::a4);
    const std::string stream = test::read_bytes(fixtures / name);
    const std::string pdf = render_pdf(lay_out_escp(stream, page).pages, page, font);
    return {test::pdf_layout_text(pdf), test::pdf_page_count(pdf)};
}

TEST(FixtureReceipt, LayoutAGivesBackEveryTextInOrder) {
    // Text printed side by side comes back as one line: the trade and the spaced-out title share
    // an entry, and each spaced letter counts as a word.
    const std::vector<std::string> expected = {
        rule,
        "Gärtnerei Hölzl & Söhne " + repeat("─", 23),
        "Garten- und Landschaftsbau Q U I T T U N G",
        "Ahornweg 12, 41733 Lindhafen " + repeat("─", 23),
        rule,
        "NETTOBETRAG 103.48 DM",
        "15% MWST 15.52 DM",
        repeat("─", 11),
        "ENDBETRAG 119.00 DM",
        repeat("═", 11),
        rule,
        "Betrag in Worten",
        "EINHUNDERTNEUNZEHN-----",
        rule,
        "Erhalten von:",
        "Familie Müller",
        rule,
        "Erhalten für:",
        "Gartenpflege Mai 1996",
        rule,
        "Ort/Datum:",
        "Lindhafen",
        "14.05.1996 _____________________",
        "Stempel/Unterschrift",
        rule,
    };
    const Rendered rendered = render_fixture("receipt_a.prn");
    EXPECT_EQ(text_lines(rendered.text), expected);
    EXPECT_EQ(rendered.pages, 1);
}

TEST(FixtureReceipt, LayoutBGivesBackBothCopiesInOrderOnOneSheet) {
    const std::vector<std::string> copy = {
        rule,
        "Buchhandlung Käthe Brückner " + repeat("─", 23),
        "Bücher und Schreibwaren Q U I T T U N G",
        "Marktplatz 4, 41733 Lindhafen " + repeat("─", 23),
        rule,
        "NETTOBETRAG 11.30 DM",
        "15% MWST 1.69 DM",
        repeat("─", 11),
        "ENDBETRAG 12.99 DM",
        repeat("═", 11),
        rule,
        "Betrag in Worten",
        "ZWÖLF-----",
        rule,
        "Erhalten von:",
        "Ingrid Weiß",
        rule,
        "Erhalten für:",
        "Druckerpapier, 2 Pakete",
        rule,
        "Ort/Datum:",
        "Lindhafen",
        "02.01.1997 _____________________",
        "Stempel/Unterschrift",
        rule,
    };
    // The second copy must follow the first completely, so the 25 lines are expected twice in a
    // row.
    std::vector<std::string> expected = copy;
    expected.insert(expected.end(), copy.begin(), copy.end());
    const Rendered rendered = render_fixture("receipt_b.prn");
    EXPECT_EQ(text_lines(rendered.text), expected);
    // 62 lines fit on A4; the closing form feed adds no sheet.
    EXPECT_EQ(rendered.pages, 1);
}

}  // namespace
}  // namespace velmora

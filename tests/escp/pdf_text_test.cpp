#include "escp/escp_layout.h"
#include "escp/page_format.h"
#include "escp/printer_font.h"
#include "escp/render.h"
#include "tests/escp/pdf_tools.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::PdfWord;

// On A4 the 8-inch line is centred: (595.276 - 576) / 2 points.
constexpr double a4_left = 9.638;
constexpr double normal_cell = 7.2;     // points, 1/10 inch
constexpr double condensed_cell = 4.2;  // points, 7/120 inch
constexpr double line_pitch = 12;       // points, 1/6 inch
constexpr double tolerance = 0.05;

std::string render(const std::string& stream, PaperSize paper = PaperSize::a4) {
    static const PrinterFont font;
    const PageGeometry page = page_geometry(paper);
    return render_pdf(lay_out_escp(stream, page).pages, page, font);
}

std::vector<PdfWord> words_of(const std::string& stream) { return test::pdf_words(render(stream)); }

struct WordPlace {
    std::string text;
    double x_min;
    double width;
};

// A wrong count ends this function through ASSERT_EQ, before words could be indexed past its end.
// The calling test goes on, since the macro returns from this function alone.
void expect_words(const std::vector<PdfWord>& words, const std::vector<WordPlace>& expected) {
    ASSERT_EQ(words.size(), expected.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(words[i].text, expected[i].text);
        EXPECT_NEAR(words[i].x_min, expected[i].x_min, tolerance);
        EXPECT_NEAR(words[i].x_max - words[i].x_min, expected[i].width, tolerance);
    }
}

TEST(PdfText, TenCharactersPerInch) {
    expect_words(words_of("          ABC"), {{"ABC", a4_left + 10 * normal_cell, 3 * normal_cell}});
}

TEST(PdfText, CondensedCharacters) {
    // The switch to condensed comes before the blanks, so they are narrow too: ABC starts at 9.638
    // + 10 * 4.2 = 51.638 points.
    expect_words(words_of("\x0F          ABC"),
                 {{"ABC", a4_left + 10 * condensed_cell, 3 * condensed_cell}});
}

// A blank has the pitch in force when it is sent: CD starts at 9.638 + 21.6 = 31.238 points and EF
// another 12.6 on, at 43.838. The literals are split because a hex escape takes in all hex digits
// after it, and C, D, E and F are such digits.
TEST(PdfText, ALineMixingBothPitches) {
    // "AB " at 10 cpi, "CD " condensed, "EF" at 10 cpi again.
    expect_words(words_of("AB \x0F"
                          "CD \x12"
                          "EF"),
                 {{"AB", a4_left, 2 * normal_cell},
                  {"CD", a4_left + 3 * normal_cell, 2 * condensed_cell},
                  {"EF", a4_left + 3 * normal_cell + 3 * condensed_cell, 2 * normal_cell}});
}

TEST(PdfText, EscAtResetsCondensedPrint) {
    expect_words(words_of("\x0F"
                          "AB \x1B@"
                          "CD"),
                 {{"AB", a4_left, 2 * condensed_cell},
                  {"CD", a4_left + 3 * condensed_cell, 2 * normal_cell}});
}

TEST(PdfText, CrLfStartsTheNextLineAtTheLeftMargin) {
    // The empty third line gives no word but still takes its height, so EF lies 24 points below
    // CD.
    const auto words = words_of("    AB\r\nCD\r\n\r\nEF");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_NEAR(words[0].x_min, a4_left + 4 * normal_cell, tolerance);
    EXPECT_NEAR(words[1].x_min, a4_left, tolerance);
    EXPECT_NEAR(words[2].x_min, a4_left, tolerance);
    EXPECT_NEAR(words[1].y_min - words[0].y_min, line_pitch, tolerance);
    EXPECT_NEAR(words[2].y_min - words[1].y_min, 2 * line_pitch, tolerance);
}

TEST(PdfText, TheLineStartsWhereItKeepsAllEightyColumnsOnTheSheet) {
    // A stands in column 1 and Z in column 80. The line is 80 * 7.2 = 576 points wide, which on
    // letter paper, 612 points, leaves 18 on each side.
    const std::string line = "A" + std::string(78, ' ') + "Z";
    const struct {
        PaperSize paper;
        double left;
    } cases[] = {{PaperSize::a4, a4_left}, {PaperSize::letter, 18}, {PaperSize::fanfold, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.paper));
        const auto words = test::pdf_words(render(line, c.paper));
        ASSERT_EQ(words.size(), 2u);
        EXPECT_NEAR(words[0].x_min, c.left, tolerance);
        EXPECT_NEAR(words[1].x_max, c.left + 80 * normal_cell, tolerance);
    }
}

TEST(PdfText, UmlautsAndBoxCharactersComeBackAsTheirText) {
    // "äöüÄÖÜß", "───", "═══", condensed "äöü".
    const auto words =
        words_of("\x84\x94\x81\x8E\x99\x9A\xE1 \xC4\xC4\xC4 \xCD\xCD\xCD \x0F\x84\x94\x81\x12");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].text, "äöüÄÖÜß");
    EXPECT_EQ(words[1].text, "───");
    EXPECT_EQ(words[2].text, "═══");
    EXPECT_EQ(words[3].text, "äöü");
}

TEST(PdfText, FormFeedGivesTwoPages) {
    const auto words = words_of("ONE\r\n\x0CTWO");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].page, 0);
    EXPECT_EQ(words[1].page, 1);
    EXPECT_EQ(words[1].text, "TWO");
}

TEST(PdfText, FormFeedAtTheEndGivesNoEmptyPage) {
    EXPECT_EQ(test::pdf_page_count(render("ONE\r\n\x0C")), 1);
    // The line end after the form feed moves the print position but prints nothing, so it must not
    // start a second sheet.
    EXPECT_EQ(test::pdf_page_count(render("ONE\r\n\x0C\r\n")), 1);
}

TEST(PdfText, ANearlyEmptyStreamStillGivesAPage) {
    EXPECT_EQ(test::pdf_page_count(render("\x1B@\r\n")), 1);
}

TEST(PdfText, EachSheetIsWrittenOutWhenItIsAdded) {
    static const PrinterFont font;
    const PageGeometry page = page_geometry(PaperSize::a4);
    std::string pdf;
    PdfRenderer renderer(page, font, [&pdf](std::string_view piece) {
        pdf += piece;
        return true;
    });
    // The stream has no line ends: its 5120 characters make 64 lines of 80 only if the layout
    // wraps at column 80, and these must fit on one sheet.
    const EscpLayout layout = lay_out_escp(std::string(64 * 80, 'x'), page);
    ASSERT_EQ(layout.pages.size(), 1u);
    std::vector<std::size_t> written;
    for (int sheet = 0; sheet < 3; ++sheet) {
        renderer.add(layout.pages[0]);
        written.push_back(pdf.size());
    }
    // Every sheet's drawing has gone out before the PDF ends.
    EXPECT_GT(written[1], written[0]);
    EXPECT_GT(written[2], written[1]);
    renderer.finish();
    EXPECT_EQ(test::pdf_page_count(pdf), 3);
}

TEST(PdfText, AWriterThatFailsStopsTheRendering) {
    static const PrinterFont font;
    const PageGeometry page = page_geometry(PaperSize::a4);
    PdfRenderer renderer(page, font, [](std::string_view) { return false; });
    const EscpLayout layout = lay_out_escp(std::string(64 * 80, 'x'), page);
    // Both calls are inside the check because the error may come from either: output can be held
    // back until finish.
    EXPECT_THROW(
        {
            renderer.add(layout.pages[0]);
            renderer.finish();
        },
        std::runtime_error);
}

}  // namespace
}  // namespace velmora

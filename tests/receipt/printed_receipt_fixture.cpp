/*
 * Supplies one filled-in receipt and the exact bytes it must print as in layouts A and B.
 * fill_fixture_receipt puts the texts into a ReceiptState, and the two other functions spell out
 * the matching copy by hand instead of calling the printing code, so a mistake there cannot slip
 * into the expectation. Input and both outputs have to be changed together. All texts are written
 * in UTF-8 and converted to code page 437, where each of these characters is a single byte, so
 * byte counts and columns agree.
 */
#include "tests/receipt/printed_receipt_fixture.h"

#include "common/cp437.h"

namespace velmora::test {

// Texts as an edited form holds them: as wide as their masks, blanks at
// the end where the text is shorter.
void fill_fixture_receipt(ReceiptState& state) {
    // The issuer lines, payer and purpose are 38 characters wide, the title 15 and the place 25.
    // Count characters and not UTF-8 bytes when changing one: an umlaut takes two bytes here but
    // one after the conversion. Some lines end in visible text and others in blanks, so lost
    // trailing blanks would show in the output.
    state.field(issuer_line1) = utf8_to_cp437("Schreibbüro Jürgen Weiß & Söhne, Köln.");
    state.field(issuer_line2) = utf8_to_cp437("Überweisungen, Ämter, Grüße aus Düren.");
    state.field(issuer_line3) = utf8_to_cp437("Königstraße 12 · 50667 Köln am Rhein  ");
    state.field(receipt_title) = utf8_to_cp437("QUITTUNG FÜR DM");
    // Right-aligned in 8 columns, hence the two leading blanks.
    state.field(amount_text) = "  518.72";
    state.field(vat_rate) = " 7";
    state.field(payer) = utf8_to_cp437("Müller, \"Möbel\" & Söhne GmbH, Lübeck ä");
    state.field(purpose) = utf8_to_cp437("Miete Büroräume März, Nebenkosten Öl  ");
    state.field(place) = utf8_to_cp437("Lindhafen an der Öhrsee  ");
    state.field(receipt_date) = "07.03.1995";
}

// Written out from the layout tables; net 484.79 and VAT 33.93 are the
// shown amounts of 518.72 at 7 per cent, the words those of 518.
std::string expected_fixture_receipt_a() {
    // The literals are split after \x0F because a hex escape takes in every hex digit that
    // follows: with the B of "Betrag" or the E of "Erhalten" joined on, it would become one
    // different, too large value. No split is needed after \x12, where a blank or a backslash
    // follows. The copy ends with three empty lines and holds no closing line; that belongs to the
    // whole job and is added by the tests.
    return utf8_to_cp437(
        "\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                \x0F"
        "Schreibbüro Jürgen Weiß & Söhne, Köln."
        "\x12 ───────────────────────\r\n"
        "                \x0F"
        "Überweisungen, Ämter, Grüße aus Düren."
        "\x12      QUITTUNG FÜR DM\r\n"
        "                \x0F"
        "Königstraße 12 · 50667 Köln am Rhein  "
        "\x12 ───────────────────────\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "\r\n"
        "                                 NETTOBETRAG     484.79 DM\r\n"
        "                                     7% MWST      33.93 DM\r\n"
        "                                               ───────────\r\n"
        "                                   ENDBETRAG     518.72 DM\r\n"
        "                                               ═══════════\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                \x0F"
        "Betrag in Worten"
        "\x12\r\n"
        "                FÜNFHUNDERTACHTZEHN-----\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                \x0F"
        "Erhalten von:"
        "\x12\r\n"
        "                Müller, \"Möbel\" & Söhne GmbH, Lübeck ä\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                \x0F"
        "Erhalten für:"
        "\x12\r\n"
        "                Miete Büroräume März, Nebenkosten Öl  \r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "\r\n"
        "                \x0F"
        "Ort/Datum:"
        "\x12\r\n"
        "                Lindhafen an der Öhrsee  \r\n"
        "                07.03.1995                    _____________________\r\n"
        "                                               \x0F"
        "Stempel/Unterschrift"
        "\x12\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "\r\n"
        "\r\n"
        "\r\n");
}

// Same texts, amounts and line order as layout A, but without the \x0F and \x12 bytes, so a copy
// has a different size. The issuer lines start after 8 blanks instead of 16 and fill 38 columns,
// which puts the title directly behind them in column 47 with no blank between. The payer,
// purpose, place and date lines are the same in both layouts, so a change to one of those must be
// made in both functions.
std::string expected_fixture_receipt_b() {
    return utf8_to_cp437(
        "\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "        Schreibbüro Jürgen Weiß & Söhne, Köln.───────────────────────\r\n"
        "        Überweisungen, Ämter, Grüße aus Düren.QUITTUNG FÜR DM\r\n"
        "        Königstraße 12 · 50667 Köln am Rhein  ───────────────────────\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "\r\n"
        "                                 NETTOBETRAG     484.79 DM\r\n"
        "                                     7% MWST      33.93 DM\r\n"
        "                                               ───────────\r\n"
        "                                   ENDBETRAG     518.72 DM\r\n"
        "                                               ═══════════\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                Betrag in Worten\r\n"
        "                FÜNFHUNDERTACHTZEHN-----\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                Erhalten von:\r\n"
        "                Müller, \"Möbel\" & Söhne GmbH, Lübeck ä\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "                Erhalten für:\r\n"
        "                Miete Büroräume März, Nebenkosten Öl  \r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "\r\n"
        "                Ort/Datum:\r\n"
        "                Lindhafen an der Öhrsee  \r\n"
        "                07.03.1995                    _____________________\r\n"
        "                                               Stempel/Unterschrift\r\n"
        "        ─────────────────────────────────────────────────────────────\r\n"
        "\r\n"
        "\r\n"
        "\r\n");
}

}  // namespace velmora::test

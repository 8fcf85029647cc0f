#include "receipt/form_help.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cp437.h"

namespace velmora {
namespace {

// UTF-8 here, CP437 on screen; at most 72 characters a line, 23 lines.
constexpr std::string_view title = "Tasten im Formular";

// A key and what it does.
struct KeyHelp {
    std::string_view key;
    std::string_view text;
};

// Two keys a line, in columns; a line with one key gives its text the rest
// of the line.
constexpr auto key_help = std::to_array<std::array<KeyHelp, 2>>({
    {{{"Enter, ↓", "nächstes Feld"}, {"↑", "voriges Feld"}}},
    {{{"Bild ↑", "erstes Feld"}, {"Bild ↓", "letztes Feld"}}},
    {{{"Mausklick", "in ein Feld: dorthin; auf <F3> <F4> <ESC>: wie die Taste"}, {}}},
    {{{"←, →", "ein Zeichen"}, {"Pos1, Ende", "Anfang, Ende des Textes"}}},
    {{{"Strg+←, →", "ein Wort"}, {"Einfg", "Einfügen/Überschreiben"}}},
    {{{"Entf", "unter dem Cursor löschen"}, {"Rücktaste", "links davon löschen"}}},
    {{{"Strg+R", "Feld wie beim Betreten"}, {"Strg+Y", "Feld leeren"}}},
});

// Between a key and its text, and between a text and the next key.
constexpr std::size_t column_gap = 2;

constexpr auto help_text = std::to_array<std::string_view>({
    "Tippen ersetzt das eben betretene Feld; nach Cursortasten ändert es.",
    "",
    "Betrag und Datum:",
    "  Erste Ziffer ersetzt den Betrag; .75 ändert nur die Nachkommastellen.",
    "  . , / ( ) gehen zum nächsten Teil, im Datum Tag → Monat → Jahr.",
    "  125.5 ist 125.50, 1.234,56 ist 1234.56, 7.3.95 ist 07.03.1995.",
    "  Glocke: 6. Stelle vorm Punkt, 2. Komma, - nicht vorn, Komma bei MwSt.",
    "  Im Datum ersetzt eine Zahl nur ihren Teil: 25 Enter ist der 25.",
    "",
    "F3 drucken (Esc hält den Druck an)   F4 Liste   Esc Ende ohne Speichern",
});

// After the currency line; the window has room for 21 lines.
constexpr std::string_view closing_line = "Weiter mit einer beliebigen Taste.";

// The currency in force, and how to start with another one.
std::string currency_line(const Currency& currency) {
    std::vector<Currency> others;
    for (const Currency& known : known_currencies) {
        if (known != currency) others.push_back(known);
    }
    const std::string codes = currency_codes(others, "|", "|");
    return "Währung " + std::string(currency.code) + "; umstellen mit --currency " + codes +
           " oder in velmora.conf";
}

// Filled with blanks to the width, and the gap after it.
std::string column(std::string_view utf8_text, std::size_t width) {
    std::string cell = utf8_to_cp437(utf8_text);
    cell.resize(width + column_gap, ' ');
    return cell;
}

// The keys in columns as wide as their widest entry, set off from their texts.
std::vector<std::string> key_lines() {
    std::size_t widths[3] = {0, 0, 0};  // first key, its text, second key
    for (const auto& [first, second] : key_help) {
        widths[0] = std::max(widths[0], utf8_to_cp437(first.key).size());
        if (second.key.empty()) continue;
        widths[1] = std::max(widths[1], utf8_to_cp437(first.text).size());
        widths[2] = std::max(widths[2], utf8_to_cp437(second.key).size());
    }
    std::vector<std::string> lines;
    for (const auto& [first, second] : key_help) {
        std::string line = column(first.key, widths[0]);
        if (second.key.empty()) {
            line += utf8_to_cp437(first.text);
        } else {
            line += column(first.text, widths[1]) + column(second.key, widths[2]) +
                    utf8_to_cp437(second.text);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> form_help_lines(const Currency& currency) {
    std::vector<std::string> lines{utf8_to_cp437(title), ""};
    for (std::string& line : key_lines()) lines.push_back(std::move(line));
    for (const std::string_view line : help_text) lines.push_back(utf8_to_cp437(line));
    lines.push_back(utf8_to_cp437(currency_line(currency)));
    lines.push_back(utf8_to_cp437(closing_line));
    return lines;
}

}  // namespace velmora

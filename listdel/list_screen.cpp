#include "listdel/list_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cp437.h"

namespace velmora {
namespace {

constexpr std::uint8_t header_attr = 0x3E;
constexpr std::uint8_t current_attr = 0x7A;
constexpr std::uint8_t line_attr = 0x17;
constexpr std::uint8_t marked_attr = 0x40;
constexpr std::uint8_t status_attr = 0x31;
constexpr std::uint8_t confirmation_attr = 0x31;
constexpr std::uint8_t notice_attr = 0x5F;

constexpr int status_row = 25;
constexpr int confirmation_row = 10;
constexpr int confirmation_col = 12;
constexpr int notice_row = 9;
constexpr int notice_col = 28;

constexpr std::string_view header_text =
    " \\/ MARKIEREN SIE HIER MIT DER EINGABETASTE, WENN SIE ZEILEN LÖSCHEN MÖCHTEN \\/ ";
constexpr std::string_view status_text =
    "  ALLE ROT MARKIERTEN ZEILEN WERDEN AUS DER LISTE GELÖSCHT!        <F10>=Ende   ";

constexpr std::string_view box_top = "╔════════════════════════════════════════════════════╗";
constexpr std::string_view box_bottom = "╚════════════════════════════════════════════════════╝";

constexpr std::array<std::string_view, 5> confirmation_text = {
    "╔════════════════════════════════════════════════════╗",
    "║   Alle rot markierten Zeilen werden aus der        ║",
    "║   Liste gelöscht.                                  ║",
    "║                        Löschen (J/N)? _            ║",
    "╚════════════════════════════════════════════════════╝",
};

constexpr std::array<std::string_view, 6> read_again_text = {
    "╔════════════════════════════════════════════════════╗",
    "║   Die Liste wurde inzwischen von einem anderen     ║",
    "║   Programm geändert und neu gelesen; nichts ist    ║",
    "║   gelöscht, Markierungen sind übernommen.          ║",
    "║   Weiter mit einer Taste.                          ║",
    "╚════════════════════════════════════════════════════╝",
};

constexpr std::array<std::string_view, 11> notice_text = {
    "┌───────────────────────────────────┐", "│  ZEILEX ■ LISTENPROGRAMM VELMORA  │",
    "│                                   │", "│     FINGER WEG !!!                │",
    "│                                   │", "│                                   │",
    "│                                   │", "│     Morvex-SOFTWARE               │",
    "│     Postfach 17 33                │", "│     41733 LINDHAFEN/W.            │",
    "└───────────────────────────────────┘",
};

// Has to stay a piece of status_text: on_end_command gets its columns by looking it up there.
constexpr std::string_view end_command = "<F10>=Ende";

// A row of the list screen: the text from column 1, blanks up to column 80.
void write_row(Console& console, int row, std::string_view text, std::uint8_t attr) {
    // Cut first, so that the size tells where the blanks begin: 5 bytes fill columns 1 to 5 and
    // the loop starts at 6. An empty text blanks the whole row, which wipes what an earlier line
    // left there.
    const std::string_view shown = text.substr(0, screen_cols);
    console.write(row, 1, shown, attr);
    for (int col = static_cast<int>(shown.size()) + 1; col <= screen_cols; ++col) {
        console.put(row, col, ' ', attr);
    }
}

template <std::size_t rows>
void draw_box(Console& console, int row, int col, const std::array<std::string_view, rows>& text,
              std::uint8_t attr) {
    for (std::size_t i = 0; i < rows; ++i) {
        console.write(row + static_cast<int>(i), col, utf8_to_cp437(text[i]), attr);
    }
}

}  // namespace

void show_list(Console& console, const ListState& state) {
    write_row(console, 1, utf8_to_cp437(header_text), header_attr);
    for (int i = 0; i < list_rows; ++i) {
        const int row = list_first_row + i;
        const std::size_t index = state.top_offset + static_cast<std::size_t>(i);
        const bool is_line = index < state.list.size();
        // The mark's colour wins over the current line's, so a marked line on row 2 does not look
        // current.
        std::uint8_t attr = row == list_first_row ? current_attr : line_attr;
        if (is_line && state.list.marked(index)) {
            attr = marked_attr;
        }
        write_row(console, row, is_line ? state.list.line(index) : std::string_view(), attr);
    }
    write_row(console, status_row, utf8_to_cp437(status_text), status_attr);
}

bool on_end_command(int row, int col) {
    // Searched in the converted text, because the Ö before it takes two bytes in UTF-8 and would
    // shift the result by one. The index found is 67, so columns 68 to 77 count as the command.
    const std::size_t first = utf8_to_cp437(status_text).find(end_command);
    const int first_col = static_cast<int>(first) + 1;
    return row == status_row && col >= first_col &&
           col < first_col + static_cast<int>(end_command.size());
}

void draw_confirmation_box(Console& console) {
    draw_box(console, confirmation_row, confirmation_col, confirmation_text, confirmation_attr);
}

// Same corner and width as the confirmation box and one row taller, so it covers that box fully
// when a "J" leads here without the list being drawn in between.
void draw_read_again_box(Console& console) {
    draw_box(console, confirmation_row, confirmation_col, read_again_text, confirmation_attr);
}

void draw_untrusted_recovery_box(Console& console, std::string_view file, std::string_view owner) {
    const std::string lines[] = {"Eine Wiederherstellungsdatei von " + std::string(owner),
                                 "bleibt unbenutzt:", std::string(file),
                                 std::string(owner) + " darf die Liste nicht schreiben.",
                                 "Weiter mit einer Taste."};
    const std::size_t width = utf8_to_cp437(box_top).size() - 2;
    int row = confirmation_row;
    console.write(row++, confirmation_col, utf8_to_cp437(box_top), confirmation_attr);
    for (const std::string& line : lines) {
        std::string inside = "   " + utf8_to_cp437(line);
        inside.resize(width, ' ');
        console.write(row++, confirmation_col, utf8_to_cp437("║") + inside + utf8_to_cp437("║"),
                      confirmation_attr);
    }
    console.write(row, confirmation_col, utf8_to_cp437(box_bottom), confirmation_attr);
}

void draw_notice_box(Console& console) {
    draw_box(console, notice_row, notice_col, notice_text, notice_attr);
}

}  // namespace velmora

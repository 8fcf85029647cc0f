#include "receipt/copies_prompt.h"

#include <algorithm>
#include <cstdint>

#include "common/cp437.h"
#include "common/numbers.h"
#include "receipt/main_screen_layout.h"
#include "receipt/palette.h"

namespace velmora {
namespace {

constexpr int input_row = main_screen::copies_input.row;
constexpr int input_col = main_screen::copies_input.col;
constexpr std::size_t longest_input = 255;
// Beyond this a count cannot be counted through exactly; no printer gets there.
constexpr double most_copies = 9e15;

// Where the input's character number `index` (from 0) goes.
struct Position {
    int row;
    int col;
};

// Counts cells from the left edge of the input's first row: the division gives the rows to go
// down, the remainder the column. The input starts at row 21, column 62, so index 18 is column 80
// and index 19 is row 22, column 1. After 255 characters the cursor stands at row 24, column 77,
// still above the last row.
Position position_of(std::size_t index) {
    const int cell = input_col - 1 + static_cast<int>(index);
    return {input_row + cell / screen_cols, cell % screen_cols + 1};
}

void show_at(Console& console, std::size_t index, std::uint8_t ch) {
    const Position at = position_of(index);
    console.put(at.row, at.col, ch, palette::copies_input);
}

void place_cursor(Console& console, std::size_t length) {
    const Position at = position_of(length);
    console.move_cursor(at.row, at.col);
}

// As the form's fields take them: no control codes.
bool typed_character(const Key& key) {
    return key.kind == Key::Kind::character && key.code >= 0x20 && key.code != 0x7F;
}

}  // namespace

std::string read_copies_input(Toolkit& toolkit) {
    toolkit.frame_box(main_screen::copies_box, {palette::copies_box}, Fill::clear);
    toolkit.print_keep(main_screen::copies_question.row, main_screen::copies_question.col,
                       "Wieviele Quittungen");
    toolkit.print_keep(main_screen::copies_question_end.row, main_screen::copies_question_end.col,
                       utf8_to_cp437("wünschen Sie? >"));

    Console& console = toolkit.console();
    std::string input;
    place_cursor(console, 0);
    console.show_cursor(true);
    for (;;) {
        const Key key = console.read_key();
        if (key.kind == Key::Kind::character && key.code == keys::enter) break;
        if (key.kind == Key::Kind::character && key.code == keys::esc) {
            while (!input.empty()) {
                input.pop_back();
                show_at(console, input.size(), ' ');
            }
        } else if ((key.kind == Key::Kind::character && key.code == keys::backspace) ||
                   (key.kind == Key::Kind::scan && key.code == keys::left)) {
            if (!input.empty()) {
                input.pop_back();
                show_at(console, input.size(), ' ');
            }
        } else if (typed_character(key) && input.size() < longest_input) {
            show_at(console, input.size(), key.code);
            input += static_cast<char>(key.code);
        }
        place_cursor(console, input.size());
    }
    console.show_cursor(false);
    return input;
}

std::uint64_t copy_count(std::string_view input) {
    const double number = read_number(input);
    // The negated comparison also turns away a NaN, which number < 1 would let through to the
    // cast. The cap comes before the cast because a double too large for the integer type must not
    // be converted. A parsed 2.7 gives 2, and 0.9 gives 0.
    if (!(number >= 1)) return 0;
    return static_cast<std::uint64_t>(std::min(number, most_copies));
}

}  // namespace velmora

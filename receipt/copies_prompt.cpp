#include "receipt/copies_prompt.h"

#include <cstdint>

namespace velmora {
namespace {

constexpr std::uint8_t box_attr = 0x4E;
constexpr std::uint8_t input_attr = 0x4F;
constexpr int clear_inside = 4;  // frame_box clears the interior for any fill but 0
constexpr int input_row = 21;
constexpr int input_col = 62;
constexpr std::size_t longest_input = 255;

// Where the input's character number `index` (from 0) goes.
struct Position {
    int row;
    int col;
};

Position position_of(std::size_t index) {
    const int cell = input_col - 1 + static_cast<int>(index);
    return {input_row + cell / screen_cols, cell % screen_cols + 1};
}

void show_at(Console& console, std::size_t index, std::uint8_t ch) {
    const Position at = position_of(index);
    console.put(at.row, at.col, ch, input_attr);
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
    toolkit.frame_box(18, 44, 6, 27, box_attr, single_frame, shadow_right_and_below, clear_inside);
    toolkit.print_keep(19, 46, "Wieviele Quittungen");
    toolkit.print_keep(21, 46, "w\x81nschen Sie? >");  // "wünschen Sie? >"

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

}  // namespace velmora

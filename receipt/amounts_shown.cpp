#include "receipt/amounts_shown.h"

#include <string>

#include "common/capitals.h"
#include "receipt/amount_words.h"
#include "receipt/main_screen_layout.h"

namespace velmora {
namespace {

constexpr std::uint8_t amount_attr = 0x74;
constexpr std::uint8_t words_attr = 0x7E;

void show_at(Console& console, main_screen::Place at, std::string_view text, std::uint8_t attr) {
    console.write(at.row, at.col, text, attr);
}

}  // namespace

void show_amounts(Console& console, const Amounts& amounts, std::string_view words) {
    // Nothing is cleared first: an overflowing amount runs on to the right.
    show_at(console, main_screen::net_amount, amount_picture(amounts.net), amount_attr);
    show_at(console, main_screen::vat_amount, amount_picture(amounts.vat), amount_attr);

    const std::string shown = words == zero_amount_words ? std::string(words) : capitals(words);
    // Words too long for the row before the net amount go on in the next
    // row, so that neither hides the other.
    const std::string_view text = shown;
    const std::size_t first_row = main_screen::amount_words_first_row_width;
    show_at(console, main_screen::amount_words, text.substr(0, first_row), words_attr);
    if (text.size() > first_row) {
        show_at(console, {main_screen::amount_words.row + 1, main_screen::amount_words.col},
                text.substr(first_row), words_attr);
    }
}

}  // namespace velmora

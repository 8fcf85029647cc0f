#include "receipt/amounts_shown.h"

#include <string>

#include "common/capitals.h"
#include "receipt/amount_words.h"
#include "receipt/main_screen_layout.h"
#include "receipt/palette.h"

namespace velmora {
namespace {

void show_at(Console& console, main_screen::Place at, std::string_view text, std::uint8_t attr) {
    console.write(at.row, at.col, text, attr);
}

}  // namespace

void show_amounts(Console& console, const Amounts& amounts, std::string_view words,
                  VatShown vat_shown) {
    if (vat_shown == VatShown::yes) {
        // Nothing is cleared first: an overflowing amount runs on to the right.
        show_at(console, main_screen::net_amount, amount_picture(amounts.net), palette::label);
        show_at(console, main_screen::vat_amount, amount_picture(amounts.vat), palette::label);
    }

    const std::string shown = words == zero_amount_words ? std::string(words) : capitals(words);
    // Words too long for the row before the net amount go on in the next
    // row, so that neither hides the other.
    const std::string_view text = shown;
    const std::size_t first_row = main_screen::amount_words_first_row_width;
    show_at(console, main_screen::amount_words, text.substr(0, first_row), palette::window);
    if (text.size() > first_row) {
        show_at(console, {main_screen::amount_words.row + 1, main_screen::amount_words.col},
                text.substr(first_row), palette::window);
    }
}

}  // namespace velmora

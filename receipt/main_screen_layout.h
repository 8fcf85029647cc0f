#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "receipt/form_field.h"
#include "screen/window_style.h"

// Where everything on the receipt program's screen stands: the two windows
// of the main screen, the form's labels and fields, where the amounts and
// the words are shown, the copies prompt and the message windows. Rows and
// columns count from 1; texts are UTF-8 here, CP437 on screen.
namespace velmora::main_screen {

struct Place {
    int row;
    int col;
};

// --- The main screen's windows --------------------------------------------

inline constexpr Rect title_window{2, 6, 3, 70};
inline constexpr Place title{3, 9};
inline constexpr Rect form_window{7, 6, 16, 70};
inline constexpr int menu_row = 25;

// --- The form -------------------------------------------------------------

struct Label {
    int row;
    int col;
    std::string_view text;
};

inline constexpr std::array<Label, 10> labels{{
    {8, 53, "───────────────"},
    {9, 53, "               "},
    {10, 53, "───────────────"},
    {11, 9, "────────────────────────────────────────────────────────────────"},
    {12, 9, "Betrag in Worten:"},
    {15, 9, "Erhalten von:"},
    {17, 9, "Erhalten für:"},
    {19, 9, "Ort:                        Datum:"},
    {20, 53, "____________________"},
    {21, 53, "Unterschrift"},
}};

// The currency's labels of net, VAT and gross; the rate field stands in the
// VAT label's blanks, its two places ending before the "%".
inline constexpr Place amount_labels{13, 62};

constexpr int vat_rate_col(std::string_view vat_label) {
    return amount_labels.col + static_cast<int>(vat_label.find('%')) - 2;
}

struct FieldPlace {
    int row;
    int col;                // 0 where it depends on the currency
    std::string_view mask;  // empty where it depends on the currency
};

inline constexpr std::string_view wide_text_mask = "llllllllllllllllllllllllllllllllllllll";

// In editing order, field 1 first.
inline constexpr std::array<FieldPlace, field_count> fields{{
    {8, 9, wide_text_mask},
    {9, 9, wide_text_mask},
    {10, 9, wide_text_mask},
    {9, 53, "LLLLLLLLLLLLLLL"},
    {15, 53, ""},   // amount_mask
    {14, 0, "99"},  // vat_rate_col
    {16, 9, wide_text_mask},
    {18, 9, wide_text_mask},
    {20, 9, "lllllllllllllllllllllllll"},
    {20, 37, "@@.@@.@@@@"},
}};

// The number printed last, or the one a cancellation cancels, in the form
// window's bottom frame.
inline constexpr Place books_note{form_window.row + form_window.height - 1, 9};

// --- What the print command shows on the form -----------------------------

inline constexpr Place net_amount{13, 53};
inline constexpr Place vat_amount{14, 53};
inline constexpr Place amount_words{13, 9};
// Columns 9 to 52: the net amount stands from column 53 on the same row;
// longer words go on in the next row.
inline constexpr std::size_t amount_words_first_row_width = 44;

// The copies prompt: its box, its two lines and where the input starts.
inline constexpr Rect copies_box{18, 44, 6, 27};
inline constexpr Place copies_question{19, 46};
inline constexpr Place copies_question_end{21, 46};
inline constexpr Place copies_input{21, 62};

// --- Windows over the screen ----------------------------------------------

// A message window; the characters a message line shows, the rest is cut off.
inline constexpr Place message_window{11, 10};
inline constexpr std::size_t message_text_width = 56;
// A cause that names a folder goes on over so many lines at most, so that
// the window stays on the screen.
inline constexpr std::size_t message_cause_lines = 6;
inline constexpr int message_text_indent = 3;

inline constexpr Rect printer_error_window{12, 6, 3, 40};
inline constexpr Place printer_error_text{13, 9};
// The cause of the failure, inside the window below its text: the window
// grows by its lines and widens for them as far as the form window.
inline constexpr Place printer_error_cause{14, 9};
inline constexpr int printer_error_widest = form_window.width;
inline constexpr std::size_t printer_error_cause_lines = 6;

}  // namespace velmora::main_screen

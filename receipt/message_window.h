#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "receipt/palette.h"
#include "screen/toolkit.h"

namespace velmora {

// How a message window looks: the window, and the colour of the message
// lines.
struct MessageLook {
    WindowStyle window;
    std::uint8_t text_attr;
};

// Like the printer-error window: something went wrong outside the form.
inline constexpr MessageLook error_look{{palette::error, Frame::double_line}, palette::error};
// Like the form window, the message in the labels' red.
inline constexpr MessageLook form_look{{palette::window}, palette::label};

// A window over the screen with two lines (UTF-8; the second may be empty)
// and "Bitte eine Taste drücken." under them, until a key; then the cells
// it covered are back.
void show_message(Toolkit& toolkit, const MessageLook& look, std::string_view first,
                  std::string_view second);
// The same with any number of lines, the window as high as they need.
void show_message(Toolkit& toolkit, const MessageLook& look, const std::vector<std::string>& lines);

// The same window with `last` in place of "Bitte eine Taste drücken.", the
// key that answers it returned.
Key ask(Toolkit& toolkit, const MessageLook& look, const std::vector<std::string>& lines,
        std::string_view choices);

// Opens the message window with the lines and `last` under them, and
// leaves it open: the caller closes it.
void open_message_window(Toolkit& toolkit, const MessageLook& look,
                         const std::vector<std::string>& lines, std::string_view last);

// One window for each recovery file left alone since the last call: its
// owner may not write the file it was to complete, so it is not used.
void show_untrusted_recovery_files(Toolkit& toolkit);

// The printer-error window with the cause of the failure (UTF-8) in it,
// and a key; the caller then rebuilds the main screen.
void show_printer_error(Toolkit& toolkit, std::string_view failure);

// A text (UTF-8) in lines of at most `width` characters, broken at blanks
// where it can be; the last of `most_lines` keeps the rest.
std::vector<std::string> wrapped(std::string_view utf8_text, std::size_t width,
                                 std::size_t most_lines);

}  // namespace velmora

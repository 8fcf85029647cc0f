#include "receipt/message_window.h"

#include "common/cp437.h"
#include "receipt/main_loop.h"

namespace velmora {
namespace {

constexpr int message_row = 11;
constexpr int message_col = 10;
constexpr int message_width = static_cast<int>(message_text_width) + 6;
constexpr int text_col = message_col + 3;

}  // namespace

void show_message(Toolkit& toolkit, const MessageLook& look, std::string_view first,
                  std::string_view second) {
    show_message(toolkit, look, {std::string(first), std::string(second)});
}

void show_message(Toolkit& toolkit, const MessageLook& look,
                  const std::vector<std::string>& lines) {
    const int count = static_cast<int>(lines.size());
    wait_key(toolkit.console(), [&] {
        toolkit.open_window(message_row, message_col, count + 3, message_width, look.window_attr,
                            look.frame, shadow_right_and_below);
        for (int i = 0; i < count; ++i) {
            const std::string line = utf8_to_cp437(lines[static_cast<std::size_t>(i)]);
            toolkit.print_attr(message_row + 1 + i, text_col, line.substr(0, message_text_width),
                               look.text_attr);
        }
        toolkit.print_keep(message_row + 1 + count, text_col,
                           utf8_to_cp437("Bitte eine Taste drücken."));
    });
    toolkit.close_window();
}

}  // namespace velmora

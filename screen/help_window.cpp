// The help window F1 shows in edit_form.
#include <algorithm>

#include "screen/toolkit.h"

namespace velmora {

// Centred on the screen, the lines two columns in from the frame. The key
// that closes it is not used, and the cells and the cursor are as before.
void Toolkit::show_help(const FormHelp& help) {
    std::size_t longest = 0;
    for (const std::string& line : help.lines) longest = std::max(longest, line.size());
    const int height = std::min(static_cast<int>(help.lines.size()) + 2, screen_rows - 1);
    const int width = std::min(static_cast<int>(longest) + 4, screen_cols - 2);
    const int row = (screen_rows - height) / 2 + 1;
    const int col = (screen_cols - width) / 2 + 1;
    open_window({row, col, height, width}, {help.attr});
    for (int i = 0; i < height - 2; ++i) {
        const std::string_view line = help.lines[static_cast<std::size_t>(i)];
        print_keep(row + 1 + i, col + 2, line.substr(0, static_cast<std::size_t>(width - 4)));
    }
    const bool cursor_shown = console_.cursor().visible;
    console_.show_cursor(false);
    console_.read_key();
    console_.show_cursor(cursor_shown);
    close_window();
}

}  // namespace velmora

// A small program on the terminal presenter, for the tests beside it: it
// shows every byte in many colours with a bar cursor on row 10, writes each
// typed letter there in bright white on blue, hands the terminal over for
// a moment on "s", writes a text that came at once on row 12 (a control
// code in it as "^"), and ends on Esc, writing "Ende" after the presenter.
// With DRIVER_SIGINT=ignore it starts with SIGINT ignored, as under nohup;
// a failure goes to standard error and ends it with status 1.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "platform/terminal/color_mode.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/platform/shown_cells.h"

namespace {

void show_pasted(velmora::ScreenBuffer& cells, const velmora::ArrivedText& text) {
    for (std::size_t i = 0; i < text.cp437.size() && i < velmora::screen_cols; ++i) {
        const auto byte = static_cast<std::uint8_t>(text.cp437[i]);
        cells.at(12, 1 + static_cast<int>(i)) =
            velmora::Cell{byte < ' ' ? std::uint8_t{'^'} : byte, 0x2F};
    }
}

}  // namespace

int main() {
    using namespace velmora;
    const char* sigint = std::getenv("DRIVER_SIGINT");
    if (sigint != nullptr && std::string_view(sigint) == "ignore") {
        std::signal(SIGINT, SIG_IGN);
    }
    try {
        // The environment alone: no configuration file of the machine's.
        const std::array keys{colors_key};
        TerminalPresenter presenter(
            color_mode_from(Configuration(keys, ConfigSources{{}, process_environment, {}})));
        ScreenBuffer cells = every_byte_in_many_colours();
        Cursor cursor{10, 1, true, CursorShape::bar};
        presenter.present(cells, cursor);
        for (;;) {
            const Input input = presenter.read_input();
            if (const auto* text = std::get_if<ArrivedText>(&input)) {
                show_pasted(cells, *text);
                presenter.present(cells, cursor);
                continue;
            }
            const Key key = std::get<Key>(input);
            if (key == Key::character(keys::esc)) {
                break;
            }
            if (key == Key::character('s')) {
                presenter.suspend();
                std::printf("anderes Programm\n");
                std::fflush(stdout);
                presenter.resume();
            } else if (key.kind == Key::Kind::character && key.code > ' ') {
                cells.at(cursor.row, cursor.col) = Cell{key.code, 0x1F};
                ++cursor.col;
            }
            presenter.present(cells, cursor);
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("Ende");
    std::fflush(stdout);
    return 0;
}

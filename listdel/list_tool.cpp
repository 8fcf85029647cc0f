#include "listdel/list_tool.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/in_place_rewrite.h"
#include "common/text_line_file.h"
#include "listdel/list_screen.h"

namespace velmora {
namespace {

constexpr std::size_t page_step = 20;
constexpr std::uint8_t final_attr = 0x07;

// The top offset after a movement key; nothing for any other key.
std::optional<std::size_t> moved_top_offset(const Key& key, std::size_t top, std::size_t count) {
    if (key.kind != Key::Kind::scan) {
        return std::nullopt;
    }
    const std::size_t last = count == 0 ? 0 : count - 1;
    switch (key.code) {
        case keys::down: return top + 1 < count ? top + 1 : top;
        case keys::up: return top > 0 ? top - 1 : top;
        case keys::page_down: return top + page_step + 1 < count ? top + page_step : last;
        case keys::page_up: return top > page_step ? top - page_step : 0;
        case keys::home: return 0;
        case keys::end: return last;
        default: return std::nullopt;
    }
}

bool is_scan(const Key& key, std::uint8_t code) { return key == Key::scan(code); }

// A long file's first screen while the rest is still read: the rows the
// whole list will show, once the beginning holds all of them whole.
void show_beginning(Console& console, std::string_view bytes) {
    ByteBlock copy(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.data());
    const ListState beginning{{}, LineList(std::move(copy)), 0};
    // A line after the last row shown has begun, so the last row is whole.
    if (beginning.list.size() > static_cast<std::size_t>(list_rows)) {
        show_list(console, beginning);
        console.flush();
    }
}

// A click on a list line below the current one makes it the current line.
void go_to_clicked_line(Console& console, ListState& state, int row) {
    const int below = row - list_first_row;
    if (below <= 0 || below >= list_rows) return;
    const std::size_t line = state.top_offset + static_cast<std::size_t>(below);
    if (line >= state.list.size()) return;
    state.top_offset = line;
    show_list(console, state);
}

// Each recovery file left alone since the last look, one box and key each.
void name_untrusted_recovery_files(Console& console, const ListState& state) {
    const std::vector<UntrustedRecovery> found = untrusted_recovery_files_found();
    for (const UntrustedRecovery& recovery : found) {
        draw_untrusted_recovery_box(console, recovery.file.string(), recovery.owner);
        console.read_key();
    }
    if (!found.empty()) show_list(console, state);
}

void end_screen(Console& console) {
    console.clear(final_attr);
    console.flush();
}

}  // namespace

void toggle_mark(Console& console, ListState& state) {
    state.list.flip_mark(state.top_offset);
    show_list(console, state);
}

bool write_or_tell(Console& console, ListState& state) {
    const ListWrite write = write_list(state);
    name_untrusted_recovery_files(console, state);
    if (write == ListWrite::written) return true;
    state.top_offset = 0;  // a new list, shown from its start
    draw_read_again_box(console);
    console.read_key();
    show_list(console, state);
    return false;
}

bool confirm_and_end(Console& console, ListState& state) {
    if (state.list.any_marked()) {
        draw_confirmation_box(console);
        const Key answer = console.read_key();
        if ((answer == Key::character('J') || answer == Key::character('j')) &&
            !write_or_tell(console, state)) {
            return false;
        }
    }
    end_screen(console);
    return true;
}

void edit_list(Console& console, const std::filesystem::path& file) {
    ListState state{file, {}, 0};
    // The frame shows at once, a long file's first lines as soon as they are read.
    show_list(console, state);
    console.flush();
    load_list(state, [&console](std::string_view bytes) { show_beginning(console, bytes); });
    show_list(console, state);
    name_untrusted_recovery_files(console, state);
    for (;;) {
        Key key = console.read_key();
        if (key.kind == Key::Kind::click) {
            if (!on_end_command(key.row, key.col)) {
                go_to_clicked_line(console, state, key.row);
                continue;
            }
            key = Key::scan(keys::f10);
        }
        if (is_scan(key, keys::f10)) {
            if (confirm_and_end(console, state)) return;
        } else if (is_scan(key, keys::f4)) {
            write_or_tell(console, state);
        } else if (key == Key::character(keys::enter)) {
            if (!state.list.empty()) {
                toggle_mark(console, state);
            }
        } else if (const auto top = moved_top_offset(key, state.top_offset, state.list.size())) {
            // A refused step leaves the screen as it is; Home and End always draw.
            if (*top != state.top_offset || is_scan(key, keys::home) || is_scan(key, keys::end)) {
                state.top_offset = *top;
                show_list(console, state);
            }
        }
    }
}

void show_notice(Console& console) {
    draw_notice_box(console);
    console.pause(notice_time);
    end_screen(console);
}

}  // namespace velmora

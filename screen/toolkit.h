#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace velmora {

// A key that ends edit_form: character code, or 0 and a scan code.
struct ExitKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
};

// A stretch of one screen row that a click turns into a key in edit_form,
// such as a command on the menu line.
struct ClickArea {
    int row;
    int first_col;
    int last_col;
    Key key;
};

// Frame styles and the shadow for open_window and frame_box.
inline constexpr int single_frame = 1;
inline constexpr int double_frame = 2;
inline constexpr int shadow_right_and_below = 2;

// The screen toolkit the receipt program draws with. Rows and columns count
// from 1; colours are attribute bytes; texts are CP437 bytes.
class Toolkit {
public:
    static constexpr std::size_t max_windows = 50;

    explicit Toolkit(Console& console) : console_(console) {}

    // Empties the window stack; bright backgrounds are the console's own.
    void init_screen();

    void fill_area(int row, int col, int height, int width, std::uint8_t ch, std::uint8_t attr);
    // style 1 single frame, 2 double; shadow 2 draws the shadow right and below.
    void open_window(int row, int col, int height, int width, std::uint8_t attr, int style,
                     int shadow);
    void close_window();
    std::size_t open_windows() const { return windows_.size(); }
    // As open_window without saving; fill 0 leaves the interior as it is.
    void frame_box(int row, int col, int height, int width, std::uint8_t attr, int style,
                   int shadow, int fill);
    void print_attr(int row, int col, std::string_view text, std::uint8_t attr);
    void print_keep(int row, int col, std::string_view text);
    // Each "^" switches between attr1 and attr2 and is not shown.
    void status_line(int row, std::string_view text, std::uint8_t attr1, std::uint8_t attr2);

    // The character code of the last key read, or its scan code.
    int last_key() const { return last_key_; }
    static bool file_exists(const std::filesystem::path& name);
    void set_exit_keys(std::vector<ExitKey> keys) { exit_keys_ = std::move(keys); }
    // Clicks on these areas act as their keys while edit_form runs.
    void set_click_areas(std::vector<ClickArea> areas) { click_areas_ = std::move(areas); }
    // F1 in edit_form shows these lines (CP437) in a framed window in attr
    // until a key; then the form goes on as it was. No lines, no window.
    void set_help(std::vector<std::string> lines, std::uint8_t attr) {
        help_lines_ = std::move(lines);
        help_attr_ = attr;
    }

    // The program's set_cursor: called with 1 when a field edit starts and
    // with 0 when it stops.
    void set_cursor_hook(std::function<void(std::int16_t)> hook) { set_cursor_ = std::move(hook); }

    // Edits `count` fields (parallel lists) starting in `field` (1-based)
    // until an exit key or Esc; `field` then holds the field last edited.
    void edit_form(int count, std::int16_t& field, const std::vector<std::int16_t>& rows,
                   const std::vector<std::int16_t>& cols, const std::vector<std::string>& masks,
                   std::vector<std::string>& values, std::uint8_t attr);

    Console& console() { return console_; }

private:
    struct SavedCell {
        int row, col;
        Cell cell;
    };
    // What one window covered, shadow included.
    using SavedWindow = std::vector<SavedCell>;

    void draw_box(int row, int col, int height, int width, std::uint8_t attr, int style, int shadow,
                  bool fill);
    bool ends_form(const Key& key) const;
    Key clicked_key(const Key& key) const;  // the key of a click area, else key itself
    void show_help();

    Console& console_;
    std::vector<SavedWindow> windows_;
    std::size_t ignored_windows_ = 0;  // opened beyond the limit, closed first
    std::vector<ExitKey> exit_keys_;
    std::vector<ClickArea> click_areas_;
    std::vector<std::string> help_lines_;
    std::uint8_t help_attr_ = 0;
    std::function<void(std::int16_t)> set_cursor_;
    int last_key_ = 0;
};

}  // namespace velmora

#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "screen/window_style.h"

namespace velmora {

// A stretch of one screen row that a click turns into a key in edit_form,
// such as a command on the menu line.
struct ClickArea {
    int row;
    int first_col;
    int last_col;
    Key key;
};

// One field of a form: where it stands, its mask (see FieldEditor) and its
// text, which edit_form changes.
struct FormField {
    int row = 0;
    int col = 0;
    std::string mask;
    std::string value;
    // Shown but never edited: moving and clicking pass it by.
    bool locked = false;
};

// The F1 window of a form: its lines (CP437) and colours.
struct FormHelp {
    std::vector<std::string> lines{};
    std::uint8_t attr = 0;
};

// How edit_form behaves besides editing.
struct FormOptions {
    std::uint8_t edit_attr = 0;  // the field being edited
    // Keys that end the form besides Esc.
    std::vector<Key> exit_keys{};
    // Clicks on these areas act as their keys.
    std::vector<ClickArea> click_areas{};
    // F1 shows the help until a key; then the form goes on as it was. No
    // lines, no window.
    FormHelp help{};
    // Called with true when a field edit starts and with false when it stops.
    std::function<void(bool)> cursor_hook{};
};

// How edit_form ended: the key (Esc or an exit key) and the field then
// being edited (from 1).
struct FormEnd {
    Key key;
    int field;
};

// The screen toolkit the receipt program draws with. Rows and columns count
// from 1; colours are attribute bytes; texts are CP437 bytes.
class Toolkit {
public:
    static constexpr std::size_t max_windows = 50;

    explicit Toolkit(Console& console) : console_(console) {}

    // Empties the window stack; bright backgrounds are the console's own.
    void init_screen();

    void fill_area(const Rect& area, std::uint8_t ch, std::uint8_t attr);
    // Saves what the window and its shadow cover, then draws it cleared.
    void open_window(const Rect& box, const WindowStyle& style);
    void close_window();
    std::size_t open_windows() const { return windows_.size(); }
    // As open_window without saving.
    void frame_box(const Rect& box, const WindowStyle& style, Fill fill);
    void print_attr(int row, int col, std::string_view text, std::uint8_t attr);
    void print_keep(int row, int col, std::string_view text);
    // Each "^" switches between attr1 and attr2 and is not shown.
    void status_line(int row, std::string_view text, std::uint8_t attr1, std::uint8_t attr2);

    // Edits the fields, starting in `field` (from 1; field 1 when out of
    // range), until Esc or an exit key. Nothing to edit without fields: the
    // form ends at once with Esc in field 0.
    FormEnd edit_form(std::span<FormField> fields, int field, const FormOptions& options);

    Console& console() { return console_; }

private:
    struct SavedCell {
        int row, col;
        Cell cell;
    };
    // What one window covered, shadow included.
    using SavedWindow = std::vector<SavedCell>;

    void show_help(const FormHelp& help);

    Console& console_;
    std::vector<SavedWindow> windows_;
    std::size_t ignored_windows_ = 0;  // opened beyond the limit, closed first
};

}  // namespace velmora

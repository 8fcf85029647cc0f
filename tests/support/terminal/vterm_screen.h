#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tests/support/terminal/keys.h"

struct VTerm;
struct VTermScreen;

namespace velmora::harness {

// A terminal colour as libvterm keeps it: a palette index in terminal
// order (0 black, 1 red, 4 blue ... 15 white, 16 to 255 the 256-colour
// palette), or the terminal's default colour.
struct TermColor {
    bool is_default = true;
    int index = -1;

    friend bool operator==(const TermColor&, const TermColor&) = default;
};

enum class CursorLook { block, underline, bar };

struct CursorState {
    int row = 1;  // 1-based, like the program's screen positions
    int col = 1;
    bool visible = true;
    CursorLook look = CursorLook::block;
    bool blinking = true;
};

// The screen a terminal would show for the bytes fed to it, as libvterm
// emulates it. Rows and columns count from 1 at the top left.
class VtermScreen {
public:
    VtermScreen(int rows, int cols);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    // Bytes the program wrote to the terminal.
    void feed(std::string_view bytes);
    void resize(int rows, int cols);

    // Where the terminal's replies and key reports go (the pty master).
    void set_reply_sink(std::function<void(std::string_view)> sink);

    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // The character at a cell; a cell never written is a blank.
    char32_t char_at(int row, int col) const;
    // len cells from (row, col) as UTF-8; the whole row when len is -1.
    std::string text(int row, int col = 1, int len = -1) const;
    TermColor fg(int row, int col) const;
    TermColor bg(int row, int col) const;
    bool bold(int row, int col) const;
    bool reverse(int row, int col) const;

    CursorState cursor() const;
    bool alt_screen() const { return alt_screen_; }
    // Whether the program asked for mouse reports.
    bool mouse_on() const { return mouse_mode_ != 0; }
    // How often the program rang the bell.
    int bells() const { return bells_; }

    // The screen as text, one line per row, for failure messages.
    std::string dump() const;

    // Key reports as the emulated terminal encodes them in its current
    // modes (cursor-key mode, mouse protocol...).
    void press(Key key);
    void mouse_click(int row, int col);

private:
    friend struct VtermCallbacks;

    VTerm* vt_;
    VTermScreen* screen_;
    int rows_;
    int cols_;
    bool cursor_visible_ = true;
    CursorLook cursor_look_ = CursorLook::block;
    bool cursor_blinking_ = true;
    int bells_ = 0;
    bool alt_screen_ = false;
    int mouse_mode_ = 0;
    std::function<void(std::string_view)> reply_sink_;
    std::string tail_;  // an unfinished character or sequence at the end of a read
};

}  // namespace velmora::harness

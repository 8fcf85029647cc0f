#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/console/presenter.h"

namespace velmora {

// The PC text screen and keyboard: every drawing writes cells here; the
// presenter shows them when the program waits for a key or a pause.
class Console {
public:
    explicit Console(Presenter& presenter) : presenter_(presenter) {}

    // Writes outside the 80x25 screen are dropped, never wrapped or scrolled.
    void put(int row, int col, std::uint8_t ch, std::uint8_t attr);
    void put_char(int row, int col, std::uint8_t ch);  // attribute stays
    void write(int row, int col, std::string_view text, std::uint8_t attr);
    void write_keep(int row, int col, std::string_view text);  // attributes stay
    void clear(std::uint8_t attr);

    const Cell& at(int row, int col) const { return cells_.at(row, col); }
    const ScreenBuffer& cells() const { return cells_; }

    void show_cursor(bool visible) { cursor_.visible = visible; }
    void move_cursor(int row, int col) {
        cursor_.row = row;
        cursor_.col = col;
    }
    void shape_cursor(CursorShape shape) { cursor_.shape = shape; }
    const Cursor& cursor() const { return cursor_; }

    // Presents first. A typed text comes as its keys, one by one; a paste
    // is no typing: it is dropped with the bell, so that a pasted "j"
    // answers no question.
    Key read_key();
    bool key_waiting();
    // As read_key, but a text comes whole, for a field that takes it.
    Input read_input();
    void beep() { presenter_.beep(); }
    void flush();                                    // presents without waiting
    void pause(std::chrono::milliseconds duration);  // presents first
    void suspend() { presenter_.suspend(); }
    void resume() { presenter_.resume(); }

private:
    void spell_or_drop(const ArrivedText& text);

    Presenter& presenter_;
    // Keys read from the presenter and not yet taken: the rest of a typed
    // text, or the key key_waiting() looked at.
    std::deque<Key> waiting_;
    ScreenBuffer cells_;
    Cursor cursor_;
};

}  // namespace velmora

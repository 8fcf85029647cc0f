#include "platform/console/console.h"

#include <variant>

namespace velmora {

void Console::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (ScreenBuffer::contains(row, col)) {
        cells_.at(row, col) = Cell{ch, attr};
    }
}

void Console::put_char(int row, int col, std::uint8_t ch) {
    if (ScreenBuffer::contains(row, col)) {
        cells_.at(row, col).ch = ch;
    }
}

// One byte is one column, so the text must already be CP437. Cells past the edge are dropped by
// put: 8 bytes from column 78 fill 78, 79 and 80.
void Console::write(int row, int col, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        put(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
    }
}

void Console::write_keep(int row, int col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        put_char(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
    }
}

void Console::clear(std::uint8_t attr) {
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            cells_.at(row, col) = Cell{' ', attr};
        }
    }
}

Key Console::read_key() {
    for (;;) {
        Input input = read_input();
        if (const Key* key = std::get_if<Key>(&input)) return *key;
        spell_or_drop(std::get<ArrivedText>(input));
    }
}

bool Console::key_waiting() {
    while (waiting_.empty()) {
        flush();
        if (!presenter_.key_waiting()) return false;
        Input input = presenter_.read_input();
        if (const Key* key = std::get_if<Key>(&input)) {
            waiting_.push_back(*key);
        } else {
            spell_or_drop(std::get<ArrivedText>(input));
        }
    }
    return true;
}

Input Console::read_input() {
    if (!waiting_.empty()) {
        const Key key = waiting_.front();
        waiting_.pop_front();
        return key;
    }
    flush();
    return presenter_.read_input();
}

void Console::spell_or_drop(const ArrivedText& text) {
    if (text.pasted) {
        beep();
        return;
    }
    for (const char ch : text.cp437)
        waiting_.push_back(Key::character(static_cast<std::uint8_t>(ch)));
}

void Console::flush() { presenter_.present(cells_, cursor_); }

void Console::pause(std::chrono::milliseconds duration) {
    flush();
    presenter_.pause(duration);
}

}  // namespace velmora

/*
 * Keeps a libvterm terminal in step with a program's output and answers questions about what it
 * shows. Output enters through feed, which holds back unfinished bytes, passes the rest to
 * libvterm and repeats some mouse modes. While libvterm works it calls back into VtermCallbacks,
 * which record the cursor's look, the mouse mode, the alternate screen and the bell, and hand
 * replies to the sink. Key presses and clicks leave by that same sink, so one must be set before
 * they can reach a program. Cells are read on demand, with positions counted from 1 here and from
 * 0 in libvterm.
 */
#include "tests/support/terminal/vterm_screen.h"

#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "common/utf8.h"

namespace velmora::harness {

namespace {

// The default test comes first because libvterm's default colours also carry a concrete colour,
// which the later lines would take for a real choice. Palette colour 4 gives {false, 4}; anything
// else gives index -2, which equals neither the default's -1 nor a palette index.
TermColor to_term_color(const VTermColor& c) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
    if (VTERM_COLOR_IS_INDEXED(&c)) return {false, c.indexed.idx};
    // The programs only ever ask for palette colours.
    return {false, -2};
}

// Returns libvterm's key and sets mod as a second result. Only the two ctrl cases change mod:
// ctrl_left is the plain left key plus VTERM_MOD_CTRL.
VTermKey vterm_key(Key key, VTermModifier& mod) {
    mod = VTERM_MOD_NONE;
    switch (key) {
        case Key::enter: return VTERM_KEY_ENTER;
        case Key::escape: return VTERM_KEY_ESCAPE;
        case Key::backspace: return VTERM_KEY_BACKSPACE;
        case Key::tab: return VTERM_KEY_TAB;
        case Key::up: return VTERM_KEY_UP;
        case Key::down: return VTERM_KEY_DOWN;
        case Key::left: return VTERM_KEY_LEFT;
        case Key::right: return VTERM_KEY_RIGHT;
        case Key::home: return VTERM_KEY_HOME;
        case Key::end: return VTERM_KEY_END;
        case Key::page_up: return VTERM_KEY_PAGEUP;
        case Key::page_down: return VTERM_KEY_PAGEDOWN;
        case Key::insert: return VTERM_KEY_INS;
        case Key::del: return VTERM_KEY_DEL;
        case Key::f1: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(1));
        case Key::f2: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(2));
        case Key::f3: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(3));
        case Key::f4: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(4));
        case Key::f10: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(10));
        case Key::ctrl_left: mod = VTERM_MOD_CTRL; return VTERM_KEY_LEFT;
        case Key::ctrl_right: mod = VTERM_MOD_CTRL; return VTERM_KEY_RIGHT;
        case Key::kp_0: return VTERM_KEY_KP_0;
        case Key::kp_1: return VTERM_KEY_KP_1;
        case Key::kp_2: return VTERM_KEY_KP_2;
        case Key::kp_3: return VTERM_KEY_KP_3;
        case Key::kp_4: return VTERM_KEY_KP_4;
        case Key::kp_5: return VTERM_KEY_KP_5;
        case Key::kp_6: return VTERM_KEY_KP_6;
        case Key::kp_7: return VTERM_KEY_KP_7;
        case Key::kp_8: return VTERM_KEY_KP_8;
        case Key::kp_9: return VTERM_KEY_KP_9;
        case Key::kp_comma: return VTERM_KEY_KP_COMMA;
        case Key::kp_period: return VTERM_KEY_KP_PERIOD;
        case Key::kp_plus: return VTERM_KEY_KP_PLUS;
        case Key::kp_minus: return VTERM_KEY_KP_MINUS;
        case Key::kp_multiply: return VTERM_KEY_KP_MULT;
        case Key::kp_divide: return VTERM_KEY_KP_DIVIDE;
        case Key::kp_enter: return VTERM_KEY_KP_ENTER;
    }
    // Reached by a key without a case above, so a new key needs its own case before press can send
    // it.
    throw std::logic_error("unknown key");
}

}  // namespace

// The functions libvterm calls with the VtermScreen as user pointer. They are a friend struct
// because they write its private state.
struct VtermCallbacks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = val->boolean; break;
            case VTERM_PROP_ALTSCREEN: self->alt_screen_ = val->boolean; break;
            case VTERM_PROP_MOUSE: self->mouse_mode_ = val->number; break;
            case VTERM_PROP_CURSORSHAPE:
                self->cursor_look_ =
                    val->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT    ? CursorLook::bar
                    : val->number == VTERM_PROP_CURSORSHAPE_UNDERLINE ? CursorLook::underline
                                                                      : CursorLook::block;
                break;
            case VTERM_PROP_CURSORBLINK: self->cursor_blinking_ = val->boolean; break;
            default: break;
        }
        // Nonzero accepts the change. libvterm drops a property that its callback refuses, so
        // those ignored above must be accepted too.
        return 1;
    }

    static int bell(void* user) {
        ++static_cast<VtermScreen*>(user)->bells_;
        return 1;
    }

    static void output(const char* bytes, size_t len, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        // Without a sink the bytes are dropped. The sink gets a view of libvterm's bytes, not a
        // copy.
        if (self->reply_sink_) self->reply_sink_(std::string_view(bytes, len));
    }
};

namespace {

// libvterm keeps a pointer to this table, so it has to outlive every screen; hence a constant at
// namespace scope. The null entries are events nobody needs, since cells are read when asked for.
const VTermScreenCallbacks screen_callbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = VtermCallbacks::settermprop,
    .bell = VtermCallbacks::bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

VtermScreen::VtermScreen(int rows, int cols)
    : vt_(vterm_new(rows, cols)), screen_(nullptr), rows_(rows), cols_(cols) {
    // Throwing here skips the destructor, so vterm_free is not called on the null pointer.
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, VtermCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    // Set before the reset below, so that properties the reset announces reach settermprop. Both
    // callback registrations store this, which ties the object to its address.
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

namespace {

// How many bytes at the end of text begin a UTF-8 character that is not
// complete yet.
size_t incomplete_utf8_tail(std::string_view text) {
    // Looks at up to three bytes, as a four-byte character lacks at least one when unfinished. For
    // text ending in E2 82, 82 is a continuation byte, then E2 at back 2 needs 3 bytes, so 2 are
    // held; once AC follows, E2 is at back 3 and nothing is held.
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto b = static_cast<unsigned char>(text[text.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

// How many bytes at the end of text begin an escape sequence that is not
// complete yet.
size_t incomplete_escape_tail(std::string_view text) {
    // Only the last ESC can start a sequence that is still open at the end, since a later ESC
    // begins a new one.
    const size_t esc = text.rfind('\x1b');
    if (esc == std::string_view::npos) return 0;
    const std::string_view seq = text.substr(esc);
    const size_t open = seq.size();
    if (seq.size() == 1) return open;
    const auto in = [](unsigned char c, int lo, int hi) { return c >= lo && c <= hi; };
    size_t i = 1;
    if (seq[1] == '[') {
        // CSI: parameter and intermediate bytes, then one final byte.
        for (i = 2; i < seq.size(); ++i) {
            // "\e[1;3" has no byte in this range after the bracket, so all 5 bytes are held; when
            // "1m" follows, the m ends the sequence.
            if (in(static_cast<unsigned char>(seq[i]), 0x40, 0x7E)) return 0;
        }
        return open;
    }
    if (seq[1] == ']' || seq[1] == 'P') {
        // A string, ended by BEL or ESC \ (whose ESC would be the last one).
        return seq.find('\x07') == std::string_view::npos ? open : 0;
    }
    // Intermediate bytes, then a final byte ("\e(B").
    while (i < seq.size() && in(static_cast<unsigned char>(seq[i]), 0x20, 0x2F)) ++i;
    return i < seq.size() ? 0 : open;
}

}  // namespace

void VtermScreen::feed(std::string_view bytes) {
    // A read from the pty can end anywhere. libvterm 0.1.4 shows a
    // character split between two writes as two wrong ones, so an
    // unfinished character waits for the rest; so does an unfinished escape
    // sequence, so that every sequence below is seen whole.
    std::string text = tail_ + std::string(bytes);
    // Both counts run from the end of text, so the larger one covers the smaller, as when a window
    // title breaks off inside a character.
    const size_t tail = std::max(incomplete_utf8_tail(text), incomplete_escape_tail(text));
    tail_ = text.substr(text.size() - tail);
    text.resize(text.size() - tail);

    // libvterm 0.1.4 misses a mouse mode set together with others in one
    // sequence, as ncurses sends it ("\e[?1006;1000h"). Right after such a
    // sequence each of its mouse modes is given to it again on its own.
    size_t fed = 0;
    // Here at is where the search goes on, while fed is the first byte not yet given to libvterm;
    // they part whenever a sequence needs no repeating.
    size_t at = 0;
    while ((at = text.find("\x1b[?", at)) != std::string::npos) {
        size_t end = at + 3;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ';')) {
            ++end;
        }
        if (end == text.size()) break;
        const char final = text[end];
        const std::string params = text.substr(at + 3, end - at - 3);
        at = end;
        // A sequence with a single mode needs no repeat. Both setting (h) and resetting (l) are
        // repeated, with the same final byte.
        if ((final != 'h' && final != 'l') || params.find(';') == std::string::npos) continue;
        // The whole sequence goes in first, with the text before it, so that the repeats follow it
        // at once and later output meets the right modes.
        vterm_input_write(vt_, text.data() + fed, end + 1 - fed);
        fed = end + 1;
        size_t start = 0;
        while (start <= params.size()) {
            // With no further semicolon, semi is the end of params. For "1006;1000" the modes are
            // cut at 0 to 4 and 5 to 9, then start becomes 10 and the loop ends.
            const size_t semi = std::min(params.find(';', start), params.size());
            const std::string mode = params.substr(start, semi - start);
            start = semi + 1;
            if (mode == "1000" || mode == "1002" || mode == "1003" || mode == "1005" ||
                mode == "1006" || mode == "1015") {
                const std::string single = "\x1b[?" + mode + final;
                vterm_input_write(vt_, single.data(), single.size());
            }
        }
    }
    // What follows the last repeated sequence, or the whole text when there was none.
    vterm_input_write(vt_, text.data() + fed, text.size() - fed);
}

// Changes the emulated screen only. rows_ and cols_ must follow libvterm's size, as the bounds
// check in cell_at relies on them.
void VtermScreen::resize(int rows, int cols) {
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
}

void VtermScreen::set_reply_sink(std::function<void(std::string_view)> sink) {
    reply_sink_ = std::move(sink);
}

namespace {

// All cell readers come through here, so a position off the screen throws instead of reading as a
// blank. Cell (1, 1) is libvterm's (0, 0).
VTermScreenCell cell_at(VTermScreen* screen, int rows, int cols, int row, int col) {
    if (row < 1 || row > rows || col < 1 || col > cols) {
        throw std::out_of_range("cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") is off the screen");
    }
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
    return cell;
}

}  // namespace

char32_t VtermScreen::char_at(int row, int col) const {
    VTermScreenCell cell = cell_at(screen_, rows_, cols_, row, col);
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string VtermScreen::text(int row, int col, int len) const {
    // A negative len means up to the right edge: from column 11 of 80 that is 70 cells. A longer
    // explicit len runs off the row and throws in cell_at.
    if (len < 0) len = cols_ - col + 1;
    std::string out;
    for (int c = col; c < col + len; ++c) append_utf8(out, char_at(row, c));
    return out;
}

TermColor VtermScreen::fg(int row, int col) const {
    return to_term_color(cell_at(screen_, rows_, cols_, row, col).fg);
}

TermColor VtermScreen::bg(int row, int col) const {
    return to_term_color(cell_at(screen_, rows_, cols_, row, col).bg);
}

bool VtermScreen::bold(int row, int col) const {
    return cell_at(screen_, rows_, cols_, row, col).attrs.bold != 0;
}

bool VtermScreen::reverse(int row, int col) const {
    return cell_at(screen_, rows_, cols_, row, col).attrs.reverse != 0;
}

// The position is asked of libvterm each time; visibility, shape and blinking come from the last
// values settermprop recorded.
CursorState VtermScreen::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1, cursor_visible_, cursor_look_, cursor_blinking_};
}

std::string VtermScreen::dump() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) {
        std::string num = std::to_string(r);
        // Row numbers are right-aligned to three places, and the bars make trailing blanks
        // visible.
        out += std::string(3 - num.size(), ' ') + num + "|" + text(r) + "|\n";
    }
    CursorState c = cursor();
    out += "cursor (" + std::to_string(c.row) + ", " + std::to_string(c.col) + ") " +
           (c.visible ? "visible" : "hidden") + (alt_screen_ ? ", alternate screen" : "") + "\n";
    return out;
}

// The encoded bytes come out through VtermCallbacks::output to the reply sink; the screen itself
// changes only if the program answers with output.
void VtermScreen::press(Key key) {
    VTermModifier mod;
    VTermKey k = vterm_key(key, mod);
    vterm_keyboard_key(vt_, k, mod);
}

void VtermScreen::mouse_click(int row, int col) {
    // libvterm 0.1.4 reports buttons even when no mouse mode is on; a
    // terminal does not.
    if (mouse_mode_ == 0) return;
    // A button event carries no position and is reported where the mouse last moved, so the move
    // has to come first. Press and release together make the click.
    vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, 1, true, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, 1, false, VTERM_MOD_NONE);
}

}  // namespace velmora::harness

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/screen_buffer.h"
#include "platform/terminal/line_drawing.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_glyphs.h"

namespace velmora {

// Turns cells into the bytes that make a terminal show them, sending only
// what the terminal does not show already. It keeps the cells it drew,
// where the cursor stands and whether it shows, and the colours and
// attributes the terminal is writing with; it moves by the shortest
// sequence the terminal has and switches colours only where they change.
// Nothing is reset at the end of a screen: the terminal keeps writing in
// the last colours until told otherwise (hand_back()).
class TerminalWriter {
public:
    TerminalWriter(TerminalCaps caps, Palette palette, bool utf8);

    // The terminal's size in cells; nothing is drawn outside it.
    void set_size(int rows, int cols);
    // Something else wrote to the terminal: nothing about it is known now.
    void forget();
    // The cursor may have moved, as echoed typing moves it.
    void forget_cursor_place() { place_ = Place::unknown; }
    // Attributes normal, every cell blank, the cursor home.
    void clear();

    // Which of the cells not known to be on the terminal are drawn.
    enum class Unknown {
        draw,               // every one
        draw_unless_blank,  // those other than a blank in light grey on black
    };
    // Draws each cell that differs from what the terminal shows.
    void draw(const ScreenBuffer& cells, Unknown unknown = Unknown::draw);
    // Text in the terminal's own colours, over the cells (the size notice).
    void text(int row, int col, std::wstring_view text);

    void move_to(int row, int col);
    // By address, wherever the cursor was.
    void move_by_address(int row, int col);
    void show_cursor(bool visible);
    // Where the terminal can change it.
    void shape_cursor(CursorShape shape);
    // The shape may have been set back, as before the program is stopped.
    void forget_cursor_shape() { cursor_shape_.reset(); }
    // The terminal's own colours, no attributes.
    void normal();
    // Where the terminal can switch them; while they are off, a character
    // in the last column leaves the cursor there.
    void set_auto_margins(bool on);
    // Attributes normal, the cursor shown in its own shape, auto margins
    // on: the terminal as another program expects it. Nothing is known
    // afterwards.
    void hand_back();

    // The bytes written since the last call.
    std::string take();

private:
    struct Rendition {
        short fg = -1;  // -1: the terminal's own colour
        short bg = -1;
        bool bold = false;
        bool reverse = false;
        friend bool operator==(const Rendition&, const Rendition&) = default;
    };
    // One cell as it is sent.
    struct Piece {
        Rendition rendition;
        std::array<char, 4> bytes{};
        std::uint8_t size = 0;
        bool line_drawing = false;  // a character of the terminal's line-drawing set
        bool blank() const { return size == 1 && bytes[0] == ' ' && !line_drawing; }
    };
    enum class Place {
        unknown,
        known,
        // At the last column with the line not yet wrapped: the next
        // character goes to the start of the next line.
        pending_wrap,
    };
    enum class Drawn { no, yes, with_left };

    Piece cell_piece(const Cell& cell) const;
    Piece glyph_piece(Rendition rendition, Glyph glyph) const;
    bool must_draw(const ScreenBuffer& cells, int row, int col, Unknown unknown) const;
    int erase_run(const ScreenBuffer& cells, int row, int col, int cols, Unknown unknown,
                  const Piece& first);
    Drawn put(int row, int col, const Piece& piece, const Piece* left);
    Drawn put_corner(int row, int col, const Piece& piece, const Piece* left);
    void reach(int row, int col);
    void emit(const Piece& piece);
    void advance(int row, int col);
    bool wraps() const { return caps_.am && margins_on_; }
    std::string move_sequence(bool known, int from_row, int from_col, int row, int col,
                              bool allow_rewrite) const;
    std::string rewrite_sequence(int row, int from_col, int to_col) const;
    void set_rendition(const Rendition& wanted);
    std::string color(bool foreground, short number) const;
    void set_line_drawing(bool on);
    void sgr(const std::string& sequence);
    void raw(const std::string& sequence) { out_ += sequence; }
    void mark(int row, int col, const Cell& cell);
    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * screen_cols + (col - 1));
    }

    TerminalCaps caps_;
    Palette palette_;
    bool utf8_;
    LineDrawingMap line_drawing_map_;
    bool can_insert_;
    int rows_ = screen_rows;
    int cols_ = screen_cols;

    // What the terminal is known to do and show.
    Place place_ = Place::unknown;
    int row_ = 1;
    int col_ = 1;
    std::optional<Rendition> rendition_;
    bool line_drawing_on_ = false;
    bool line_drawing_enabled_ = false;
    bool margins_on_ = true;
    std::optional<bool> cursor_visible_;
    std::optional<CursorShape> cursor_shape_ = CursorShape::normal;  // as the terminal starts
    ScreenBuffer shown_;
    std::array<bool, screen_rows * screen_cols> known_{};

    std::string out_;
    std::size_t sgr_end_ = std::string::npos;  // where the last plain SGR sequence ends
};

}  // namespace velmora

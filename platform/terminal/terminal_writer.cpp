/*
 * Turns screen cells into the bytes that make a terminal show them, leaving out what it shows
 * already. draw() picks the cells that differ from shown_, and they go out through erase_run() or
 * through put(), which moves the cursor, sets the colours and writes the glyph. Beside the bytes
 * in out_ the class records what they leave behind: cursor place, rendition, line drawing and
 * known cells. That record must change along with the bytes, because later moves and colours are
 * computed from it. take() hands the bytes over, and hand_back() drops the record.
 */
#include "platform/terminal/terminal_writer.h"

#include "platform/terminal/cursor_moves.h"

#include "common/utf8.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// Where a sequence of the form ESC [ digits and semicolons m starts at
// the end of text; npos if text does not end so.
std::size_t plain_sgr_start(std::string_view text) {
    const std::size_t start = text.rfind("\x1b[");
    // An empty text ends here too: rfind() finds nothing, and back() is not called on it. For
    // "\e(B\e[m" the result is 3, since only its end is a plain sequence.
    if (start == std::string_view::npos || text.back() != 'm') {
        return std::string_view::npos;
    }
    for (std::size_t i = start + 2; i + 1 < text.size(); ++i) {
        if ((text[i] < '0' || text[i] > '9') && text[i] != ';') {
            return std::string_view::npos;
        }
    }
    return start;
}

}  // namespace

// caps has been moved from by the time the line drawing map is made, so the map reads caps_, which
// must stay declared before it. Insert mode counts only with both its start and its end; inserting
// single characters will do instead.
TerminalWriter::TerminalWriter(TerminalCaps caps, Palette palette, bool utf8)
    : caps_(std::move(caps)),
      palette_(palette),
      utf8_(utf8),
      line_drawing_map_(terminal_line_drawing(caps_)) {
    can_insert_ =
        (!caps_.smir.empty() && !caps_.rmir.empty()) || !caps_.ich1.empty() || !caps_.ich.empty();
}

void TerminalWriter::set_size(int rows, int cols) {
    rows_ = std::max(rows, 1);
    cols_ = std::max(cols, 1);
}

// After this nothing is left out as already done: unset optionals equal no wanted value, and the
// next move cannot start from a known place. Auto margins are the exception and are taken to be
// on, which is why hand_back() turns them on first.
void TerminalWriter::forget() {
    place_ = Place::unknown;
    rendition_.reset();
    line_drawing_on_ = false;
    line_drawing_enabled_ = false;
    margins_on_ = true;
    cursor_visible_.reset();
    cursor_shape_.reset();
    known_.fill(false);
}

void TerminalWriter::clear() {
    // Normal first: where erasing takes the current background, the
    // terminal's own one is wanted.
    sgr(expand(caps_.sgr0));
    rendition_ = Rendition{};
    line_drawing_on_ = false;
    if (caps_.clear.empty()) {
        move_by_address(1, 1);
    } else {
        raw(expand(caps_.clear));
        place_ = Place::known;
        row_ = 1;
        col_ = 1;
    }
    // Unknown, not blank: must_draw() decides by its Unknown argument whether default cells still
    // have to be written.
    known_.fill(false);
}

TerminalWriter::Piece TerminalWriter::cell_piece(const Cell& cell) const {
    const CellColors colors = cell_colors(cell.attr, palette_);
    return glyph_piece(Rendition{colors.fg, colors.bg, colors.bold, colors.reverse},
                       cell_glyph(colors.hidden ? ' ' : cell.ch, utf8_));
}

// Line drawing characters of the terminal are used only without UTF-8 and where the map has one;
// '\0' there means none. Otherwise ASCII goes out as it is, and the rest is encoded or becomes
// '?': U+00E9 is the two bytes C3 A9 in UTF-8 and '?' without it.
TerminalWriter::Piece TerminalWriter::glyph_piece(Rendition rendition, Glyph glyph) const {
    Piece piece{rendition};
    const char line_char = line_drawing_map_[static_cast<std::size_t>(glyph.symbol)];
    if (!utf8_ && glyph.symbol != LineSymbol::none && line_char != '\0') {
        piece.bytes[0] = line_char;
        piece.size = 1;
        piece.line_drawing = true;
        return piece;
    }
    const char32_t ch = glyph.ch;
    if (ch < 0x80 || !utf8_) {
        piece.bytes[0] = ch < 0x80 ? static_cast<char>(ch) : '?';
        piece.size = 1;
    } else {
        piece.size = static_cast<std::uint8_t>(encode_utf8(ch, piece.bytes.data()));
    }
    return piece;
}

// A known cell is drawn when it differs from shown_. An unknown one is drawn in any case with
// Unknown::draw; otherwise a default cell is skipped, which fits a screen just cleared.
bool TerminalWriter::must_draw(const ScreenBuffer& cells, int row, int col, Unknown unknown) const {
    const Cell& cell = cells.at(row, col);
    if (known_[index(row, col)]) {
        return shown_.at(row, col) != cell;
    }
    return unknown == Unknown::draw || cell != Cell{};
}

void TerminalWriter::mark(int row, int col, const Cell& cell) {
    shown_.at(row, col) = cell;
    known_[index(row, col)] = true;
}

void TerminalWriter::draw(const ScreenBuffer& cells, Unknown unknown) {
    const int rows = std::min(screen_rows, rows_);
    const int cols = std::min(screen_cols, cols_);
    for (int row = 1; row <= rows; ++row) {
        int col = 1;
        while (col <= cols) {
            if (!must_draw(cells, row, col, unknown)) {
                ++col;
                continue;
            }
            const Piece piece = cell_piece(cells.at(row, col));
            if (const int erased = erase_run(cells, row, col, cols, unknown, piece); erased > 0) {
                col += erased;
                continue;
            }
            std::optional<Piece> left;
            if (row == rows_ && col == cols_ && col > 1) {
                left = cell_piece(cells.at(row, col - 1));  // the corner may need it
            }
            const Drawn drawn = put(row, col, piece, left ? &*left : nullptr);
            // put() may refuse the corner cell. It is then not marked, so that shown_ does not
            // claim a glyph that was never sent.
            if (drawn != Drawn::no) {
                mark(row, col, cells.at(row, col));
            }
            if (drawn == Drawn::with_left) {
                mark(row, col - 1, cells.at(row, col - 1));
            }
            ++col;
        }
    }
}

// A run of blanks in one colour, erased in one go where the terminal
// erases in the current background and that is shorter than writing them.
// Returns how many cells it erased.
int TerminalWriter::erase_run(const ScreenBuffer& cells, int row, int col, int cols,
                              Unknown unknown, const Piece& first) {
    // Without bce the erased cells would not take the current background. Reverse is left out
    // because erasing fills with the background colour, not with the swapped one.
    if (caps_.ech.empty() || !caps_.bce || !first.blank() || first.rendition.reverse) {
        return 0;
    }
    int count = 1;
    while (col + count <= cols && must_draw(cells, row, col + count, unknown)) {
        const Piece next = cell_piece(cells.at(row, col + count));
        if (!next.blank() || next.rendition != first.rendition) {
            break;
        }
        ++count;
    }
    const std::string erase = expand(caps_.ech, count);
    const bool known = place_ == Place::known;
    const std::string reach_move = move_sequence(known, row_, col_, row, col, false);
    // A pending wrap brings a written character to the next row for free, but erasing does not set
    // it off and needs the move.
    const bool wraps_there = place_ == Place::pending_wrap && row == row_ + 1 && col == 1;
    std::size_t erase_cost = reach_move.size() + erase.size();
    if (col + count <= cols && must_draw(cells, row, col + count, unknown)) {
        // Erasing leaves the cursor at the start of the run.
        erase_cost += move_sequence(true, row, col, row, col + count, false).size();
    }
    // Ten blanks up to the end of the row, with the cursor already there, cost 5 bytes as "\e[10X"
    // against 10 and are erased. Five blanks with a cell to draw after them cost 4 for "\e[5X" and
    // perhaps 4 for the move on, against 5. Then 0 tells draw() to write the first one with put().
    const std::size_t write_cost = (wraps_there ? 0 : reach_move.size()) + count;
    if (erase_cost >= write_cost) {
        return 0;
    }
    move_to(row, col);
    // The background has to be set before the erase that fills with it.
    set_rendition(first.rendition);
    raw(erase);
    for (int i = 0; i < count; ++i) {
        mark(row, col + i, cells.at(row, col + i));
    }
    return count;
}

// Writes in the normal rendition and cuts the text at the terminal's right edge. Control
// characters become spaces, since they could move the cursor without the record knowing.
void TerminalWriter::text(int row, int col, std::wstring_view text) {
    if (row > rows_) {
        return;
    }
    std::optional<Piece> left;
    for (std::size_t i = 0; i < text.size() && col <= cols_; ++i, ++col) {
        wchar_t ch = text[i];
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
            ch = L' ';
        }
        const Piece piece = glyph_piece(Rendition{}, Glyph{static_cast<char32_t>(ch)});
        put(row, col, piece, left ? &*left : nullptr);
        // The text is not in shown_, so the cells under it become unknown. The check guards the
        // index, as the terminal may be larger than the screen.
        if (ScreenBuffer::contains(row, col)) {
            known_[index(row, col)] = false;
        }
        if (col > 1 && ScreenBuffer::contains(row, col - 1)) {
            known_[index(row, col - 1)] = false;
        }
        left = piece;
    }
}

TerminalWriter::Drawn TerminalWriter::put(int row, int col, const Piece& piece, const Piece* left) {
    if (row == rows_ && col == cols_ && wraps()) {
        return put_corner(row, col, piece, left);
    }
    reach(row, col);
    emit(piece);
    advance(row, col);
    return Drawn::yes;
}

// The last cell of the terminal, where auto margins would scroll it.
TerminalWriter::Drawn TerminalWriter::put_corner(int row, int col, const Piece& piece,
                                                 const Piece* left) {
    if (!caps_.rmam.empty() && !caps_.smam.empty()) {
        reach(row, col);
        raw(expand(caps_.rmam));
        emit(piece);
        raw(expand(caps_.smam));
    } else if (caps_.xenl) {
        // The line wraps only when a next character comes, and none does.
        reach(row, col);
        emit(piece);
    } else if (left != nullptr && can_insert_) {
        // The corner's glyph goes into the cell before it; the glyph that
        // belongs there is inserted in front and pushes it into the corner.
        move_to(row, col - 1);
        // With 80 columns the corner's glyph is written at 79, which leaves the cursor at 80. It
        // goes back to 79, and the glyph inserted there pushes the first one to 80. The place is
        // set by hand because emit() does not track the cursor.
        emit(piece);
        place_ = Place::known;
        col_ = col;
        move_to(row, col - 1);
        if (!caps_.smir.empty() && !caps_.rmir.empty()) {
            raw(expand(caps_.smir));
            emit(*left);
            raw(expand(caps_.rmir));
        } else {
            raw(caps_.ich1.empty() ? expand(caps_.ich, 1) : expand(caps_.ich1));
            emit(*left);
        }
        place_ = Place::unknown;
        return Drawn::with_left;
    } else {
        return Drawn::no;  // it would scroll the whole screen
    }
    // The cursor may rest on the corner or wait to wrap, so the next move must not start from
    // here.
    place_ = Place::unknown;
    return Drawn::yes;
}

void TerminalWriter::reach(int row, int col) {
    if (place_ == Place::pending_wrap && row == row_ + 1 && col == 1) {
        return;  // the character itself wraps there
    }
    move_to(row, col);
}

void TerminalWriter::emit(const Piece& piece) {
    // The rendition comes first: a reset in it also counts as leaving line drawing, which the next
    // call then switches on again if the piece needs it.
    set_rendition(piece.rendition);
    set_line_drawing(piece.line_drawing);
    out_.append(piece.bytes.data(), piece.size);
}

// With 80 columns a glyph at 79 leaves the cursor at 80. One at 80 leaves it there if the terminal
// does not wrap. If it wraps, the cursor goes to column 1 of the next row: at once without xenl,
// with the next character otherwise.
void TerminalWriter::advance(int row, int col) {
    if (col < cols_) {
        place_ = Place::known;
        row_ = row;
        col_ = col + 1;
    } else if (!wraps()) {
        place_ = Place::known;
        row_ = row;
        col_ = col;
    } else if (row < rows_) {
        place_ = caps_.xenl ? Place::pending_wrap : Place::known;
        row_ = caps_.xenl ? row : row + 1;
        col_ = caps_.xenl ? col : 1;
    } else {
        place_ = Place::unknown;
    }
}

void TerminalWriter::move_to(int row, int col) {
    if (place_ == Place::known && row == row_ && col == col_) {
        return;
    }
    // A pending wrap passes as unknown, since terminals differ in how they move relative to that
    // state.
    raw(move_sequence(place_ == Place::known, row_, col_, row, col, true));
    place_ = Place::known;
    row_ = row;
    col_ = col;
}

void TerminalWriter::move_by_address(int row, int col) {
    // cup counts from 0, rows and columns here from 1.
    raw(expand(caps_.cup, row - 1, col - 1));
    place_ = Place::known;
    row_ = row;
    col_ = col;
}

// The shortest way from where the cursor is, or by writing again the cells
// in between when the terminal shows them in the current colours already.
std::string TerminalWriter::move_sequence(bool known, int from_row, int from_col, int row, int col,
                                          bool allow_rewrite) const {
    std::string best = cursor_move(caps_, known, from_row, from_col, row, col);
    // Going from column 5 to 7 over "ab" takes 2 bytes when they are written again, against 4 for
    // "\e[2C". This works only to the right, and at equal length the plain move stays.
    if (allow_rewrite && known && row == from_row && col > from_col) {
        std::string rewrite = rewrite_sequence(row, from_col, col);
        if (!rewrite.empty() && rewrite.size() < best.size()) {
            best = std::move(rewrite);
        }
    }
    return best;
}

// The cells from from_col up to to_col written again, if the terminal
// shows them already and in the colours it writes with now; empty if not.
std::string TerminalWriter::rewrite_sequence(int row, int from_col, int to_col) const {
    if (!rendition_ || !ScreenBuffer::contains(row, to_col)) {
        return {};
    }
    std::string bytes;
    // Stopping short of to_col leaves the cursor on it. A single unknown cell or other colour on
    // the way gives up the whole rewrite.
    for (int col = from_col; col < to_col; ++col) {
        if (!known_[index(row, col)]) {
            return {};
        }
        const Piece piece = cell_piece(shown_.at(row, col));
        if (piece.rendition != *rendition_ || piece.line_drawing != line_drawing_on_) {
            return {};
        }
        bytes.append(piece.bytes.data(), piece.size);
    }
    return bytes;
}

void TerminalWriter::set_rendition(const Rendition& wanted) {
    if (rendition_ == wanted) {
        return;
    }
    // Attributes and colours can only be switched off all together.
    const bool reset = !rendition_ || (rendition_->bold && !wanted.bold) ||
                       (rendition_->reverse && !wanted.reverse) ||
                       (rendition_->fg >= 0 && wanted.fg < 0) ||
                       (rendition_->bg >= 0 && wanted.bg < 0);
    // After a reset everything still wanted is sent anew: from bold in colour 1 to plain colour 1
    // takes sgr0 and then colour 1 again.
    const Rendition now = reset ? Rendition{} : *rendition_;
    if (reset) {
        sgr(expand(caps_.sgr0));
        line_drawing_on_ = false;
    }
    if (wanted.fg >= 0 && wanted.fg != now.fg) {
        sgr(color(true, wanted.fg));
    }
    if (wanted.bg >= 0 && wanted.bg != now.bg) {
        sgr(color(false, wanted.bg));
    }
    if (wanted.bold && !now.bold) {
        sgr(expand(caps_.bold));
    }
    if (wanted.reverse && !now.reverse) {
        sgr(expand(caps_.rev));
    }
    rendition_ = wanted;
}

// Numbers come in ANSI order, where red is 1; for setf it becomes 4. Those from 16 up are not made
// of colour bits and pass unchanged.
std::string TerminalWriter::color(bool foreground, short number) const {
    const std::string& ansi = foreground ? caps_.setaf : caps_.setab;
    if (!ansi.empty()) {
        return expand(ansi, number);
    }
    // setf and setb count blue as bit 0, like the PC.
    const short pc_number = number >= 16 ? number : swap_red_blue(number);
    return expand(foreground ? caps_.setf : caps_.setb, pc_number);
}

// Consecutive SGR sequences become one: "\e[38;5;16m\e[1m" is sent as
// "\e[38;5;16;1m".
void TerminalWriter::sgr(const std::string& sequence) {
    if (sequence.empty()) {
        return;
    }
    const std::size_t start = plain_sgr_start(sequence);
    // The sizes agree only while nothing has followed the last plain sequence. After "\e[m",
    // "\e[31m" joins it: the m goes, the missing parameter becomes 0, and the result is
    // "\e[0;31m". "\e(B\e[m" is appended whole because of what it has in front, yet a later
    // sequence may join its end.
    if (start == 0 && sgr_end_ == out_.size()) {
        out_.pop_back();
        if (out_.back() == '[') {
            out_ += '0';
        }
        out_ += ';';
        const std::string_view parameters(sequence.data() + 2, sequence.size() - 3);
        out_ += parameters.empty() ? std::string_view("0") : parameters;
        out_ += 'm';
    } else {
        out_ += sequence;
    }
    sgr_end_ = start == std::string::npos ? std::string::npos : out_.size();
}

void TerminalWriter::set_line_drawing(bool on) {
    if (on == line_drawing_on_) {
        return;
    }
    // enacs goes out once, before the first smacs, and again only after forget().
    if (on && !line_drawing_enabled_) {
        raw(expand(caps_.enacs));
        line_drawing_enabled_ = true;
    }
    raw(expand(on ? caps_.smacs : caps_.rmacs));
    line_drawing_on_ = on;
}

void TerminalWriter::show_cursor(bool visible) {
    // An unset cursor_visible_ equals neither value, so the first call after forget() sends its
    // sequence.
    if (cursor_visible_ == visible) {
        return;
    }
    raw(expand(visible ? caps_.cnorm : caps_.civis));
    cursor_visible_ = visible;
}

void TerminalWriter::shape_cursor(CursorShape shape) {
    if (cursor_shape_ == shape) {
        return;
    }
    raw(cursor_shape_sequence(caps_, shape));
    cursor_shape_ = shape;
}

void TerminalWriter::normal() { set_rendition(Rendition{}); }

void TerminalWriter::set_auto_margins(bool on) {
    // Both capabilities are needed, since margins switched off without smam could not be switched
    // on again.
    if (on == margins_on_ || caps_.rmam.empty() || caps_.smam.empty()) {
        return;
    }
    raw(expand(on ? caps_.smam : caps_.rmam));
    margins_on_ = on;
}

void TerminalWriter::hand_back() {
    // Attributes and cursor are sent whatever the record says, as it may be unset. forget() comes
    // last because the shape and margin steps still read the record.
    sgr(expand(caps_.sgr0));
    raw(expand(caps_.cnorm));
    shape_cursor(CursorShape::normal);
    if (!margins_on_) {
        raw(expand(caps_.smam));
    }
    forget();
}

std::string TerminalWriter::take() {
    std::string bytes;
    bytes.swap(out_);
    // An old position could happen to equal the size of the new out_, and sgr() would then cut
    // into bytes that are no SGR sequence.
    sgr_end_ = std::string::npos;
    return bytes;
}

}  // namespace velmora

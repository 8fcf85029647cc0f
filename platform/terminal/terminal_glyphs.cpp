/*
 * Chooses what the terminal is sent for one byte of the screen. The byte becomes Unicode through
 * code page 437, and in a UTF-8 locale, or when it is plain ASCII, that character is used as it
 * is. Otherwise a table gives a line-drawing symbol together with an ASCII character, so the
 * caller has both to choose from. A glyph the table lacks comes out as a question mark.
 */
#include "platform/terminal/terminal_glyphs.h"

#include <algorithm>
#include <array>

#include "common/cp437.h"

namespace velmora {

namespace {

// One row of the table: a PC glyph, the symbol nearest to it and the ASCII character to fall back
// on. Many glyphs may share a symbol, but a glyph should have a single row, as the search stops at
// its first match.
struct StandIn {
    char32_t glyph;
    LineSymbol symbol;
    char ascii;
};

// Double lines have no symbol of their own in the line-drawing set; the
// single ones keep the frames readable.
constexpr auto stand_ins = std::to_array<StandIn>({
    {U'\u2500', LineSymbol::hline, '-'},    {U'\u2550', LineSymbol::hline, '='},
    {U'\u2502', LineSymbol::vline, '|'},    {U'\u2551', LineSymbol::vline, '|'},
    {U'\u250C', LineSymbol::ulcorner, '+'}, {U'\u2554', LineSymbol::ulcorner, '+'},
    {U'\u2552', LineSymbol::ulcorner, '+'}, {U'\u2553', LineSymbol::ulcorner, '+'},
    {U'\u2510', LineSymbol::urcorner, '+'}, {U'\u2557', LineSymbol::urcorner, '+'},
    {U'\u2555', LineSymbol::urcorner, '+'}, {U'\u2556', LineSymbol::urcorner, '+'},
    {U'\u2514', LineSymbol::llcorner, '+'}, {U'\u255A', LineSymbol::llcorner, '+'},
    {U'\u2558', LineSymbol::llcorner, '+'}, {U'\u2559', LineSymbol::llcorner, '+'},
    {U'\u2518', LineSymbol::lrcorner, '+'}, {U'\u255D', LineSymbol::lrcorner, '+'},
    {U'\u255B', LineSymbol::lrcorner, '+'}, {U'\u255C', LineSymbol::lrcorner, '+'},
    {U'\u251C', LineSymbol::ltee, '+'},     {U'\u2560', LineSymbol::ltee, '+'},
    {U'\u255E', LineSymbol::ltee, '+'},     {U'\u255F', LineSymbol::ltee, '+'},
    {U'\u2524', LineSymbol::rtee, '+'},     {U'\u2563', LineSymbol::rtee, '+'},
    {U'\u2561', LineSymbol::rtee, '+'},     {U'\u2562', LineSymbol::rtee, '+'},
    {U'\u252C', LineSymbol::ttee, '+'},     {U'\u2566', LineSymbol::ttee, '+'},
    {U'\u2564', LineSymbol::ttee, '+'},     {U'\u2565', LineSymbol::ttee, '+'},
    {U'\u2534', LineSymbol::btee, '+'},     {U'\u2569', LineSymbol::btee, '+'},
    {U'\u2567', LineSymbol::btee, '+'},     {U'\u2568', LineSymbol::btee, '+'},
    {U'\u253C', LineSymbol::plus, '+'},     {U'\u256C', LineSymbol::plus, '+'},
    {U'\u256A', LineSymbol::plus, '+'},     {U'\u256B', LineSymbol::plus, '+'},
    {U'\u2591', LineSymbol::ckboard, '#'},  {U'\u2592', LineSymbol::ckboard, '#'},
    {U'\u2593', LineSymbol::ckboard, '#'},  {U'\u2588', LineSymbol::block, '#'},
    {U'\u25A0', LineSymbol::block, '#'},    {U'\u2022', LineSymbol::bullet, 'o'},
    {U'\u2219', LineSymbol::bullet, '.'},   {U'\u00B7', LineSymbol::bullet, '.'},
    {U'\u00B0', LineSymbol::degree, 'o'},   {U'\u00B1', LineSymbol::plminus, '+'},
    {U'\u2264', LineSymbol::lequal, '<'},   {U'\u2265', LineSymbol::gequal, '>'},
    {U'\u03C0', LineSymbol::pi, 'n'},       {U'\u00A3', LineSymbol::sterling, 'L'},
    {U'\u2666', LineSymbol::diamond, '+'},  {U'\u2190', LineSymbol::larrow, '<'},
    {U'\u25C4', LineSymbol::larrow, '<'},   {U'\u2192', LineSymbol::rarrow, '>'},
    {U'\u25BA', LineSymbol::rarrow, '>'},   {U'\u2191', LineSymbol::uarrow, '^'},
    {U'\u25B2', LineSymbol::uarrow, '^'},   {U'\u2193', LineSymbol::darrow, 'v'},
    {U'\u25BC', LineSymbol::darrow, 'v'},
});

constexpr char32_t no_break_space = U'\u00A0';

// The controls below the blank, DEL, and 0x80 to 0x9F, which some terminals obey like escape
// sequences.
bool is_control(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

}  // namespace

Glyph cell_glyph(std::uint8_t byte, bool utf8) {
    char32_t glyph = cp437_to_unicode(byte);
    // Tested before the UTF-8 return below, so that the rule holds in every locale.
    if (is_control(glyph)) {
        glyph = U' ';  // never let a table gap become a terminal control
    }
    // Controls are blanks by now, so what is below 0x7F here is printable, from 0x20 to 0x7E.
    if (utf8 || glyph < 0x7F) {
        return Glyph{glyph, LineSymbol::none};
    }
    // Looks like a blank, so it is sent as one; the table has no row for it and would leave a
    // question mark.
    if (glyph == no_break_space) {
        return Glyph{U' ', LineSymbol::none};
    }
    auto found = std::find_if(stand_ins.begin(), stand_ins.end(),
                              [glyph](const StandIn& s) { return s.glyph == glyph; });
    if (found != stand_ins.end()) {
        return Glyph{static_cast<char32_t>(found->ascii), found->symbol};
    }
    // Accented letters end here, such as 0x82, an e with an acute accent.
    return Glyph{U'?', LineSymbol::none};
}

}  // namespace velmora

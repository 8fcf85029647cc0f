#pragma once

#include <cstdint>

namespace velmora {

// Symbols of the terminal's line-drawing set, for locales that cannot show
// the PC glyphs themselves.
enum class LineSymbol : std::uint8_t {
    none,
    hline,
    vline,
    ulcorner,
    urcorner,
    llcorner,
    lrcorner,
    ltee,
    rtee,
    ttee,
    btee,
    plus,
    ckboard,
    block,
    bullet,
    degree,
    plminus,
    lequal,
    gequal,
    pi,
    sterling,
    diamond,
    larrow,
    rarrow,
    uarrow,
    darrow,
};

// What the terminal is sent for one cell byte: never a control character.
// In a UTF-8 locale the PC glyph; otherwise printable ASCII, or a symbol of
// the line-drawing set with ch as the ASCII stand-in where the terminal
// has no such set.
struct Glyph {
    char32_t ch = U' ';
    LineSymbol symbol = LineSymbol::none;
    friend constexpr bool operator==(const Glyph&, const Glyph&) = default;
};

Glyph cell_glyph(std::uint8_t byte, bool utf8);

}  // namespace velmora

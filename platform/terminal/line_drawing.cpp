/*
 * Turns the acsc string, a run of character pairs, into a table indexed by LineSymbol. The first
 * character of a pair names the symbol, the second is what the terminal wants sent for it. Names
 * without an entry in vt100_names are passed over.
 */
#include "platform/terminal/line_drawing.h"

#include "platform/terminal/terminal_glyphs.h"

#include <cstddef>
#include <utility>

namespace velmora {
namespace {

// The VT100 characters that name the line-drawing symbols in acsc.
constexpr std::array<std::pair<LineSymbol, char>, 25> vt100_names = {{
    {LineSymbol::hline, 'q'},    {LineSymbol::vline, 'x'},    {LineSymbol::ulcorner, 'l'},
    {LineSymbol::urcorner, 'k'}, {LineSymbol::llcorner, 'm'}, {LineSymbol::lrcorner, 'j'},
    {LineSymbol::ltee, 't'},     {LineSymbol::rtee, 'u'},     {LineSymbol::ttee, 'w'},
    {LineSymbol::btee, 'v'},     {LineSymbol::plus, 'n'},     {LineSymbol::ckboard, 'a'},
    {LineSymbol::block, '0'},    {LineSymbol::bullet, '~'},   {LineSymbol::degree, 'f'},
    {LineSymbol::plminus, 'g'},  {LineSymbol::lequal, 'y'},   {LineSymbol::gequal, 'z'},
    {LineSymbol::pi, '{'},       {LineSymbol::sterling, '}'}, {LineSymbol::diamond, '`'},
    {LineSymbol::larrow, ','},   {LineSymbol::rarrow, '+'},   {LineSymbol::uarrow, '-'},
    {LineSymbol::darrow, '.'},
}};

}  // namespace

LineDrawingMap terminal_line_drawing(const TerminalCaps& caps) {
    LineDrawingMap map{};
    if (caps.smacs.empty() || caps.rmacs.empty()) return map;
    // The bound i + 1 skips a last character without a partner and copes with an empty string: of
    // "qqx" only the pair qq is read.
    for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
        for (auto [symbol, name] : vt100_names) {
            // If a name occurs twice, the later pair wins.
            if (caps.acsc[i] == name && caps.acsc[i + 1] != '\0') {
                map[static_cast<std::size_t>(symbol)] = caps.acsc[i + 1];
            }
        }
    }
    return map;
}

}  // namespace velmora

#include "platform/terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <array>

namespace velmora {
namespace {

// One PC colour and how each palette shows it. ansi8 foregrounds above 7
// are the dark colour in bold; ansi8 backgrounds above 7 the dark colour.
struct ColorRow {
    // The PC colour number from 0 to 15, which also indexes the VGA table further down.
    int pc;
    const char* name;
    short vga256;
    short ansi16;
    short ansi8;
};

// PC and ANSI numbers differ by swapped red and blue bits: brown is 6 on the PC and 3 in ANSI.
// Yellow, 14, becomes 11 with sixteen colours and 3 with eight, where bold adds the brightness.
constexpr std::array<ColorRow, 16> color_table = {{
    {0, "black", 16, 0, 0},
    {1, "blue", 19, 4, 4},
    {2, "green", 34, 2, 2},
    {3, "cyan", 37, 6, 6},
    {4, "red", 124, 1, 1},
    {5, "magenta", 127, 5, 5},
    {6, "brown", 130, 3, 3},
    {7, "light grey", 248, 7, 7},
    {8, "dark grey", 240, 8, 0},
    {9, "bright blue", 63, 12, 4},
    {10, "bright green", 83, 10, 2},
    {11, "bright cyan", 87, 14, 6},
    {12, "bright red", 203, 9, 1},
    {13, "bright magenta", 207, 13, 5},
    {14, "yellow", 227, 11, 3},
    {15, "white", 231, 15, 7},
}};

// The background goes into the upper four bits: background 1 and foreground 14 give 0x1E.
std::uint8_t attribute(int bg, int fg) { return static_cast<std::uint8_t>(bg * 16 + fg); }

TEST(TerminalColors, ForegroundsInEveryPalette) {
    for (const ColorRow& row : color_table) {
        SCOPED_TRACE(row.name);
        // A background other than black keeps the attribute from being 0, so black can be tested
        // as a foreground without being hidden.
        std::uint8_t attr = attribute(1, row.pc);  // on blue
        CellColors vga = cell_colors(attr, Palette::vga256);
        CellColors ansi = cell_colors(attr, Palette::ansi16);
        CellColors eight = cell_colors(attr, Palette::ansi8);
        CellColors mono = cell_colors(attr, Palette::mono);

        EXPECT_EQ(vga.fg, row.vga256);
        EXPECT_EQ(vga.bg, 19);
        EXPECT_FALSE(vga.bold);
        EXPECT_EQ(ansi.fg, row.ansi16);
        EXPECT_EQ(ansi.bg, 4);
        EXPECT_FALSE(ansi.bold);
        EXPECT_EQ(eight.fg, row.ansi8);
        EXPECT_EQ(eight.bg, 4);
        // Eight colours have no bright numbers, so the PC colours from 8 up are told apart by bold
        // alone.
        EXPECT_EQ(eight.bold, row.pc >= 8);
        // Mono sets no colours, which shows as -1 for both; only brightness survives, as bold.
        EXPECT_EQ(mono.fg, -1);
        EXPECT_EQ(mono.bg, -1);
        EXPECT_EQ(mono.bold, row.pc >= 8);
        EXPECT_FALSE(mono.reverse);
        for (const CellColors& c : {vga, ansi, eight, mono}) {
            EXPECT_FALSE(c.hidden);
        }
    }
}

TEST(TerminalColors, BackgroundsInEveryPalette) {
    for (const ColorRow& row : color_table) {
        SCOPED_TRACE(row.name);
        std::uint8_t attr = attribute(row.pc, 15);  // white on it
        CellColors vga = cell_colors(attr, Palette::vga256);
        CellColors ansi = cell_colors(attr, Palette::ansi16);
        CellColors eight = cell_colors(attr, Palette::ansi8);
        CellColors mono = cell_colors(attr, Palette::mono);

        EXPECT_EQ(vga.bg, row.vga256);
        EXPECT_EQ(vga.fg, 231);
        EXPECT_EQ(ansi.bg, row.ansi16);
        EXPECT_EQ(ansi.fg, 15);
        EXPECT_EQ(eight.bg, row.ansi8);
        EXPECT_EQ(eight.fg, 7);
        // Bold comes from the white foreground here, not from the background, whose brightness is
        // lost with eight colours.
        EXPECT_TRUE(eight.bold);
        // Without colours, light backgrounds are shown reversed.
        bool light = row.pc == 7 || row.pc >= 9;
        // Dark grey, 8, counts as dark although its bright bit is set.
        EXPECT_EQ(mono.reverse, light);
        for (const CellColors& c : {vga, ansi, eight, mono}) {
            EXPECT_FALSE(c.hidden);
        }
    }
}

// The xterm 256-colour palette: a 6x6x6 cube from 16, a grey ramp from 232.
std::array<int, 3> palette_rgb(int index) {
    // The grey ramp climbs in steps of 10, from 8 at entry 232 to 238 at entry 255.
    if (index >= 232) {
        int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    // The six cube levels are not evenly spaced: the first step is 95, the later ones 40.
    const int levels[] = {0, 95, 135, 175, 215, 255};
    // Only valid from 16 up. Red counts 36, green 6 and blue 1: entry 130 gives 114, thus levels
    // 3, 1 and 0, or the colour 175, 95, 0.
    int i = index - 16;
    return {levels[i / 36], levels[(i / 6) % 6], levels[i % 6]};
}

TEST(TerminalColors, VgaEntriesAreTheNearestFixedColours) {
    // The VGA text palette: 00, 55, AA, FF per channel; brown is AA5500.
    const std::array<std::array<int, 3>, 16> vga = {{
        {0x00, 0x00, 0x00},
        {0x00, 0x00, 0xAA},
        {0x00, 0xAA, 0x00},
        {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00},
        {0xAA, 0x00, 0xAA},
        {0xAA, 0x55, 0x00},
        {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55},
        {0x55, 0x55, 0xFF},
        {0x55, 0xFF, 0x55},
        {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55},
        {0xFF, 0x55, 0xFF},
        {0xFF, 0xFF, 0x55},
        {0xFF, 0xFF, 0xFF},
    }};
    // The squared distance is enough, as the values are only compared with each other. For brown,
    // entry 130 differs by 5 and 10 and so has 125.
    auto distance = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        int d = 0;
        for (int i = 0; i < 3; ++i) {
            d += (a[i] - b[i]) * (a[i] - b[i]);
        }
        return d;
    };
    for (const ColorRow& row : color_table) {
        SCOPED_TRACE(row.name);
        // Blue is only a background to ask with; the foreground entry is what gets compared.
        int chosen = cell_colors(attribute(1, row.pc), Palette::vga256).fg;
        ASSERT_GE(chosen, 16);  // entries below 16 follow the terminal theme
        int chosen_distance = distance(palette_rgb(chosen), vga[row.pc]);
        for (int index = 16; index < 256; ++index) {
            // Equal distances pass, so the table may hold either of two entries that are equally
            // near.
            EXPECT_LE(chosen_distance, distance(palette_rgb(index), vga[row.pc])) << index;
        }
    }
}

TEST(TerminalColors, BlackOnBlackHidesTheGlyph) {
    for (Palette palette : {Palette::vga256, Palette::readable16, Palette::readable8,
                            Palette::ansi16, Palette::ansi8}) {
        SCOPED_TRACE(static_cast<int>(palette));
        CellColors black = cell_colors(0x00, palette);
        CellColors grey = cell_colors(0x07, palette);
        EXPECT_TRUE(black.hidden);
        // The blank keeps the background of grey on black, so a hidden cell does not stand out
        // from its neighbours.
        EXPECT_EQ(black.bg, grey.bg);
    }
    // Only the full attribute 0 hides. Here just one half is black and the other dark grey, so the
    // glyph has to stay.
    EXPECT_FALSE(cell_colors(0x08, Palette::vga256).hidden);
    EXPECT_FALSE(cell_colors(0x80, Palette::ansi16).hidden);
}

struct EightColourCase {
    std::uint8_t attr;
    const char* name;
    CellColors expected;  // ANSI colour numbers
};

// With eight colours a bright background is its dark colour, and a
// foreground that would then be its background's colour is drawn bright.
TEST(TerminalColors, EightColoursKeepEveryGlyphApartFromItsBackground) {
    // In 0x91 the background 9 is reduced to blue, the colour of the text, so the text turns bold.
    // In 0x77 both halves were already equal on the PC, so nothing is changed. In 0x80 bold could
    // not be relied on to lift black off black, so light grey is taken.
    const EightColourCase cases[] = {
        {0xF7, "main screen background", {.fg = 7, .bg = 7, .bold = true}},
        {0x7E, "window", {.fg = 3, .bg = 7, .bold = true}},
        {0x74, "title and labels", {.fg = 1, .bg = 7}},
        {0x4F, "menu line", {.fg = 7, .bg = 1, .bold = true}},
        {0x1F, "field being edited", {.fg = 7, .bg = 4, .bold = true}},
        {0x07, "shadow", {.fg = 7, .bg = 0}},
        {0xE4, "printer error window", {.fg = 1, .bg = 3}},
        {0x91, "blue on bright blue", {.fg = 4, .bg = 4, .bold = true}},
        {0x19, "bright blue on blue", {.fg = 4, .bg = 4, .bold = true}},
        {0xC4, "red on bright red", {.fg = 1, .bg = 1, .bold = true}},
        {0x77, "light grey on light grey, unseen on the PC too", {.fg = 7, .bg = 7}},
        // Bold black may stay black: black text on dark grey takes light grey.
        {0x80, "black on dark grey", {.fg = 7, .bg = 0}},
        {0x08, "dark grey on black", {.fg = 7, .bg = 0}},
        {0x00, "black on black", {.fg = 7, .bg = 0, .hidden = true}},
    };
    for (const EightColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cell_colors(c.attr, Palette::ansi8), c.expected);
    }
}

// The colour a terminal shows for an eight-colour foreground, bold as bright:
// bold black may be black.
int shown_foreground(const CellColors& c) { return c.bold && c.fg != 0 ? c.fg + 8 : c.fg; }

TEST(TerminalColors, EightColoursShowEveryForegroundThatDiffersFromItsBackground) {
    // Goes through all attributes, so pairs missing from the table above are covered as well.
    for (int attr = 0; attr < 256; ++attr) {
        if ((attr & 0x0F) == attr >> 4) continue;  // unseen on the PC too
        SCOPED_TRACE(::testing::Message() << std::hex << attr);
        const CellColors c = cell_colors(static_cast<std::uint8_t>(attr), Palette::ansi8);
        EXPECT_FALSE(c.hidden);
        // Backgrounds stay below 8 in this palette, so a bold foreground other than black differs
        // from them: 0x91 shows 12 on 4. Bold black counts as 0 and would fail on black.
        EXPECT_NE(shown_foreground(c), c.bg);
    }
}

struct PaletteCase {
    ColorMode mode;
    bool has_colors;
    int colors;
    Palette expected;
    std::string_view term = "xterm";
};

TEST(TerminalColors, PaletteFollowsTheTerminalAndTheSetting) {
    const PaletteCase cases[] = {
        {ColorMode::vga, true, 256, Palette::vga256},
        {ColorMode::vga, true, 16777216, Palette::vga256},
        {ColorMode::ansi, true, 256, Palette::ansi16},
        {ColorMode::vga, true, 88, Palette::readable16},
        {ColorMode::vga, true, 16, Palette::readable16},
        {ColorMode::ansi, true, 16, Palette::ansi16},
        {ColorMode::vga, true, 8, Palette::readable8},
        {ColorMode::ansi, true, 8, Palette::ansi8},
        {ColorMode::vga, true, 2, Palette::mono},
        {ColorMode::vga, false, -1, Palette::mono},
        // The Linux console's own colours are not xterm's.
        {ColorMode::vga, true, 8, Palette::console8, "linux"},
        {ColorMode::vga, true, 16, Palette::console16, "linux-16color"},
        {ColorMode::ansi, true, 8, Palette::ansi8, "linux"},
        {ColorMode::vga, true, 8, Palette::readable8, "linuxish"},
        {ColorMode::vga, true, 8, Palette::readable8, ""},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "TERM=" << c.term << " colors " << c.colors << " ansi "
                                          << (c.mode == ColorMode::ansi));
        EXPECT_EQ(choose_palette(c.mode, c.has_colors, c.colors, c.term), c.expected);
    }
}

}  // namespace
}  // namespace velmora
